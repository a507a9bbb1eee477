// The chat, text and dialogue messages through the real connection and dispatch table against a
// scripted server: chat lines into the text view and the chat log, combat lines, conversations,
// books, the server's questions and the over-burdened notice, and the player's own chat going
// out as command 173.
#include <filesystem>
#include <fstream>

#include "files/chat_log.h"
#include "files/components.h"
#include "files/settings.h"
#include "gui/message_box_gump.h"
#include "login_fixture_test.h"
#include "net/components.h"
#include "net/wire_constants.h"
#include "screens/book_gump.h"
#include "screens/chat_sender.h"
#include "screens/combat_text_view_gump.h"
#include "screens/conversation_box_gump.h"
#include "screens/text_view_gump.h"

namespace {

// Gives each test a connected client with a text view and a combat view on a bare screen and a
// chat log installed globally. Tests queue messages on the server's link, and Deliver sends them
// as one frame and dispatches them, so what the views and the log hold afterwards is the handlers'
// work.
class ChatMessagesTest : public LoginTest {
protected:
  void SetUp() override {
    LoginTest::SetUp();
    // The settings are global and outlive the test, so the whole record is kept here and put back
    // in TearDown; the log switch and the filter state would otherwise carry over into later
    // tests.
    saved = gSettings;
    gSettings.chatLog = 1;
    gSettings.textFilterState = 0;
    std::filesystem::create_directories("Data/User_Data");
    log = std::make_unique<ChatLog>();
    gChatLog = log.get();
    gClientServices = services.get();
    app.characterName = "Ann";
    screen = new ProbeGump(nullptr, 1, EventCommand, GumpRect{0, 0, 639, 479});
    view = new TextViewGump(screen);
    combat = new CombatTextViewGump(screen);
    Connect();
  }
  void TearDown() override {
    // Both globals point at objects this fixture owns, and LoginTest::TearDown destroys the
    // services, so they are cleared first.
    gChatLog = nullptr;
    gClientServices = nullptr;
    gSettings = saved;
    LoginTest::TearDown();
  }

  // The log's lines after its four header lines, without their digest stamps and counters.
  std::vector<std::string> LoggedEntries() const {
    std::ifstream in(log->Path());
    std::vector<std::string> entries;
    // Cuts 14 characters from each line, so a shorter line makes substr throw, and the step of 4
    // below needs all four header lines in the file.
    for (std::string line; std::getline(in, line);) entries.push_back(line.substr(8 + 1 + 5));
    return std::vector<std::string>(entries.begin() + 4, entries.end());
  }
  void SendChat(uint8_t channel, const char* text) {
    server.Link().WriteType(kMsgChatLine);
    server.Link().WriteByte(channel);
    server.Link().WriteString(text);
  }

  // The commands of the next frame of one type (the login left with the first send).
  std::vector<PeerCommand> SentOfType(uint8_t type) {
    // A full send interval makes the queued commands due at once. Commands of other types in the
    // received frame are dropped, so a second call does not find them.
    services->NetworkUpdate(ClientServices::kSendInterval);
    std::vector<PeerCommand> found;
    for (const PeerCommand& command : server.ReceiveCommands())
      if (command.type == type) found.push_back(command);
    return found;
  }

  SettingsRecord saved;
  std::unique_ptr<ChatLog> log;
  ProbeGump* screen = nullptr;
  TextViewGump* view = nullptr;
  CombatTextViewGump* combat = nullptr;
};

// Line(0) is the newest line. The empty fourth message is logged but adds no line to the view, so
// "psst" stays at 0 and "Welcome" at 2. The view keeps the @ colour codes and the log drops them;
// the closing newline is gone from both, and the percent signs are not taken as formatting.
TEST_F(ChatMessagesTest, ChatLinesAreShownAndLoggedLiterallyWithTheirChannelLabels) {
  SendChat(0, "Welcome");
  SendChat(5, "@5EBob: @54allies 100% %s");
  SendChat(4, "psst\n");
  SendChat(1, "");
  Deliver();
  EXPECT_STREQ(view->Line(2), "Welcome");
  EXPECT_STREQ(view->Line(1), "@5EBob: @54allies 100% %s");
  EXPECT_STREQ(view->Line(0), "psst");
  EXPECT_EQ(LoggedEntries(), (std::vector<std::string>{"(       System) Welcome", "(         Chat) Bob: allies 100% %s",
                                                       "( Whisper Chat) psst", "(         Chat) "}));
}

TEST_F(ChatMessagesTest, OwnChatIsEchoedLoggedAndSentOnTheCurrentChannel) {
  services->chatChannel = 5;
  SendChatLine("hello 50%");
  // An empty line leaves no trace: one command, one echo and one log entry remain from the two
  // calls.
  SendChatLine("");
  const std::vector<PeerCommand> commands = SentOfType(kCmdChatSay);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].values, (std::vector<int64_t>{5}));
  EXPECT_EQ(commands[0].texts, (std::vector<std::string>{"hello 50%"}));
  EXPECT_STREQ(view->Line(0), "@5EAnn: @54hello 50%");
  EXPECT_EQ(LoggedEntries(), (std::vector<std::string>{"(Alliance Chat) Ann: hello 50%"}));
}

