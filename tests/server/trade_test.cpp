// Trade between two scripted players on the in-process server: a trade started by a use, offers
// shown to the partner, the locks and the accept phase, the exchange and what a restart finds
// afterwards; every change unsettling the locks; the refusals (what the player does not own, a
// 17th offer, more than it holds); the end on Escape, on walking away and on a lost connection,
// with nothing moved; the exchange all or nothing; the store's refusal during a trade.
#include "server/trade.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/items.h"
#include "server_harness.h"

namespace server_test {
namespace {

using server::ItemPlace;

// A player's knowledge of what stacks, as its client would answer from its own objects.
class KnowsTheStore final : public wire::LayoutContext {
public:
  explicit KnowsTheStore(const server::ItemStore& store) : store_(store) {}
  bool IsStackableObject(int64_t id) const override {
    const server::Item* item = store_.Find(static_cast<uint32_t>(id));
    return item != nullptr && (item->type == kTestGold || item->type == kTestBread);
  }

private:
  const server::ItemStore& store_;
};

constexpr int64_t kAnn = 1;  // the characters' rows
constexpr int64_t kBob = 2;

class TradeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ann.EnterAsNew("ann-ticket", "Ann"));
    ASSERT_TRUE(bob.EnterAsNew("bob-ticket", "Bob"));
    bodies[&ann] = static_cast<uint32_t>(ann.Last(kMsgWorldEntry)->values[1]);
    bodies[&bob] = static_cast<uint32_t>(bob.Last(kMsgWorldEntry)->values[1]);
    Settle();
  }
  const server::ItemStore& Store() { return harness.Server().Items().Store(); }
  uint32_t Body(TestPlayer& player) { return bodies[&player]; }
  uint32_t ItemOf(int64_t character, int type) {
    const server::Item* item = Store().FindStack(ItemPlace::Backpack(character), type);
    return item != nullptr ? item->id : 0;
  }
  // Sends what both wrote, lets a tick pass and reads the answers into emptied inboxes.
  void Settle() {
    ann.inbox.clear();
    bob.inbox.clear();
    ann.Send();
    bob.Send();
    harness.Advance(0.1);
    ann.Collect();
    bob.Collect();
  }
  void Act(TestPlayer& player, uint8_t sub, uint32_t object = 0, int32_t amount = 0) {
    WriteTradeAction(player.Link(), sub, object, amount, KnowsTheStore(Store()));
  }
  void Start() {
    WriteUseObject(ann.Link(), Body(bob));
    Settle();
  }
  // The 166 kinds a player received, in order.
  static std::vector<int64_t> States(const TestPlayer& player) {
    std::vector<int64_t> kinds;
    for (const ServerMessage& m : player.inbox)
      if (m.type == kMsgTradeState) kinds.push_back(m.values[0]);
    return kinds;
  }
  static std::vector<std::vector<int64_t>> Offers(const TestPlayer& player) {
    std::vector<std::vector<int64_t>> offers;
    for (const ServerMessage& m : player.inbox)
      if (m.type == kMsgTradeOffer) offers.push_back(m.values);
    return offers;
  }
  static bool Told(const TestPlayer& player, const std::string& text) {
    for (const ServerMessage& m : player.inbox)
      if (m.type == kMsgChatLine && !m.texts.empty() && m.texts[0].find(text) != std::string::npos) return true;
    return false;
  }
  void LockBoth() {
    Act(ann, kTradeLockOffer);
    Act(bob, kTradeLockOffer);
    Settle();
  }

  ServerHarness harness;
  TestPlayer ann{harness};
  TestPlayer bob{harness};
  std::map<const TestPlayer*, uint32_t> bodies;
};

