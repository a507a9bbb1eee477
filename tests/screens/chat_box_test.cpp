// The chat box: sending a line with its echo, the history of sent lines and its throttle, the
// channels and their buttons, Tab and the game master's "/" switch.
#include <memory>
#include <string>
#include <vector>

#include "gui/components.h"
#include "gui/edit_box_gump.h"
#include "gui/gui_event_dispatcher.h"
#include "net/client_services.h"
#include "net/components.h"
#include "platform/virtual_keys.h"
#include "screens/chat_box_gump.h"
#include "screens/chat_history.h"
#include "screens/text_view_gump.h"
#include "screens_fixture.h"

namespace {

// The time is passed in, so no clock is involved. One history serves the whole table, and each row
// depends on the delay left by the rows before it.
TEST(ChatHistoryThrottle, RecalledLinesEarnAndSpendTheirDelay) {
  struct Case {
    float at;
    bool accepted;
    float delay;
  };
  // Accepted lines one second apart add 5 to the delay, from -10 at 100 to 5 at 103. At 104 just
  // one second has passed against a delay of 5, so the line is refused and the delay stays. At 108
  // the gap is exactly 5, which is enough. The gap of 11 before 119 brings the delay down to 0,
  // and the long one before 150 brings it back to -10.
  const Case cases[] = {{100, true, -10}, {101, true, -5}, {102, true, 0}, {103, true, 5},
                        {104, false, 5},  {108, true, 5},  {119, true, 0}, {150, true, -10}};
  ChatHistory history;
  for (const Case& c : cases) {
    EXPECT_EQ(history.AcceptRecalled(c.at), c.accepted) << c.at;
    EXPECT_EQ(history.delay, c.delay) << c.at;
  }
}

TEST(ChatHistoryLines, NewestFirstNoRepeatsAndTheTenthIsLost) {
  ChatHistory history;
  for (int i = 1; i <= 10; ++i) history.Remember(("line " + std::to_string(i)).c_str());
  history.Remember("line 10");
  EXPECT_STREQ(history.Entry(0), "");
  EXPECT_STREQ(history.Entry(1), "line 10");
  EXPECT_STREQ(history.Entry(9), "line 2");
  // A line that is too long is cut to leave room for its terminator. The temporary string is gone
  // by the next statement, so the history must hold its own copy.
  history.Remember(std::string(200, 'x').c_str());
  EXPECT_EQ(std::string(history.Entry(1)), std::string(ChatHistory::kEntryCharacters - 1, 'x'));
  // An index past the last entry gives an empty string.
  EXPECT_STREQ(history.Entry(10), "");
}

class ChatBoxTest : public ScreensTest {
protected:
  void SetUp() override {
    ScreensTest::SetUp();
    services = std::make_unique<ClientServices>();
    gClientServices = services.get();
    app.characterName = "Ann";
    screen = new ProbeGump(nullptr, 1, EventCommand, GumpRect{0, 0, 639, 479});
    view = new TextViewGump(screen);
  }
  // The base teardown runs while gClientServices still points at live services; the global is
  // cleared after it, before the fixture frees them.
  void TearDown() override {
    ScreensTest::TearDown();
    gClientServices = nullptr;
  }

  // The box works on the fixture's own history, so lines and the recall count outlast the box and
  // can be checked after it closes.
  ChatBoxGump* Open(bool guild = false, bool gameMaster = false) {
    return new ChatBoxGump(screen, history, guild, gameMaster);
  }
  int32_t Channel() const { return services->chatChannel; }
  // The selected look of a channel is shown and its normal look hidden.
  static bool ShowsSelected(ChatBoxGump* box, int32_t channel) {
    // Channels count from 1 and the button ids from 31232 and 31242, so channel 2 has buttons
    // 31233 and 31243. A channel the player lacks has no buttons and gives false.
    const BaseGump* normal = box->FindChild(31232 + channel - 1);
    const BaseGump* selected = box->FindChild(31242 + channel - 1);
    return normal != nullptr && selected != nullptr && normal->hidden != 0 && selected->hidden == 0;
  }

