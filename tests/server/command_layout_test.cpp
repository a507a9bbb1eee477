// The server reads every command of the layout table whole, whether or not it acts on it yet, so
// no command of a well-behaved client costs the player the connection; a type that is no command
// drops only the one who sent it.
#include <gtest/gtest.h>

#include "net/commands.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "net/wire_layout.h"
#include "server_harness.h"
#include "support/wire_samples.h"

namespace {

using server_test::ServerHarness;
using server_test::TestPlayer;

// Commands that belong to the login road (out of order in the world, where they drop the player
// by design) or that end the session on purpose (a digest that differs from the server's).
bool BelongsToTheLoginRoad(uint8_t type) {
  switch (type) {
    case kCmdLogin:
    case kCmdSelectCharacter:
    case kCmdCreateCharacter:
    case kCmdDeleteCharacter:
    case kCmdCancelCreation:
    case kCmdDataFileDigest:
      return true;
    default:
      return false;
  }
}

class CommandLayoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
    ASSERT_TRUE(bob.EnterAsNew("b", "Bob"));
    ann.Collect();
    bob.Collect();
  }
  // The server answers "/burden" on the system channel only while it still understands the player.
  bool StillUnderstood(TestPlayer& who) {
    // Each check is two frames; a well-behaved client sends at most five a second.
    harness.now += 0.2;
    who.inbox.clear();
    WriteChatSay(who.Link(), 1, "/burden");
    who.Send();
    return who.AwaitMessage(kMsgChatLine, 50);
  }

  ServerHarness harness;
  TestPlayer ann{harness};
  TestPlayer bob{harness};
};

TEST_F(CommandLayoutTest, EveryCommandOfTheTableIsReadWholeInTheWorld) {
  SampleHints hints;
  // Values the server checks and rightly refuses otherwise: a direction, a channel, an answer, the
  // store's flags and the transfer's kind, a shop quantity.
  hints.fixed = {{"direction", 3}, {"channel", 1}, {"value", 1},   {"recurring", 1},
                 {"action", 1},    {"kind", 1},    {"quantity", 1}};
  hints.objects = {0x54321};
  for (const wire::Layout* layout : wire::CommandLayouts()) {
    if (BelongsToTheLoginRoad(layout->type)) continue;
    for (int variant = 0; variant < SampleVariants(*layout, hints); ++variant) {
      const std::vector<wire::Arg> values = SampleValues(*layout, variant, hints);
      ASSERT_TRUE(wire::Write(ann.Link(), *layout, values)) << layout->name;
      ann.Send();
      ASSERT_TRUE(StillUnderstood(ann)) << layout->name << " variant " << variant;
    }
  }
}

TEST_F(CommandLayoutTest, StoreAndTradeCommandsKeepThePlayerConnected) {
  WriteStorePurchase(ann.Link(), 5);
  WriteStoreRecurring(ann.Link(), 5, true);
  WriteStoreUse(ann.Link(), 2011, 0, "Annabel");
  WriteStoreUse(ann.Link(), 5, 1, "");
  for (uint8_t sub : {kTradeReleaseLock, kTradeLockOffer, kTradeOfferItem, kTradeEnd, kTradeTakeBack,
                      kTradeCancelAcceptance, kTradeAccept})
    WriteTradeAction(ann.Link(), sub, 0x54321, 0, wire::NoContext());
  ann.Send();
  EXPECT_TRUE(StillUnderstood(ann));
}

TEST_F(CommandLayoutTest, ATypeThatIsNoCommandDropsOnlyItsSender) {
  for (uint8_t type : {uint8_t{0}, uint8_t{1}, uint8_t{255}}) {
    TestPlayer carl(harness);
    ASSERT_TRUE(
        carl.EnterAsNew("c" + std::to_string(type), "Carl" + std::string(1, static_cast<char>('a' + type % 26))));
    carl.Link().WriteType(type);
    carl.Send();
    for (int i = 0; i < 20 && !carl.Closed(); ++i) harness.Step();
    EXPECT_TRUE(carl.Closed()) << int(type);
    EXPECT_TRUE(StillUnderstood(ann)) << int(type);
    EXPECT_TRUE(StillUnderstood(bob)) << int(type);
  }
}

}  // namespace
