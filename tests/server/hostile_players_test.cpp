// The server under hostile players: a command it does not know, a burst of chat, a flood of
// wrong logins, a thousand idle connections, a process out of descriptors, and one account in two
// sessions. In every case the one who misbehaves is dropped or held back alone, and everybody
// else is served on.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/account_store.h"
#include "server/log.h"
#include "server_harness.h"

namespace server_test {
namespace {

// A blocking connect from a loopback address of our choice (127.0.0.0/8 is all loopback), so a
// test can play several addresses; then non-blocking, as the server's own links are.
int ConnectFrom(const char* source, uint16_t port) {
  int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source, &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (bind(descriptor, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(descriptor, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(descriptor);
    return -1;
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
  return descriptor;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<std::string> gLogLines;
void KeepLine(server::LogLevel, const char* line) {
  gLogLines.emplace_back(line);
}

size_t LinesContaining(const std::string& part) {
  size_t count = 0;
  for (const std::string& line : gLogLines) count += line.find(part) != std::string::npos;
  return count;
}

class HostilePlayersTest : public ::testing::Test {
protected:
  void SetUp() override {
    gLogLines.clear();
    server::SetLogSink(KeepLine);
  }
  void TearDown() override { server::SetLogSink(nullptr); }

  // A player that walks one step and is told where it stands: the server is serving.
  static bool StillServed(TestPlayer& player) {
    player.inbox.clear();
    WriteMove(player.Link(), 5);
    player.Send();
    return player.AwaitMessage(kMsgPlayerPosition, 50) && !player.Closed();
  }

  ServerHarness harness;
};

// A client this server does not know sends a command of a type it has no use for: that session
// ends, alone. Type 0 once read an empty entry past the end of the quiet commands' table.
TEST_F(HostilePlayersTest, AnUnknownCommandDropsItsSenderAlone) {
  TestPlayer watcher(harness);
  ASSERT_TRUE(watcher.EnterAsNew("watcher", "Watcher"));
  const uint8_t kUnknown[] = {0, 1, 2, 99, 200, 255};
  char letter = 'a';
  for (uint8_t type : kUnknown) {
    TestPlayer hostile(harness);
    ++letter;
    ASSERT_TRUE(hostile.EnterAsNew("hostile" + std::to_string(type), std::string("Hostile ") + letter)) << int(type);
    hostile.Link().WriteType(type);
    hostile.Link().WriteByte(0);
    hostile.Send();
    EXPECT_TRUE(hostile.Closed()) << int(type);
    EXPECT_EQ(LinesContaining("unknown command " + std::to_string(type)), 1u) << int(type);
    ASSERT_TRUE(StillServed(watcher)) << int(type);
    EXPECT_EQ(harness.Server().PlayersInWorld(), 1u) << int(type);
  }
}

// One player's burst of lines on the alliance channel, within the frame-rate limit: the listeners
// hear a few of them and stay; the sender is told it speaks too fast.
TEST_F(HostilePlayersTest, ABurstOfChatDropsNobodyElse) {
  TestPlayer shouter(harness), ann(harness), bob(harness);
  ASSERT_TRUE(shouter.EnterAsNew("shouter", "Shouter"));
  ASSERT_TRUE(ann.EnterAsNew("ann", "Ann"));
  ASSERT_TRUE(bob.EnterAsNew("bob", "Bob"));
  for (int frame = 0; frame < 8; ++frame) {
    for (int line = 0; line < 1000; ++line) WriteChatSay(shouter.Link(), 5, "x");
    ASSERT_TRUE(shouter.Client().SendFrame());
  }
  harness.Step(50);
  for (int step = 0; step < 20; ++step) {
    ann.Collect();
    bob.Collect();
    shouter.Collect();
  }
  EXPECT_FALSE(ann.Closed());
  EXPECT_FALSE(bob.Closed());
  EXPECT_GE(ann.Count(kMsgChatLine), 1u);
  EXPECT_LE(ann.Count(kMsgChatLine), 10u);
  EXPECT_EQ(ann.Count(kMsgChatLine), bob.Count(kMsgChatLine));
  ASSERT_NE(shouter.Last(kMsgChatLine), nullptr);
  EXPECT_EQ(shouter.Last(kMsgChatLine)->values[0], 0);  // the system's own line
  EXPECT_EQ(LinesContaining("not reading"), 0u);
  // After a pause the shouter is heard again.
  harness.Advance(5);
  ann.inbox.clear();
  WriteChatSay(shouter.Link(), 5, "sorry");
  shouter.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgChatLine, 50));
  EXPECT_EQ(ann.Last(kMsgChatLine)->texts[0], "@5EShouter: @54sorry");
  EXPECT_TRUE(StillServed(ann));
}

// The server must not close a listener for lines it was told to carry while the listener reads
// them: its output has a bound, and a line of someone else's chat that would pass it is left out.
TEST_F(HostilePlayersTest, ManySpeakersAtOnceDropNoListener) {
  TestPlayer listener(harness);
  ASSERT_TRUE(listener.EnterAsNew("listener", "Listener"));
  std::vector<std::unique_ptr<TestPlayer>> speakers;
  for (int i = 0; i < 14; ++i) {
    speakers.push_back(std::make_unique<TestPlayer>(harness));
    ASSERT_TRUE(speakers.back()->EnterAsNew("speaker" + std::to_string(i), "Speaker " + std::string(1, 'a' + i)));
  }
  const std::string longLine(118, 'w');
  for (auto& speaker : speakers) {
    for (uint8_t channel : {1, 2, 5}) {
      for (int line = 0; line < 30; ++line) WriteChatSay(speaker->Link(), channel, longLine);
      ASSERT_TRUE(speaker->Client().SendFrame());
    }
  }
  harness.Step(50);
  for (int step = 0; step < 10; ++step) listener.Collect();
  EXPECT_FALSE(listener.Closed());
  EXPECT_GE(listener.Count(kMsgChatLine), speakers.size());
  EXPECT_TRUE(StillServed(listener));
}

// A ticket longer than any account's is refused in words, not by a silent close.
TEST_F(HostilePlayersTest, ATicketTooLongIsRefusedAsAnUnknownAccount) {
  TestPlayer player(harness);
  player.Login(std::string(200, 't'));
  EXPECT_TRUE(player.AwaitMessage(kMsgAccountUnknown, 50));
  EXPECT_TRUE(player.Closed());
}

class ClosedAccountLoginTest : public HostilePlayersTest {
protected:
  void SetUp() override {
    HostilePlayersTest::SetUp();
    harness.options.openAccounts = false;
    harness.Restart();
    server::AccountStore accounts(harness.Db());
    ASSERT_TRUE(accounts.AddClosed("carol", "right-secret"));
  }
};

// Twenty wrong-secret logins from one address: each is answered, at once or after its check,
// and a right ticket from elsewhere still gets in.
TEST_F(ClosedAccountLoginTest, AFloodOfWrongLoginsIsAnsweredAndBlocksNobodyElse) {
  std::vector<std::unique_ptr<ScriptedClient>> wrong;
  for (int i = 0; i < 20; ++i) {
    int descriptor = ConnectFrom("127.0.0.2", harness.Port());
    ASSERT_GE(descriptor, 0);
    harness.Step(0);
    wrong.push_back(std::make_unique<ScriptedClient>());
    wrong.back()->Link().AttachAccepted(descriptor);
    ASSERT_TRUE(wrong.back()->Login("carol:wrong-" + std::to_string(i), "0011223344550000"));
  }
  harness.Step(50);
  TestPlayer carol(harness);
  const double started = WallSeconds();
  carol.Login("carol:right-secret");
  ASSERT_TRUE(carol.AwaitMessage(kMsgCharacterList));
  EXPECT_LT(WallSeconds() - started, 5.0);
  // Every wrong login heard why it ended: an unknown account after its check, or a busy server.
  for (auto& client : wrong) {
    bool answered = false;
    for (int wait = 0; wait < 100 && !answered && client->Link().IsConnected(); ++wait) {
      harness.Step(20);
      if (!client->ReceiveFrame(20)) continue;
      uint8_t type = client->Link().ReadType();
      answered = type == kMsgAccountUnknown || type == kMsgFatalNotice;
    }
    EXPECT_TRUE(answered);
  }
}

// A connection that never logs in is closed after a few seconds; a thousand of them from one
// address do not keep a player from elsewhere out.
TEST_F(HostilePlayersTest, IdleConnectionsAreCappedPerAddressAndTimedOutFast) {
  std::vector<int> idle;
  for (int i = 0; i < 1000; ++i) {
    int descriptor = ConnectFrom("127.0.0.3", harness.Port());
    ASSERT_GE(descriptor, 0) << i;
    idle.push_back(descriptor);
    if (i % 16 == 0) harness.Step(0);
  }
  harness.Step(0);
  EXPECT_LT(harness.Server().SessionCount(), 100u);
  TestPlayer ann(harness);
  const double started = WallSeconds();
  ASSERT_TRUE(ann.EnterAsNew("ann", "Ann"));
  EXPECT_LT(WallSeconds() - started, 1.0);
  // The idle ones that were let in are gone within a few seconds; the player stays.
  harness.Advance(6);
  EXPECT_EQ(harness.Server().SessionCount(), 1u);
  EXPECT_TRUE(StillServed(ann));
  for (int descriptor : idle) close(descriptor);
}

// Idle connections from many addresses fill the server: the one that waited longest without
// logging in makes room for a new connection, so a player still gets in at once.
TEST_F(HostilePlayersTest, AServerFullOfIdleConnectionsMakesRoomForAPlayer) {
  std::vector<int> idle;
  for (int i = 0; i < 1000; ++i) {
    const std::string source = "127.0.1." + std::to_string(1 + i / 8);
    int descriptor = ConnectFrom(source.c_str(), harness.Port());
    ASSERT_GE(descriptor, 0) << i;
    idle.push_back(descriptor);
    if (i % 16 == 0) harness.Step(0);
  }
  harness.Step(0);
  EXPECT_EQ(harness.Server().SessionCount(), 1000u);
  TestPlayer ann(harness);
  const double started = WallSeconds();
  ASSERT_TRUE(ann.EnterAsNew("ann", "Ann"));
  EXPECT_LT(WallSeconds() - started, 1.0);
  EXPECT_TRUE(StillServed(ann));
  for (int descriptor : idle) close(descriptor);
}

// A server full of players lets one more connection in only to tell it so; its players play on.
TEST_F(HostilePlayersTest, AServerFullOfPlayersSaysSo) {
  harness.options.maxConnections = 2;
  harness.Restart();
  TestPlayer ann(harness), bob(harness), carl(harness);
  ASSERT_TRUE(ann.EnterAsNew("ann", "Ann"));
  ASSERT_TRUE(bob.EnterAsNew("bob", "Bob"));
  EXPECT_FALSE(carl.Login("carl"));
  ASSERT_TRUE(carl.AwaitMessage(kMsgFatalNotice, 50));
  EXPECT_NE(carl.Last(kMsgFatalNotice)->texts[0].find("full"), std::string::npos);
  EXPECT_TRUE(carl.Closed());
  EXPECT_TRUE(StillServed(ann));
  EXPECT_TRUE(StillServed(bob));
}

// Fills every descriptor number below the soft limit, which it lowers to just above the highest
// one in use; the destructor gives them back and restores the limit.
class DescriptorsExhausted {
public:
  DescriptorsExhausted() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    rlimit low = saved_;
    low.rlim_cur = static_cast<rlim_t>(highest) + 1;
    setrlimit(RLIMIT_NOFILE, &low);
    for (int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC); descriptor >= 0;
         descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC))
      fillers_.push_back(descriptor);
  }
  ~DescriptorsExhausted() {
    for (int descriptor : fillers_) close(descriptor);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }

private:
  rlimit saved_{};
  std::vector<int> fillers_;
};

// Out of descriptors, connections waiting at the listener must not make the loop spin: it says
// so once, keeps waiting for events, and serves again once descriptors are free.
TEST_F(HostilePlayersTest, OutOfDescriptorsTheLoopWaitsAndServesAgainAfterwards) {
  TestPlayer ann(harness);
  ASSERT_TRUE(ann.EnterAsNew("ann", "Ann"));
  std::vector<std::unique_ptr<ScriptedClient>> waiting;
  for (int i = 0; i < 100; ++i) {
    waiting.push_back(std::make_unique<ScriptedClient>());
    waiting.back()->Link().ResetLink(harness.Port());
    waiting.back()->Link().BeginConnect("127.0.0.1");
  }
  double waited = 0;
  {
    DescriptorsExhausted exhausted;
    const double started = WallSeconds();
    for (int step = 0; step < 10; ++step) harness.Step(20);
    waited = WallSeconds() - started;
  }
  // Spinning, ten steps return at once; waiting for events, they take most of their time-outs.
  EXPECT_GT(waited, 0.1);
  EXPECT_EQ(LinesContaining("out of file descriptors"), 1u);
  EXPECT_TRUE(StillServed(ann));
  waiting.clear();
  TestPlayer bob(harness);
  EXPECT_TRUE(bob.EnterAsNew("bob", "Bob"));
}

// The old session of an account ends in the same server step as a new login to it selects the
// character: the old one's walk is saved and its body leaves before the new one enters, so the
// new one starts where the old one stood and has a body to walk with.
TEST_F(HostilePlayersTest, OneAccountIsNeverInTwoSessions) {
  TestPlayer first(harness);
  ASSERT_TRUE(first.EnterAsNew("twice", "Twice"));
  for (int step = 0; step < 3; ++step) {
    WriteMove(first.Link(), 5);  // south: open ground in the test world
    first.Send();
    harness.Advance(0.2);
  }
  first.Collect();
  ASSERT_NE(first.Last(kMsgPlayerPosition), nullptr);
  const int64_t walkedY = first.Last(kMsgPlayerPosition)->values[1];
  ASSERT_EQ(walkedY, kStartY + 3);
  ScriptedClient second;
  second.Link().ResetLink(harness.Port());
  second.Link().BeginConnect("127.0.0.1");
  harness.Step(200);
  ASSERT_TRUE(WaitReadable(second.Link().Socket().Handle(), 2000) && second.Link().ProbeConnected());
  // The first session's last step, then a direction that ends it; the second one's login and
  // selection, all taken in by one server step.
  WriteMove(first.Link(), 5);
  WriteMove(first.Link(), 0);
  ASSERT_TRUE(first.Client().SendFrame());
  ASSERT_TRUE(second.Login("twice", "0011223344550000"));
  WriteSelectCharacter(second.Link(), 0);
  ASSERT_TRUE(second.SendFrame());
  harness.Step(50);
  EXPECT_TRUE(first.Closed());
  std::vector<ServerMessage> seen;
  for (int step = 0; step < 50; ++step) {
    harness.Step(20);
    while (second.Link().IsConnected() && second.ReceiveFrame(20)) {
      std::vector<ServerMessage> messages = ReadServerMessages(second.Link());
      seen.insert(seen.end(), messages.begin(), messages.end());
    }
  }
  const ServerMessage* entry = nullptr;
  for (const ServerMessage& message : seen)
    if (message.type == kMsgWorldEntry) entry = &message;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->values[5], kStartY + 4);
  EXPECT_EQ(harness.Server().PlayersInWorld(), 1u);
  ASSERT_NE(harness.Server().GetWorld().Find(static_cast<uint32_t>(entry->values[1])), nullptr);
}

}  // namespace
}  // namespace server_test
