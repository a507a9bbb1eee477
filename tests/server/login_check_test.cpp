// Closed accounts' tickets are checked against their slow hashes off the loop: the worker's
// results and its bound, and a server that keeps serving its players while a login is checked.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/account_store.h"
#include "server/login_verifier.h"
#include "server_harness.h"

namespace server_test {
namespace {

using server::LoginVerifier;

// A check that matches the ticket "right" and, while held, keeps the worker busy.
std::atomic<bool> gHeld{false};
bool HeldCheck(const std::string& hash, std::string_view ticket) {
  while (gHeld.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return hash == "hash" && ticket == "right";
}

bool Readable(int descriptor, int timeoutMs) {
  pollfd entry{descriptor, POLLIN, 0};
  return poll(&entry, 1, timeoutMs) > 0;
}

// Takes results until count have come, waiting on the wake descriptor as the server's loop does.
std::vector<LoginVerifier::Result> TakeAll(LoginVerifier& verifier, size_t count) {
  std::vector<LoginVerifier::Result> all;
  for (int wait = 0; wait < 200 && all.size() < count; ++wait) {
    if (!Readable(verifier.WakeDescriptor(), 20)) continue;
    for (const auto& result : verifier.TakeResults()) all.push_back(result);
  }
  return all;
}

TEST(LoginVerifierTest, ResultsComeBackBySessionAndWakeTheLoop) {
  gHeld = false;
  LoginVerifier verifier(HeldCheck);
  ASSERT_GE(verifier.WakeDescriptor(), 0);
  EXPECT_FALSE(Readable(verifier.WakeDescriptor(), 0));
  ASSERT_TRUE(verifier.Submit(7, "hash", "right"));
  ASSERT_TRUE(verifier.Submit(8, "hash", "wrong"));
  ASSERT_TRUE(verifier.Submit(9, "other", "right"));
  std::vector<LoginVerifier::Result> results = TakeAll(verifier, 3);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].session, 7);
  EXPECT_TRUE(results[0].match);
  EXPECT_EQ(results[1].session, 8);
  EXPECT_FALSE(results[1].match);
  EXPECT_EQ(results[2].session, 9);
  EXPECT_FALSE(results[2].match);
  // Everything taken: the descriptor is quiet again, so an idle loop sleeps.
  EXPECT_FALSE(Readable(verifier.WakeDescriptor(), 0));
}

TEST(LoginVerifierTest, TheQueueIsBoundedAndAHeldCheckDoesNotHoldTheOthersForever) {
  gHeld = true;
  {
    LoginVerifier verifier(HeldCheck);
    ASSERT_TRUE(verifier.Submit(1, "hash", "right"));
    // The worker takes the first check and holds on it; the queue fills behind it.
    for (int wait = 0; wait < 200 && verifier.Waiting() > 0; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(verifier.Waiting(), 0u);
    for (size_t i = 0; i < LoginVerifier::kMaxWaiting; ++i)
      EXPECT_TRUE(verifier.Submit(static_cast<int>(i) + 2, "hash", "right")) << i;
    EXPECT_FALSE(verifier.Submit(99, "hash", "right"));
    EXPECT_TRUE(verifier.TakeResults().empty());
    gHeld = false;
    EXPECT_EQ(TakeAll(verifier, LoginVerifier::kMaxWaiting + 1).size(), LoginVerifier::kMaxWaiting + 1);
    EXPECT_TRUE(verifier.Submit(100, "hash", "right"));
    gHeld = true;
    EXPECT_TRUE(verifier.Submit(101, "hash", "right"));
    gHeld = false;
  }  // destroyed with work in hand: it stops instead of hanging
}

class ClosedLoginTest : public ::testing::Test {
protected:
  void SetUp() override {
    server::AccountStore accounts(harness.Db());
    ASSERT_TRUE(accounts.AddClosed("ann", "secret-a"));
    ASSERT_TRUE(accounts.AddClosed("bob", "secret-b"));
  }

  ServerHarness harness{false};
};

TEST_F(ClosedLoginTest, OthersAreServedWhileATicketIsCheckedAndTheAnswerFollows) {
  TestPlayer ann(harness);
  ann.Login("ann:secret-a");
  ASSERT_TRUE(ann.AwaitMessage(kMsgCharacterList));
  WriteCreateCharacter(ann.Link(), 0, "Ann", 0, 0, 10, 5, 5, 5);
  ann.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgWorldEntry));

  TestPlayer bob(harness);
  EXPECT_FALSE(bob.Login("bob:secret-b"));  // not answered in the step that read it
  EXPECT_EQ(harness.Server().LoginsBeingChecked(), 1u);
  // Meanwhile Ann's question is answered.
  WriteNameRequest(ann.Link(), server::kFirstCreatureId);
  ann.Send();
  ann.Collect();
  ASSERT_NE(ann.Last(kMsgObjectName), nullptr);

  ASSERT_TRUE(bob.AwaitMessage(kMsgCharacterList));
  EXPECT_EQ(bob.Last(kMsgServerInfo)->texts[0], "Test");
  EXPECT_EQ(harness.Server().LoginsBeingChecked(), 0u);
}

TEST_F(ClosedLoginTest, AWrongSecretIsRefusedLikeAnUnknownAccountAfterItsCheck) {
  TestPlayer bob(harness);
  EXPECT_FALSE(bob.Login("bob:not-the-secret"));
  ASSERT_TRUE(bob.AwaitMessage(kMsgAccountUnknown));
  EXPECT_EQ(bob.Last(kMsgCharacterList), nullptr);
  EXPECT_TRUE(bob.Closed());
}

TEST_F(ClosedLoginTest, ASecondLoginWhileTheFirstIsCheckedEndsTheSession) {
  TestPlayer bob(harness);
  bob.Login("bob:secret-b");
  WriteLogin(bob.Link(), "bob:secret-b", "0011223344550000");
  bob.Send();
  EXPECT_TRUE(bob.Closed());
  // The check still comes back; it finds the session gone and is forgotten.
  for (int step = 0; step < 250 && harness.Server().LoginsBeingChecked() > 0; ++step) harness.Step(20);
  EXPECT_EQ(harness.Server().LoginsBeingChecked(), 0u);
  TestPlayer again(harness);
  again.Login("bob:secret-b");
  EXPECT_TRUE(again.AwaitMessage(kMsgCharacterList));
}

}  // namespace
}  // namespace server_test
