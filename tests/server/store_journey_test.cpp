// Scripted players in the store of the in-process server: the operator's tokens seen at the next
// store request, a purchase, an item use that delivers, a rename, a transfer to another player
// heard by both, refusals, a misbehaving transfer dropped alone, and the balance kept across a
// restart.
#include <gtest/gtest.h>

#include <vector>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/store.h"
#include "server_harness.h"

namespace server_test {
namespace {

constexpr int64_t kNow = 1800000000;
constexpr int kPotionType = 77;

int64_t FixedNow() {
  return kNow;
}

// Items accepted into a list instead of a backpack, within the use's transaction.
class ListGrants final : public server::ItemGrants {
public:
  struct Given {
    int64_t character;
    int type;
    int32_t amount;
  };
  std::unique_ptr<server::ItemDelivery> Begin(server::Database& db) override {
    return std::make_unique<Delivery>(db, given);
  }
  std::vector<Given> given;

private:
  class Delivery final : public server::ItemDelivery {
  public:
    Delivery(server::Database& db, std::vector<Given>& given) : transaction_(db), given_(given) {}
    bool Ok() const override { return transaction_.Ok(); }
    bool Give(int64_t character, int type, int32_t amount) override {
      pending_.push_back({character, type, amount});
      return true;
    }
    bool Commit() override {
      if (!transaction_.Commit()) return false;
      given_.insert(given_.end(), pending_.begin(), pending_.end());
      return true;
    }

  private:
    server::Transaction transaction_;
    std::vector<Given>& given_;
    std::vector<Given> pending_;
  };
};

class StoreJourneyTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ann.EnterAsNew("ann-ticket", "Ann"));
    ASSERT_TRUE(bob.EnterAsNew("bob-ticket", "Bob"));
    PrepareStore();
  }
  // The data set's types in the catalogue, the test's clock and the item list.
  void PrepareStore() {
    server::StoreModule& store = harness.Server().Store();
    store.ReplaceCatalogue(server::StoreCatalogue::Standard(
        [](std::string_view name) { return name == "healing potion" ? kPotionType : -1; }));
    store.clock = FixedNow;
    store.itemGrants = &grants;
  }
  // The operator's command line does this on the same database file.
  void Grant(const char* name, int64_t tokens) {
    server::StoreCatalogue none;
    server::StoreLedger ledger(harness.Db(), none);
    std::optional<int64_t> account = ledger.AccountNamed(name);
    ASSERT_TRUE(account);
    ASSERT_TRUE(ledger.ChangeTokens(*account, tokens));
  }
  // Sends what was written and waits for a purchase result; its values.
  std::vector<int64_t> AwaitResult(TestPlayer& who) {
    who.inbox.clear();
    who.Send();
    if (!who.AwaitMessage(kMsgPurchaseResult)) return {};
    return who.Last(kMsgPurchaseResult)->values;
  }
  std::string LastChat(const TestPlayer& who) {
    const ServerMessage* line = who.Last(kMsgChatLine);
    return line != nullptr ? line->texts[0] : "";
  }

  ServerHarness harness;
  TestPlayer ann{harness};
  TestPlayer bob{harness};
  ListGrants grants;
};

TEST_F(StoreJourneyTest, TokensBuyUseRenameAndTransferAndTheBalanceOutlivesARestart) {
  Grant("Ann", 500);
  ann.inbox.clear();
  WriteStoreRequest(ann.Link());
  ann.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgStoreOpen));
  ASSERT_NE(ann.Last(kMsgTokenBalance), nullptr);
  EXPECT_EQ(ann.Last(kMsgTokenBalance)->values, (std::vector<int64_t>{1, 500}));
  const ServerMessage* catalogue = ann.Last(kMsgStoreCatalogue);
  ASSERT_NE(catalogue, nullptr);
  EXPECT_EQ(catalogue->values[0], 1);  // the store is enabled
  EXPECT_EQ(catalogue->values[1], 1);  // the first product's id
  EXPECT_EQ(catalogue->texts[0], "Monthly Subscription");

  WriteStorePurchase(ann.Link(), 10);
  EXPECT_EQ(AwaitResult(ann), (std::vector<int64_t>{2, 480, 10, 1, 0, 0}));
  WriteStoreUse(ann.Link(), 10, 0, "");
  EXPECT_EQ(AwaitResult(ann), (std::vector<int64_t>{3, 480, 10, 0, 0, 0}));
  ASSERT_EQ(grants.given.size(), 1u);
  EXPECT_EQ(grants.given[0].type, kPotionType);
  EXPECT_EQ(grants.given[0].amount, 5);

  WriteStorePurchase(ann.Link(), server::kRenameProductId);
  EXPECT_EQ(AwaitResult(ann), (std::vector<int64_t>{2, 330, 2011, 1, 0, 0}));
  bob.Collect();
  bob.inbox.clear();
  WriteStoreUse(ann.Link(), server::kRenameProductId, 0, "Annabel");
  EXPECT_EQ(AwaitResult(ann), (std::vector<int64_t>{3, 330, 2011, 0, 0, 0}));
  ASSERT_NE(ann.Last(kMsgCharacterName), nullptr);
  EXPECT_EQ(ann.Last(kMsgCharacterName)->texts[0], "Annabel");
  ASSERT_TRUE(bob.AwaitMessage(kMsgObjectName));
  EXPECT_EQ(bob.Last(kMsgObjectName)->texts[0], "Annabel");

  bob.inbox.clear();
  ann.inbox.clear();
  WriteTokenTransfer(ann.Link(), "bob", 50);
  ann.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgTokenBalance));
  EXPECT_EQ(ann.Last(kMsgTokenBalance)->values, (std::vector<int64_t>{2, 280}));
  EXPECT_EQ(LastChat(ann), "@45You sent 50 tokens to Bob.");
  ASSERT_TRUE(bob.AwaitMessage(kMsgTokenBalance));
  EXPECT_EQ(bob.Last(kMsgTokenBalance)->values, (std::vector<int64_t>{1, 50}));
  EXPECT_EQ(LastChat(bob), "@45Annabel sent you 50 tokens.");

  harness.Restart();
  TestPlayer again(harness);
  ASSERT_TRUE(again.Login("ann-ticket"));
  EXPECT_EQ(again.Last(kMsgServerInfo)->values[0], 280);
  EXPECT_EQ(again.Last(kMsgCharacterList)->texts[0], "Annabel");
}