  std::unique_ptr<ClientServices> services;
  ChatHistory history;
  ProbeGump* screen = nullptr;
  TextViewGump* view = nullptr;
};

TEST_F(ChatBoxTest, OpensAtTheBottomLeftWithTheFocusAndSendsALineOnEnter) {
  ChatBoxGump* box = Open();
  EXPECT_EQ(box->rect.left, 0);
  EXPECT_EQ(box->rect.top, 294);
  EXPECT_FALSE(host.gameKeys);
  EXPECT_TRUE(box->Edit()->HasFocus());
  // The percent sign and the colour code must come through as typed: the echo may not treat the
  // line as a format, and the history keeps it without the name and colours put before it.
  TypeText("100% @F1sure");
  Type(VK_RETURN, 13);
  EXPECT_EQ(ChatBoxGump::Current(), nullptr);
  EXPECT_TRUE(host.gameKeys);
  EXPECT_STREQ(view->Line(0), "@E1Ann: @18100% @F1sure");
  EXPECT_STREQ(history.Entry(1), "100% @F1sure");
}

// The text typed before Escape is dropped. An empty line takes entry 1 instead and moves "older"
// to entry 2.
TEST_F(ChatBoxTest, EscapeSendsNothingButAnEmptyLineEntersAFilledHistory) {
  history.Remember("older");
  Open();
  TypeText("never sent");
  Type(VK_ESCAPE, 27);
  EXPECT_EQ(ChatBoxGump::Current(), nullptr);
  EXPECT_STREQ(view->Line(0), "");
  EXPECT_STREQ(history.Entry(1), "");
  EXPECT_STREQ(history.Entry(2), "older");
  // Into an empty history Escape adds nothing new.
  ChatHistory fresh;
  new ChatBoxGump(screen, fresh, false, false);
  Type(VK_ESCAPE, 27);
  EXPECT_STREQ(fresh.Entry(2), "");
}

TEST_F(ChatBoxTest, PageUpAndDownWalkTheHistoryAndStopAtItsEnds) {
  ChatBoxGump* box = Open();
  box->HistoryOlder();
  EXPECT_STREQ(box->Edit()->Text(), "");
  EXPECT_EQ(box->HistoryIndex(), 0);
  EXPECT_EQ(history.recallCount, 0);
  box->CloseGump();

  history.Remember("first");
  history.Remember("second");
  box = Open();
  // Two lines are stored, so the index goes 1, 2 and stays at 2 on the third step. The two newer
  // steps below go to 1 and stay there, never back to 0, and the recall count is 1 after all five
  // moves.
  box->HistoryOlder();
  box->HistoryOlder();
  box->HistoryOlder();
  EXPECT_STREQ(box->Edit()->Text(), "first");
  EXPECT_EQ(box->HistoryIndex(), 2);
  box->HistoryNewer();
  EXPECT_STREQ(box->Edit()->Text(), "second");
  box->HistoryNewer();
  EXPECT_EQ(box->HistoryIndex(), 1);
  EXPECT_EQ(history.recallCount, 1);
}

// Escape stores an empty line between "second" and "third"; Page Up and Down step over it, and
// the empty entry itself stays in the history.
TEST_F(ChatBoxTest, PageUpAndDownStepOverTheEmptyLineEscapeStored) {
  history.Remember("first");
  history.Remember("second");
  Open();
  Type(VK_ESCAPE, 27);
  history.Remember("third");
  ASSERT_STREQ(history.Entry(2), "");
  ChatBoxGump* box = Open();
  std::vector<std::string> seen;
  // Entries 1 to 4 are "third", empty, "second" and "first". The index therefore goes 1, 3, 4 and
  // then stays at 4; on the way back it goes 3, 1, again passing over 2.
  for (int i = 0; i < 5; ++i) {
    box->HistoryOlder();
    seen.emplace_back(box->Edit()->Text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"third", "second", "first", "first", "first"}));
  EXPECT_EQ(box->HistoryIndex(), 4);
  box->HistoryNewer();
  EXPECT_STREQ(box->Edit()->Text(), "second");
  box->HistoryNewer();
  EXPECT_STREQ(box->Edit()->Text(), "third");
  EXPECT_EQ(box->HistoryIndex(), 1);
  box->HistoryNewer();
  EXPECT_EQ(box->HistoryIndex(), 1);
  EXPECT_STREQ(history.Entry(2), "");
}

TEST_F(ChatBoxTest, ARecalledLineHeldBackByTheThrottleKeepsTheBoxOpen) {
  history.Remember("again");
  // A delay this long makes the throttle refuse the recalled line. The box then stays open, the
  // view shows the notice in place of an echo, and the history is left as it was.
  history.delay = 1000.0f;
  ChatBoxGump* box = Open();
  box->HistoryOlder();
  Type(VK_RETURN, 13);
  EXPECT_EQ(ChatBoxGump::Current(), box);
  EXPECT_STREQ(view->Line(0), "@FDPlease do not spam the chat window.");
  EXPECT_STREQ(history.Entry(1), "again");
  EXPECT_EQ(history.recallCount, 1);
}

// Starting from channel 1, Tab goes to 4, then to 2 with a guild, then to 3 for a game master, and
// back to 1. Channels the player lacks are passed over.
TEST_F(ChatBoxTest, TabCyclesThroughTheChannelsThePlayerHas) {
  struct Case {
    bool guild;
    bool gameMaster;
    std::vector<int32_t> cycle;
  };
  const Case cases[] = {
      {false, false, {4, 1, 4}},
      {true, false, {4, 2, 1}},
      {false, true, {4, 3, 1}},
      {true, true, {4, 2, 3, 1}},
  };
  for (const Case& c : cases) {
    // The channel lives in the services and outlasts the box, so each case has to put it back to
    // 1.
    services->chatChannel = 1;
    ChatBoxGump* box = Open(c.guild, c.gameMaster);
    for (int32_t expected : c.cycle) {
      Type(VK_TAB, 9);
      EXPECT_EQ(Channel(), expected) << c.guild << c.gameMaster;
      EXPECT_TRUE(ShowsSelected(box, expected)) << expected;
    }
    box->CloseGump();
  }
}

TEST_F(ChatBoxTest, SelectingAChannelSwapsTheButtonLooksAndTheLineColour) {
  ChatBoxGump* box = Open(true, false);
  // Id 31234 is 31232 + 3 - 1, the normal look of channel 3.
  EXPECT_EQ(box->FindChild(31234), nullptr);  // no game-master channel
  box->SelectChannel(2);
  EXPECT_TRUE(ShowsSelected(box, 2));
  EXPECT_FALSE(ShowsSelected(box, 1));
  EXPECT_EQ(box->Edit()->textColour, 241);
  box->SelectChannel(4);
  EXPECT_EQ(box->Edit()->textColour, 131);
  EXPECT_EQ(Channel(), 4);
}

TEST_F(ChatBoxTest, AGameMasterTypingASlashFirstSwitchesToGameMasterChat) {
  // The same key is tried without the game master's right, where the channel must stay at 1.
  for (bool gameMaster : {false, true}) {
    services->chatChannel = 1;
    ChatBoxGump* box = Open(false, gameMaster);
    TypeText("/");
    EXPECT_EQ(Channel(), gameMaster ? 3 : 1);
    box->CloseGump();
  }
}

}  // namespace
