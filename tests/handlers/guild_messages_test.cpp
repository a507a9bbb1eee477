// The guild messages on the client's side: the real dispatch table reads frames from a scripted
// server into the in-game screen's guild window, and the guild invitation's answer goes back as
// the message-box answer. Each frame ends with a sentinel that is only read right when every
// message before it read exactly its own bytes.
#include <string>
#include <vector>

#include "gui/hyper_link_button.h"
#include "gui/message_box_gump.h"
#include "handlers/dispatch_table.h"
#include "login_fixture_test.h"
#include "net/wire_constants.h"
#include "screens/game_fixture.h"
#include "screens/game_gui.h"
#include "screens/guild_gui.h"
#include "screens/guild_member_list.h"
#include "support/link_test_support.h"

namespace {

// Runs the guild handlers against the in-game screen. Tests write any number of messages through
// Out() and its helpers, then Deliver closes the frame with the sentinel, sends it and dispatches
// it.
class GuildMessagesTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    InstallDispatchTable();
    gConnectionHooks = &hooks;
    app.characterName = "Ann";
    EnterWorld();
  }
  void TearDown() override {
    // The hooks are a member of this fixture, so the global pointer to them must not outlive it.
    gConnectionHooks = nullptr;
    GameTest::TearDown();
  }
  PacketStream& Out() { return server.Link(); }
  void WriteTexts(uint8_t type, const char* name, const char* tag) {
    Out().WriteType(type);
    Out().WriteString(name);
    Out().WriteString(tag);
  }
  void WriteMember(const char* name, uint32_t id) {
    Out().WriteType(kMsgGuildMember);
    Out().WriteString(name);
    Out().WriteId(id);
  }
  void Deliver() {
    // A new hour each frame, so that a sentinel left unread shows.
    sentinelHour = sentinelHour % 20 + 1;
    Out().WriteType(kMsgTimeOfDay);
    Out().WriteByte(static_cast<uint8_t>(sentinelHour));
    ASSERT_TRUE(server.SendFrame());
    ASSERT_TRUE(ReceiveNextFrame(services->Link()));
    services->DispatchMessages();
    EXPECT_EQ(camera.Hour(), sentinelHour) << "a message read more or less than its own fields";
  }
  // Needs an open guild window, because Current() is used without a check.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const GuildMemberList* list = GuildGUI::Current()->Members();
    for (int32_t i = 0; i < list->Count(); ++i) names.push_back(list->NameAt(i));
    return names;
  }

  LoginConnectionHooks hooks;
  int32_t sentinelHour = 0;
};

TEST_F(GuildMessagesTest, TheWindowOpensOnceFillsItsTextsAndMembersAndCloses) {
  WriteMember("early", 40);  // no window yet: read and dropped
  WriteTexts(kMsgGuildWindow, "Knights", "LG");
  WriteMember("bob", 41);
  WriteMember("Alice", 42);
  // The player's own entry is read but not listed, so only two names are expected below.
  WriteMember("Ann", kCharacter);  // the player himself
  Out().WriteType(kMsgGuildNotice);
  Out().WriteByte(1);
  Out().WriteString("read and ignored");
  Deliver();
  GuildGUI* window = GuildGUI::Current();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parent, GameGUI::Current());
  EXPECT_EQ(window->Name(), "Knights");
  EXPECT_EQ(window->Tag(), "LG");
  EXPECT_EQ(window->NameLink()->hidden, 1);
  // The list is in name order, not in order of arrival: bob was sent before Alice.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "bob"}));

  // A second window message replaces the name and the tag but keeps the members, so carl joins the
  // two already listed. The name link, hidden for "Knights", shows for "Ann's Knights" while the
  // character is called Ann.
  WriteTexts(kMsgGuildWindow, "Ann's Knights", "");
  WriteMember("carl", 43);
  Deliver();
  EXPECT_EQ(GuildGUI::Current(), window) << "a second 51 fills the open window";
  EXPECT_EQ(window->Name(), "Ann's Knights");
  EXPECT_EQ(window->NameLink()->hidden, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alice", "bob", "carl"}));

  WriteTexts(kMsgGuildTexts, "Knights", "123");
  // The close takes effect in the middle of the frame. The texts and the member behind it find no
  // window, yet must be read in full for the sentinel to come out right. The window pointer held
  // by the test is not used after this.
  Out().WriteType(kMsgGuildClose);
  WriteTexts(kMsgGuildTexts, "after the close", "x");
  WriteMember("late", 44);
  Deliver();
  EXPECT_EQ(GuildGUI::Current(), nullptr);
  // The next window starts with an empty list.
  WriteTexts(kMsgGuildWindow, "Knights", "123");
  Deliver();
  ASSERT_NE(GuildGUI::Current(), nullptr);
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(GuildGUI::Current()->Name(), "Knights");
}

TEST_F(GuildMessagesTest, AWindowOpenedWhileTheWorldIsHiddenStaysHiddenUntilItShows) {
  // The window is created while its screen is hidden, so it has to take over the hidden state by
  // itself; ShowWorld then reveals it with the rest.
  GameGUI::Current()->HideWorld();
  WriteTexts(kMsgGuildWindow, "Knights", "LG");
  Deliver();
  ASSERT_NE(GuildGUI::Current(), nullptr);
  EXPECT_EQ(GuildGUI::Current()->hidden, 1);
  GameGUI::Current()->ShowWorld();
  EXPECT_EQ(GuildGUI::Current()->hidden, 0);
}

TEST_F(GuildMessagesTest, WithoutTheInGameScreenNoWindowOpens) {
  // With the screen gone there is no parent for a guild window; the messages are still read to
  // their end, as the sentinel in Deliver proves.
  GameGUI::Current()->CloseGump();
  WriteTexts(kMsgGuildWindow, "Knights", "LG");
  WriteMember("bob", 41);
  Deliver();
  EXPECT_EQ(GuildGUI::Current(), nullptr);
}

TEST_F(GuildMessagesTest, TheInvitationIsAnsweredWithTheMessageBoxAnswer) {
  for (const int answer : {1, 0}) {
    // Queued before the frame is delivered, so that the step is waiting when the box appears. The
    // answer is captured by value because the step runs later than this line.
    host.steps.push_back([answer] {
      MessageBoxGump* box = MessageBoxGump::Current();
      ASSERT_NE(box, nullptr);
      EXPECT_STREQ(box->Text(), "You have Been asked to join a GUILD. Do you Accept?");
      // Yes goes back as 1 and No as 0, the same numbers the loop runs over.
      const int32_t id = answer == 1 ? MessageBoxGump::kYesId : MessageBoxGump::kNoId;
      box->OnCommand(MakeCommand(box, box->FindChild(id), id, id));
    });
    Out().WriteType(kMsgGuildInvitation);
    Out().WriteByte(0);
    Deliver();
    EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdMessageBoxAnswer, {answer}, {}}})) << answer;
  }
  // Any other value asks nothing.
  Out().WriteType(kMsgGuildInvitation);
  // The byte 0 above opened the question; 2 opens no box and sends no answer.
  Out().WriteByte(2);
  Deliver();
  EXPECT_EQ(MessageBoxGump::Current(), nullptr);
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{});
}

}  // namespace