// With the server's own items: the potions of a use are a new item in the backpack, shown in its
// window and kept in the items' table.
TEST_F(StoreJourneyTest, AUsedItemProductArrivesInTheBackpack) {
  harness.Restart();  // the server's own item grants again, in place of the test's list
  harness.Server().Store().ReplaceCatalogue(server::StoreCatalogue::Standard(
      [](std::string_view name) { return name == "healing potion" ? kTestScroll : -1; }));
  TestPlayer cara(harness);
  ASSERT_TRUE(cara.EnterAsNew("cara-ticket", "Cara"));
  Grant("Cara", 100);
  WriteStorePurchase(cara.Link(), 10);
  ASSERT_EQ(AwaitResult(cara)[0], 2);
  WriteStoreUse(cara.Link(), 10, 0, "");
  EXPECT_EQ(AwaitResult(cara), (std::vector<int64_t>{3, 80, 10, 0, 0, 0}));
  cara.Collect();
  size_t shown = 0;
  for (const ServerMessage& message : cara.inbox)
    if (message.type == kMsgContainerItem && message.values[2] == kTestScroll) ++shown;
  EXPECT_EQ(shown, 1u);
  server::Statement row = harness.Db().Prepare("SELECT id FROM characters WHERE name = 'Cara'");
  ASSERT_TRUE(row.Step());
  EXPECT_EQ(harness.Server().Items().Store().CountOf(server::ItemPlace::Backpack(row.Int(0)), kTestScroll), 5);
}

TEST_F(StoreJourneyTest, RefusalsEndThePurchaseAndSayWhy) {
  Grant("Ann", 40);
  WriteStorePurchase(ann.Link(), 11);  // 60 tokens
  EXPECT_EQ(AwaitResult(ann), (std::vector<int64_t>{0, 40, 0}));
  ASSERT_TRUE(ann.AwaitMessage(kMsgChatLine));
  EXPECT_EQ(LastChat(ann), "@FDYou do not have enough tokens for Traveller's Cloak.");
  Grant("Ann", 300);
  WriteStorePurchase(ann.Link(), server::kRenameProductId);
  ASSERT_EQ(AwaitResult(ann)[0], 2);
  WriteStoreUse(ann.Link(), server::kRenameProductId, 0, "bob");
  EXPECT_EQ(AwaitResult(ann)[0], 0);
  ASSERT_TRUE(ann.AwaitMessage(kMsgChatLine));
  EXPECT_EQ(LastChat(ann), "@FDThat name is already taken.");
  // During a trade no tokens move.
  harness.Server().Store().inTrade = [](const server::Session&) { return true; };
  ann.inbox.clear();
  WriteTokenTransfer(ann.Link(), "Bob", 5);
  ann.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgChatLine));
  EXPECT_EQ(LastChat(ann), "@FDYou cannot transfer tokens when in a trade.");
  EXPECT_EQ(ann.Count(kMsgTokenBalance), 0u);
}

TEST_F(StoreJourneyTest, AnImpossibleTransferDropsOnlyItsSender) {
  Grant("Ann", 40);
  ann.Link().WriteType(kCmdTokenTransfer);
  ann.Link().WriteByte(7);
  ann.Link().WriteString("Bob");
  ann.Link().WriteInt(5);
  ann.Send();
  EXPECT_TRUE(ann.Closed());
  bob.inbox.clear();
  WriteStoreRequest(bob.Link());
  bob.Send();
  EXPECT_TRUE(bob.AwaitMessage(kMsgStoreOpen));
}

}  // namespace
}  // namespace server_test