TEST_F(TradeTest, AnAgreedTradeChangesOwnersInOneStepAndARestartKeepsIt) {
  Start();
  ASSERT_NE(ann.Last(kMsgTradeOpen), nullptr);
  EXPECT_EQ(ann.Last(kMsgTradeOpen)->values[0], Body(bob));
  EXPECT_EQ(bob.Last(kMsgTradeOpen)->values[0], Body(ann));
  const uint32_t gold = ItemOf(kAnn, kTestGold);
  const uint32_t dagger = ItemOf(kBob, kTestDagger);
  // Each side's column: every backpack item, a stack with its amount, a single item without.
  const std::vector<std::vector<int64_t>> column = Offers(ann);

  ASSERT_EQ(column.size(), 3u);
  EXPECT_TRUE(std::find(column.begin(), column.end(), std::vector<int64_t>{gold, 100}) != column.end());
  EXPECT_TRUE(std::find(column.begin(), column.end(), std::vector<int64_t>{ItemOf(kAnn, kTestDagger)}) != column.end());
  EXPECT_TRUE(harness.Server().Store().inTrade != nullptr);

  Act(ann, kTradeOfferItem, gold, 20);
  Act(bob, kTradeOfferItem, dagger, 1);
  Settle();
  EXPECT_EQ(bob.Last(kMsgTradeState)->values, (std::vector<int64_t>{server::kTradeTheirItem, kTestGold, 0, 20}));
  EXPECT_EQ(ann.Last(kMsgTradeState)->values, (std::vector<int64_t>{server::kTradeTheirItem, kTestDagger, 0}));
  Act(ann, kTradeLockOffer);
  Settle();
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeTheirLock}));
  Act(bob, kTradeLockOffer);
  Settle();
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeTheirLock, server::kTradeAcceptOpen}));
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeAcceptOpen}));
  Act(ann, kTradeAccept);
  Settle();
  EXPECT_TRUE(States(ann).empty());  // one acceptance is not yet a trade
  Act(bob, kTradeAccept);
  Settle();
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeFinished}));
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeFinished}));
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kAnn), kTestGold), 80);
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kBob), kTestGold), 120);
  EXPECT_EQ(Store().Find(dagger)->place.owner, kAnn);
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kBob), kTestDagger), 0);

  harness.Restart();
  server::ItemStore again(harness.Db());
  ASSERT_TRUE(again.LoadCharacter(kAnn));
  ASSERT_TRUE(again.LoadCharacter(kBob));
  EXPECT_EQ(again.CountOf(ItemPlace::Backpack(kAnn), kTestGold), 80);
  EXPECT_EQ(again.CountOf(ItemPlace::Backpack(kBob), kTestGold), 120);
  EXPECT_EQ(again.CountOf(ItemPlace::Backpack(kAnn), kTestDagger), 2);
}

TEST_F(TradeTest, AnItemDroppedOntoAnotherPlayerGoesBackAndOpensTheTrade) {
  const uint32_t dagger = ItemOf(kAnn, kTestDagger);
  WritePickUp(ann.Link(), true, dagger);
  WriteDrop(ann.Link(), kDropOntoObject, Body(bob), -1, -1);
  Settle();
  ASSERT_NE(ann.Last(kMsgTradeOpen), nullptr);
  ASSERT_NE(bob.Last(kMsgTradeOpen), nullptr);
  EXPECT_NE(ann.Last(kMsgCancelDrag), nullptr);
  EXPECT_EQ(Store().Find(dagger)->place.owner, kAnn);
  EXPECT_EQ(Store().Find(dagger)->place.where, server::ItemWhere::kBackpack);
  // Back in hand no more, the dagger is in the column to be offered.
  const std::vector<std::vector<int64_t>> column = Offers(ann);
  EXPECT_TRUE(std::find(column.begin(), column.end(), std::vector<int64_t>{dagger}) != column.end());
}

TEST_F(TradeTest, AnyChangeReleasesTheLocksAndEndsTheAcceptPhase) {
  Start();
  Act(bob, kTradeLockOffer);
  Settle();
  // Ann's offer unsettles Bob's lock: he is told to release it, she that it is gone.
  Act(ann, kTradeOfferItem, ItemOf(kAnn, kTestBread), 2);
  Settle();
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeReleaseYourLock, server::kTradeTheirItem}));
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeTheirUnlock}));
  LockBoth();
  EXPECT_EQ(States(ann).back(), server::kTradeAcceptOpen);
  // Cancelling the acceptance closes the phase for both and clears both locks.
  Act(bob, kTradeCancelAcceptance);
  Settle();
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeAcceptClosed}));
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeAcceptClosed}));
  // Once accepted by one, a withdrawn item still closes the phase and nothing is exchanged.
  LockBoth();
  Act(ann, kTradeAccept);
  Act(ann, kTradeReleaseLock);
  Settle();
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeTheirUnlock, server::kTradeAcceptClosed}));
  Act(ann, kTradeTakeBack, ItemOf(kAnn, kTestBread));
  Act(bob, kTradeAccept);
  Settle();
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeTheirItemGone}));
  EXPECT_EQ(Offers(ann), (std::vector<std::vector<int64_t>>{{ItemOf(kAnn, kTestBread), 5}}));  // back in the column
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kAnn), kTestBread), 5);
}