TEST_F(ChatMessagesTest, CombatLinesBySubject) {
  const std::pair<uint32_t, int16_t> lines[] = {{0, 7}, {1, 5}, {2, -3}, {3, 4}, {4, 2}};
  for (const auto& [subject, value] : lines) {
    server.Link().WriteType(kMsgCombatText);
    server.Link().WriteId(subject);
    // The value is signed but written as 16 raw bits: -3 goes out as 65533 and must be shown as -3
    // again.
    server.Link().WriteShort(static_cast<uint16_t>(value));
  }
  Deliver();
  ASSERT_EQ(combat->Count(), 5);
  const std::pair<const char*, int> expected[] = {
      {"Exp: 7\n", 15}, {"UNKNOWN: 5\n", 253}, {"<POISON>: -3\n", 82}, {"<DISEASE>: 4\n", 227}, {"<HUNGER>: 2\n", 115}};
  for (int i = 0; i < 5; ++i) {
    // Text(0) is the oldest line here, the reverse of the text view, where Line(0) is the newest.
    EXPECT_STREQ(combat->Text(i), expected[i].first);
    EXPECT_EQ(combat->Colour(i), expected[i].second);
  }
}

TEST_F(ChatMessagesTest, AConversationOptionOutsideTheFourIsReadAndIgnored) {
  PacketStream& link = server.Link();
  link.WriteType(kMsgConversationOpen);
  link.WriteString("Mara");
  link.WriteType(kMsgConversationContinue);
  link.WriteType(kMsgConversationText);
  link.WriteString("Hello 100%");
  link.WriteType(kMsgConversationOption);
  // Answers are numbered 0 to 3, so 4 has no place. Its string must still be read, or the bytes of
  // "ignored" would be taken for the next message.
  link.WriteByte(4);
  link.WriteString("ignored");
  link.WriteType(kMsgConversationOption);
  link.WriteByte(2);
  link.WriteString("Farewell");
  SendChat(1, "after");
  Deliver();
  ConversationBoxGump* box = ConversationBoxGump::Current();
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->Speaker(), "Mara");
  ASSERT_EQ(box->LineCount(), 3);
  EXPECT_STREQ(box->Line(0), "@FDMara@18:");
  EXPECT_STREQ(box->Line(1), "Hello 100%");
  EXPECT_STREQ(box->Line(2), "");
  // The real answer took CONTINUE's place and ended the wait for it.
  EXPECT_STREQ(box->Answer(0), "");
  EXPECT_STREQ(box->Answer(2), "Farewell");
  EXPECT_FALSE(box->ContinueMode());
  EXPECT_STREQ(view->Line(0), "after");
  link.WriteType(kMsgConversationClose);
  Deliver();
  EXPECT_EQ(ConversationBoxGump::Current(), nullptr);
}

TEST_F(ChatMessagesTest, TwoBookOpeningsInOneFrameOpenOneBook) {
  PacketStream& link = server.Link();
  for (const char* title : {"Herbs", "Second"}) {
    link.WriteType(kMsgBookText);
    link.WriteByte(0);
    link.WriteString(title);
  }
  link.WriteType(kMsgBookText);
  // Kind 0 carries a title and kind 1 a page, but nothing follows kind 7; a handler that read a
  // string here would swallow the start of the pages.
  link.WriteByte(7);
  for (int page = 0; page < 13; ++page) {
    link.WriteType(kMsgBookText);
    link.WriteByte(1);
    link.WriteString("page " + std::to_string(page));
  }
  SendChat(1, "after");
  Deliver();
  BookGump* book = BookGump::Current();
  ASSERT_NE(book, nullptr);
  EXPECT_STREQ(book->Title(), "Herbs");
  // Thirteen pages were sent, "page 0" to "page 12"; the book keeps twelve, so index 11 is the
  // last and "page 12" is read and dropped.
  EXPECT_EQ(book->PageCount(), 12);
  EXPECT_STREQ(book->PageRecord(11).text.data(), "page 11");
  EXPECT_STREQ(view->Line(0), "after");
}

TEST_F(ChatMessagesTest, AServerQuestionReplacesAnOpenBoxAndItsAnswerGoesBack) {
  new MessageBoxGump("older box", MessageBoxGump::kModeOk, 0);
  server.Link().WriteType(kMsgServerQuestion);
  server.Link().WriteString("Join the hunt? 100%");
  SendChat(1, "dispatch goes on");
  Deliver();
  MessageBoxGump* box = MessageBoxGump::Current();
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->Text(), "Join the hunt? 100%");
  EXPECT_STREQ(view->Line(0), "dispatch goes on");
  Type('Y', 'y');
  EXPECT_EQ(MessageBoxGump::Current(), nullptr);
  const std::vector<PeerCommand> commands = SentOfType(kCmdMessageBoxAnswer);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].values, (std::vector<int64_t>{1}));
}

TEST_F(ChatMessagesTest, TheOverBurdenedNoticeShowsOnceInSixteen) {
  // The first message shows the notice and sets the countdown to 15, messages 2 to 16 bring it
  // down to 0, and the 17th shows the notice again and sets it back to 15.
  for (int i = 0; i < 17; ++i) server.Link().WriteType(kMsgOverBurdened);
  Deliver();
  int notices = 0;
  for (int back = 0; back < TextViewGump::kRingLines; ++back)
    if (std::string(view->Line(back)) == "You are too over burdened to move!") ++notices;
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(services->burdenNoticeCountdown, 15);
}

}  // namespace