TEST_F(TradeTest, OffersOfWhatThePlayerDoesNotHoldAreRefusedAndTheConnectionStays) {
  Start();
  const uint32_t gold = ItemOf(kAnn, kTestGold);
  Act(ann, kTradeOfferItem, ItemOf(kBob, kTestDagger), 1);  // Bob's
  Act(ann, kTradeOfferItem, 0x123456, 1);                   // nobody's
  Act(ann, kTradeOfferItem, gold, 101);                     // more than the stack
  Act(ann, kTradeOfferItem, gold, 0);
  Settle();
  EXPECT_TRUE(States(bob).empty());
  EXPECT_TRUE(Told(ann, "You can only trade what you carry."));
  EXPECT_TRUE(Told(ann, "You do not have that many."));
  // The refused stack goes back into the column.
  EXPECT_EQ(Offers(ann), (std::vector<std::vector<int64_t>>{{gold, 100}, {gold, 100}}));
  Act(ann, kTradeOfferItem, gold, 100);
  Act(ann, kTradeOfferItem, gold, 1);  // offered already
  Settle();
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeTheirItem}));
  EXPECT_TRUE(Told(ann, "You have offered that already."));
  EXPECT_EQ(harness.Server().PlayersInWorld(), 2u);
}

TEST_F(TradeTest, ASeventeenthOfferIsRefused) {
  // Seventeen scrolls in Ann's backpack, put there while nobody plays.
  harness.Restart();
  {
    server::ItemStore store(harness.Db());
    ASSERT_TRUE(store.LoadCharacter(kAnn));
    server::ItemBatch batch(store);
    for (int i = 0; i < 17; ++i) ASSERT_NE(batch.Give(kAnn, kTestScroll, 1, false), 0u);
    ASSERT_TRUE(batch.Commit());
  }
  TestPlayer ann2(harness), bob2(harness);
  for (auto [player, ticket] : {std::pair{&ann2, "ann-ticket"}, std::pair{&bob2, "bob-ticket"}}) {
    ASSERT_TRUE(player->Login(ticket));
    WriteSelectCharacter(player->Link(), 0);
    player->Send();
    ASSERT_TRUE(player->AwaitMessage(kMsgWorldEntry));
  }
  harness.Advance(0.2);
  ann2.Collect();
  WriteUseObject(ann2.Link(), static_cast<uint32_t>(bob2.Last(kMsgWorldEntry)->values[1]));
  ann2.Send();
  harness.Advance(0.1);
  ann2.Collect();
  bob2.Collect();
  std::vector<const server::Item*> scrolls;
  for (const server::Item* item : Store().List(ItemPlace::Backpack(kAnn)))
    if (item->type == kTestScroll) scrolls.push_back(item);
  ASSERT_EQ(scrolls.size(), 17u);
  for (const server::Item* scroll : scrolls) Act(ann2, kTradeOfferItem, scroll->id, 1);
  ann2.inbox.clear();
  bob2.inbox.clear();
  ann2.Send();
  harness.Advance(0.1);
  ann2.Collect();
  bob2.Collect();
  int shown = 0;
  for (const ServerMessage& m : bob2.inbox) shown += m.type == kMsgTradeState && m.values[0] == 2 ? 1 : 0;
  EXPECT_EQ(shown, 16);
  EXPECT_TRUE(Told(ann2, "You cannot offer more than sixteen things."));
  EXPECT_EQ(Offers(ann2).back(), (std::vector<int64_t>{scrolls.back()->id}));
}

TEST_F(TradeTest, EscapeWalkingAwayAndALostConnectionEndTheTradeWithNothingMoved) {
  Start();
  Act(ann, kTradeEnd);
  Settle();
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeFinished}));
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeFinished}));

  Start();
  WriteMove(bob.Link(), 1);
  WriteMove(bob.Link(), 1);
  Settle();
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeFinished}));
  // Too far now: a use only says so.
  WriteUseObject(ann.Link(), Body(bob));
  Settle();
  EXPECT_EQ(ann.Last(kMsgTradeOpen), nullptr);
  EXPECT_TRUE(Told(ann, "That is too far away."));
  WriteMove(bob.Link(), 5);
  WriteMove(bob.Link(), 5);
  Settle();

  Start();
  const uint32_t gold = ItemOf(kAnn, kTestGold);
  const uint32_t dagger = ItemOf(kBob, kTestDagger);
  Act(ann, kTradeOfferItem, gold, 50);
  Act(bob, kTradeOfferItem, dagger, 1);
  Settle();
  LockBoth();
  Act(ann, kTradeAccept);
  Settle();
  // Bob's client dies in the accept phase.
  bob.Client().Link().Disconnect();
  for (int i = 0; i < 20 && States(ann).empty(); ++i) {
    harness.Advance(0.1);
    ann.Collect();
  }
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeFinished}));
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kAnn), kTestGold), 100);
  harness.Restart();
  server::ItemStore again(harness.Db());
  ASSERT_TRUE(again.LoadCharacter(kAnn));
  ASSERT_TRUE(again.LoadCharacter(kBob));
  EXPECT_EQ(again.CountOf(ItemPlace::Backpack(kAnn), kTestGold), 100);
  EXPECT_EQ(again.Find(dagger)->place.owner, kBob);
}

TEST_F(TradeTest, AnOfferedItemEatenIsWithdrawnFromThePartnersView) {
  Start();
  const uint32_t bread = ItemOf(kAnn, kTestBread);
  Act(ann, kTradeOfferItem, ItemOf(kAnn, kTestGold), 20);
  Act(ann, kTradeOfferItem, bread, 5);
  Act(bob, kTradeLockOffer);
  Settle();
  WriteUseObject(ann.Link(), bread);  // four are left of the five offered
  Settle();
  // Slot 1 leaves Bob's view, and his lock goes with the change.
  EXPECT_EQ(States(bob), (std::vector<int64_t>{server::kTradeTheirItemGone, server::kTradeReleaseYourLock}));
  const ServerMessage* gone = nullptr;
  for (const ServerMessage& m : bob.inbox)
    if (m.type == kMsgTradeState && m.values[0] == server::kTradeTheirItemGone) gone = &m;
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->values, (std::vector<int64_t>{server::kTradeTheirItemGone, 1}));
  EXPECT_TRUE(Told(ann, "What you no longer carry is no longer offered."));
  EXPECT_EQ(harness.Server().Items().Store().Find(bread)->amount, 4);
}

// Eaten in the accept phase: the phase closes at once, so the acceptances that follow find no
// phase to accept in and nothing moves (the exchange would check every offer again besides).
TEST_F(TradeTest, AnOfferEatenInTheAcceptPhaseClosesItAndNothingMoves) {
  Start();
  const uint32_t gold = ItemOf(kAnn, kTestGold);
  const uint32_t bread = ItemOf(kBob, kTestBread);
  Act(ann, kTradeOfferItem, gold, 20);  // Ann's side is exchanged first
  Act(bob, kTradeOfferItem, bread, 5);
  Settle();
  LockBoth();
  WriteUseObject(bob.Link(), bread);  // Bob eats one of the five he offered
  Act(ann, kTradeAccept);
  Act(bob, kTradeAccept);
  Settle();
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeTheirItemGone, server::kTradeReleaseYourLock,
                                               server::kTradeAcceptClosed}));
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kAnn), kTestGold), 100);
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kBob), kTestGold), 100);
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kBob), kTestBread), 4);
  harness.Restart();
  server::ItemStore again(harness.Db());
  ASSERT_TRUE(again.LoadCharacter(kAnn));
  EXPECT_EQ(again.CountOf(ItemPlace::Backpack(kAnn), kTestGold), 100);
}

// The exchange's writes cannot reach the database (another writer holds it, as when the disk
// fails mid-trade): nothing changes owner, in memory or on disk, and both are told.
TEST_F(TradeTest, AnExchangeTheDatabaseRefusesLeavesBothWithWhatTheyHad) {
  Start();
  const uint32_t gold = ItemOf(kAnn, kTestGold);
  const uint32_t dagger = ItemOf(kBob, kTestDagger);
  Act(ann, kTradeOfferItem, gold, 20);
  Act(bob, kTradeOfferItem, dagger, 1);
  Settle();
  LockBoth();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(harness.options.databasePath.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Act(ann, kTradeAccept);
  Act(bob, kTradeAccept);
  Settle();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeFinished}));
  EXPECT_TRUE(Told(bob, "The trade could not be completed."));
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kAnn), kTestGold), 100);
  EXPECT_EQ(Store().Find(dagger)->place.owner, kBob);
  harness.Restart();
  server::ItemStore again(harness.Db());
  ASSERT_TRUE(again.LoadCharacter(kAnn));
  ASSERT_TRUE(again.LoadCharacter(kBob));
  EXPECT_EQ(again.CountOf(ItemPlace::Backpack(kAnn), kTestGold), 100);
  EXPECT_EQ(again.CountOf(ItemPlace::Backpack(kBob), kTestGold), 100);
  EXPECT_EQ(again.Find(dagger)->place.owner, kBob);
}

TEST_F(TradeTest, TokensCannotBeTransferredDuringATradeAndASubCodeOfNoMeaningChangesNothing) {
  Start();
  WriteTokenTransfer(ann.Link(), "Bob", 5);
  Settle();
  EXPECT_TRUE(Told(ann, "You cannot transfer tokens when in a trade."));
  Act(bob, 5);
  Act(bob, 200);
  Settle();
  EXPECT_FALSE(bob.Closed());
  EXPECT_TRUE(States(ann).empty());
  // The trade goes on: it ends only now, for both.
  Act(bob, kTradeEnd);
  Settle();
  EXPECT_EQ(States(ann), (std::vector<int64_t>{server::kTradeFinished}));
  WriteTokenTransfer(ann.Link(), "Bob", 5);
  Settle();
  EXPECT_FALSE(Told(ann, "You cannot transfer tokens when in a trade."));
}

}  // namespace
}  // namespace server_test
