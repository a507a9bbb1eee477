// The store's book of accounts on a database of its own: purchases against the balance, the
// maximum, requirements and bundles, timed products, the rename's name rules, item uses as one
// transaction with the backpack, token transfers, the operator's grant and its command line, and
// the schema step that brings an older database along without losing its characters.
#include "server/store_ledger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "server/account_store.h"
#include "server/character_store.h"
#include "server/database.h"
#include "server/options.h"
#include "server/store_catalogue.h"
#include "server_harness.h"

namespace server_test {
namespace {

using namespace server;

// Passed as the current time to the ledger calls that depend on it, so expiry is exact: a test
// moves time by adding seconds to this value and never waits.
constexpr int64_t kNow = 1800000000;
constexpr int kPotionType = 77;

// Items a test lets through or refuses; what was given is kept in a table of its own, written in
// the use's transaction, so a rolled-back use leaves none.
class FakeGrants final : public ItemGrants {
public:
  // The table is made outside any delivery, so rolling back a use removes rows but not the table,
  // and Count can still query it afterwards.
  explicit FakeGrants(Database& db) {
    Statement make = db.Prepare("CREATE TABLE IF NOT EXISTS given (character INTEGER, type INTEGER, amount INTEGER)");
    make.Run();
  }
  // The flag is copied when the delivery begins, so a test has to set accept before it calls
  // UseItems.
  std::unique_ptr<ItemDelivery> Begin(Database& db) override { return std::make_unique<Delivery>(db, accept); }
  bool accept = true;

private:
  // Holds the transaction for the whole use: it opens in the constructor, Give writes inside it,
  // and without Commit the written rows do not stay.
  class Delivery final : public ItemDelivery {
  public:
    Delivery(Database& db, bool accept) : db_(db), transaction_(db), accept_(accept) {}
    bool Ok() const override { return transaction_.Ok(); }
    // The row is inserted before accept_ is looked at. A refusal therefore comes after a real
    // write, and an empty table later shows that the write was rolled back, not that it was never
    // tried.
    bool Give(int64_t character, int type, int32_t amount) override {
      Statement give = db_.Prepare("INSERT INTO given VALUES (?1, ?2, ?3)");
      return give.Bind(1, character).Bind(2, type).Bind(3, amount).Run() && accept_;
    }
    bool Commit() override { return transaction_.Commit(); }

  private:
    Database& db_;
    Transaction transaction_;
    bool accept_;
  };
};

// Gives each test a new database file with two accounts, Ann's and Bob's, each with one character
// in slot 0 and no tokens. Tests call the ledger directly, with no server running.
class StoreLedgerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's final name over
    // the X characters.
    char pattern[] = "/tmp/morvane-ledger-test-XXXXXX";
    folder = mkdtemp(pattern);
    ASSERT_EQ(db.Open(folder + "/server.db"), "");
    // The lookup knows a single item name and answers -1 for the others. Potions can therefore be
    // delivered, while the cloak can be bought but not handed out, which the item use test relies
    // on.
    catalogue =
        StoreCatalogue::Standard([](std::string_view name) { return name == "healing potion" ? kPotionType : -1; });
    ledger = std::make_unique<StoreLedger>(db, catalogue);
    ann = NewAccount("ann-ticket");
    bob = NewAccount("bob-ticket");
    annRow = NewCharacter(ann, "Ann");
    bobRow = NewCharacter(bob, "Bob");
  }
  // The ledger goes before the folder its database file is in. The db member itself lives until
  // the fixture is destroyed, after this has run.
  void TearDown() override {
    ledger.reset();
    std::filesystem::remove_all(folder);
  }
  // The true lets a ticket the new database has not seen open an account; the operator's test
  // passes false to look up one that already exists.
  int64_t NewAccount(const std::string& ticket) { return AccountStore(db).Authenticate(ticket, true).account.id; }
  // Returns the character's row id, which Rename and UseItems take, and not its slot. Create only
  // gives a verdict, so the record is loaded again to learn the id.
  int64_t NewCharacter(int64_t account, const std::string& name) {
    CharacterStore characters(db);
    CharacterRecord c;
    c.account = account;
    c.name = name;
    c.attributes = {5, 5, 5, 5};
    EXPECT_EQ(characters.Create(c), CreateVerdict::kCreated);
    return characters.Load(account, 0)->id;
  }
  // Reads the first column of the first row, so it serves for a plain value as well as for
  // COUNT(*). With no row it gives -1, which cannot be mistaken for a count of zero.
  int64_t Count(const char* sql) {
    Statement count = db.Prepare(sql);
    return count.Step() ? count.Int(0) : -1;
  }

  std::string folder;
  Database db;
  StoreCatalogue catalogue;
  std::unique_ptr<StoreLedger> ledger;
  int64_t ann = 0, bob = 0, annRow = 0, bobRow = 0;
};

// With 30 tokens the cloak at 60 is refused and leaves no trace; the potions at 20 leave 10. An
// unknown product id has a verdict of its own.
TEST_F(StoreLedgerTest, APurchaseBeyondTheBalanceIsRefusedAndOneWithinItSpendsOnce) {
  ASSERT_EQ(ledger->ChangeTokens(ann, 30), 30);
  EXPECT_EQ(ledger->Purchase(ann, 11, kNow), StoreVerdict::kNotEnoughTokens);  // the cloak costs 60
  EXPECT_EQ(ledger->Balance(ann), 30);
  EXPECT_EQ(ledger->HoldingOf(ann, 11, kNow).count, 0);
  EXPECT_EQ(ledger->Purchase(ann, 10, kNow), StoreVerdict::kDone);
  EXPECT_EQ(ledger->Balance(ann), 10);
  EXPECT_EQ(ledger->HoldingOf(ann, 10, kNow).count, 1);
  EXPECT_EQ(ledger->Purchase(ann, 999, kNow), StoreVerdict::kUnknownProduct);
  EXPECT_EQ(ledger->Balance(bob), 0);
}

TEST_F(StoreLedgerTest, TheMaximumRequirementsAndBundlesAreKept) {
  // ChangeTokens returns an optional, so this checks only that the change was accepted, not what
  // the balance became.
  ASSERT_TRUE(ledger->ChangeTokens(ann, 5000));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ledger->Purchase(ann, 11, kNow), StoreVerdict::kDone);
  EXPECT_EQ(ledger->Purchase(ann, 11, kNow), StoreVerdict::kAtMaximum);
  // The bundle holds a cloak too, and the cloaks are at their maximum.
  EXPECT_EQ(ledger->Purchase(ann, 20, kNow), StoreVerdict::kAtMaximum);
  // Product 21 needs product 2: the same purchase is refused here and goes through once product 2
  // is held.
  EXPECT_EQ(ledger->Purchase(ann, 21, kNow), StoreVerdict::kMissingRequirement);
  EXPECT_EQ(ledger->Purchase(ann, 2, kNow), StoreVerdict::kDone);
  EXPECT_EQ(ledger->Purchase(ann, 21, kNow), StoreVerdict::kDone);
  // Only the successful purchases count: three cloaks at 60, product 2 at 300 and product 21 at 15
  // leave 4505.
  EXPECT_EQ(ledger->Balance(ann), 5000 - 3 * 60 - 300 - 15);

  // The bundle costs exactly these 70 tokens, where its two parts cost 20 and 60 on their own. It
  // is recorded as held itself, next to each part.
  ASSERT_TRUE(ledger->ChangeTokens(bob, 70));
  EXPECT_EQ(ledger->Purchase(bob, 20, kNow), StoreVerdict::kDone);
  EXPECT_EQ(ledger->HoldingOf(bob, 20, kNow).count, 1);
  EXPECT_EQ(ledger->HoldingOf(bob, 10, kNow).count, 1);
  EXPECT_EQ(ledger->HoldingOf(bob, 11, kNow).count, 1);
  EXPECT_EQ(ledger->Balance(bob), 0);
}

TEST_F(StoreLedgerTest, ATimedProductIsExtendedAndRunsOut) {
  ASSERT_TRUE(ledger->ChangeTokens(ann, 200));
  const int32_t month = 30 * 86400;
  ASSERT_EQ(ledger->Purchase(ann, 1, kNow), StoreVerdict::kDone);
  ASSERT_EQ(ledger->Purchase(ann, 1, kNow + 10), StoreVerdict::kDone);
  const Holding held = ledger->HoldingOf(ann, 1, kNow + 10);
  EXPECT_EQ(held.count, 1);
  // The second month is added to the first one's end, not to the time of purchase, so buying 10
  // seconds in loses nothing: 5184000 seconds from kNow, of which 5183990 are left.
  EXPECT_EQ(held.expires, kNow + 2 * month);
  EXPECT_EQ(held.SecondsLeft(kNow + 10), 2 * month - 10);
  // The end is exclusive: in the very second of expiry the product no longer counts as held.
  // Holdings still lists it, with no time left.
  EXPECT_EQ(ledger->HoldingOf(ann, 1, kNow + 2 * month).count, 0);
  EXPECT_EQ(ledger->Holdings(ann, kNow + 2 * month).at(1).SecondsLeft(kNow + 2 * month), 0);
  EXPECT_EQ(ledger->SetRecurring(ann, 1, true, kNow), StoreVerdict::kDone);
  EXPECT_EQ(ledger->HoldingOf(ann, 1, kNow).recurring, 1);
  // Ann does not hold product 2 either, so this verdict shows that the product's kind is checked
  // before the holding.
  EXPECT_EQ(ledger->SetRecurring(ann, 2, true, kNow), StoreVerdict::kNotRecurring);
  EXPECT_EQ(ledger->SetRecurring(bob, 1, true, kNow), StoreVerdict::kNotHeld);
}

TEST_F(StoreLedgerTest, ARecurringProductThatRanOutIsRenewedWhileTheBalanceLasts) {
  const int32_t month = 30 * 86400;
  ASSERT_TRUE(ledger->ChangeTokens(ann, 250));
  ASSERT_EQ(ledger->Purchase(ann, 1, kNow), StoreVerdict::kDone);
  EXPECT_TRUE(ledger->RenewRecurring(ann, kNow + month).empty());  // not recurring
  ASSERT_EQ(ledger->SetRecurring(ann, 1, true, kNow), StoreVerdict::kDone);
  EXPECT_TRUE(ledger->RenewRecurring(ann, kNow + 10).empty());  // still running
  // The month costs 100, so 250 tokens pay for the first purchase and this renewal and leave 50.
  // The result lists the ids of the products renewed.
  EXPECT_EQ(ledger->RenewRecurring(ann, kNow + month), std::vector<int32_t>{1});
  EXPECT_EQ(ledger->Balance(ann), 50);
  EXPECT_EQ(ledger->HoldingOf(ann, 1, kNow + month).expires, kNow + 2 * month);
  // The next month finds too few tokens: the product runs out and stays recurring.
  EXPECT_TRUE(ledger->RenewRecurring(ann, kNow + 2 * month).empty());
  EXPECT_EQ(ledger->HoldingOf(ann, 1, kNow + 2 * month).count, 0);
  EXPECT_EQ(ledger->Balance(ann), 50);
  // Recurring can be switched off after the product has run out, but switching it on needs a
  // running one.
  EXPECT_EQ(ledger->SetRecurring(ann, 1, false, kNow + 2 * month), StoreVerdict::kDone);
  EXPECT_EQ(ledger->SetRecurring(ann, 1, true, kNow + 2 * month), StoreVerdict::kNotHeld);
}

TEST_F(StoreLedgerTest, ARenameKeepsTheCreationRulesAndASecondToATakenNameIsRefused) {
  // Exactly two renames at 150 each.
  ASSERT_TRUE(ledger->ChangeTokens(ann, 300));
  EXPECT_EQ(ledger->Rename(ann, annRow, "Annabel", kNow), StoreVerdict::kNotHeld);
  ASSERT_EQ(ledger->Purchase(ann, kRenameProductId, kNow), StoreVerdict::kDone);
  ASSERT_EQ(ledger->Purchase(ann, kRenameProductId, kNow), StoreVerdict::kDone);
  EXPECT_EQ(ledger->Rename(ann, annRow, "x", kNow), StoreVerdict::kNameInvalid);
  EXPECT_EQ(ledger->Rename(ann, annRow, "Ann'; DROP TABLE characters", kNow), StoreVerdict::kNameInvalid);
  EXPECT_EQ(ledger->Rename(ann, annRow, "Annabel", kNow), StoreVerdict::kDone);
  EXPECT_EQ(CharacterStore(db).Load(ann, 0)->name, "Annabel");
  // Bob's name, in any letter case, is taken; the refused rename costs nothing.
  EXPECT_EQ(ledger->Rename(ann, annRow, "BOB", kNow), StoreVerdict::kNameTaken);
  // One of the two renames is left: the successful one used the other, and neither the invalid
  // names nor the taken one cost anything.
  EXPECT_EQ(ledger->HoldingOf(ann, kRenameProductId, kNow).count, 1);
  EXPECT_EQ(CharacterStore(db).Load(ann, 0)->name, "Annabel");
  // A rename names the account's own character only.
  EXPECT_EQ(ledger->Rename(ann, bobRow, "Robert", kNow), StoreVerdict::kFailed);
  EXPECT_EQ(CharacterStore(db).Load(bob, 0)->name, "Bob");
  EXPECT_EQ(ledger->HoldingOf(ann, kRenameProductId, kNow).count, 1);
}

TEST_F(StoreLedgerTest, AnItemUseAndItsDeliveryAreOneTransaction) {
  FakeGrants grants(db);
  NoItemGrants none;
  // Exactly enough for two potion products at 20 and the cloak at 60.
  ASSERT_TRUE(ledger->ChangeTokens(ann, 100));
  EXPECT_EQ(ledger->UseItems(ann, annRow, 10, grants, kNow), StoreVerdict::kNotHeld);
  ASSERT_EQ(ledger->Purchase(ann, 10, kNow), StoreVerdict::kDone);
  ASSERT_EQ(ledger->Purchase(ann, 10, kNow), StoreVerdict::kDone);
  grants.accept = false;
  EXPECT_EQ(ledger->UseItems(ann, annRow, 10, grants, kNow), StoreVerdict::kNoDelivery);
  EXPECT_EQ(ledger->UseItems(ann, annRow, 10, none, kNow), StoreVerdict::kNoDelivery);
  // Both refusals, from the test's grants and from NoItemGrants, leave the two products held and
  // no row given.
  EXPECT_EQ(ledger->HoldingOf(ann, 10, kNow).count, 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM given"), 0);
  grants.accept = true;
  EXPECT_EQ(ledger->UseItems(ann, annRow, 10, grants, kNow), StoreVerdict::kDone);
  EXPECT_EQ(ledger->HoldingOf(ann, 10, kNow).count, 1);
  EXPECT_EQ(Count("SELECT amount FROM given WHERE type = 77"), 5);
  // The cloak's type is not in this data set: it cannot be delivered, and stays held.
  ASSERT_EQ(ledger->Purchase(ann, 11, kNow), StoreVerdict::kDone);
  EXPECT_EQ(ledger->UseItems(ann, annRow, 11, grants, kNow), StoreVerdict::kNoDelivery);
  EXPECT_EQ(ledger->HoldingOf(ann, 11, kNow).count, 1);
  // Product 2 was not bought here, yet the answer is not kNotHeld: whether a product can be used
  // at all is decided first.
  EXPECT_EQ(ledger->UseItems(ann, annRow, 2, grants, kNow), StoreVerdict::kNotUsable);
}

TEST_F(StoreLedgerTest, TokensGoToTheNamedCharactersAccountOnlyWithinTheBalance) {
  ASSERT_TRUE(ledger->ChangeTokens(ann, 100));
  EXPECT_EQ(ledger->Transfer(ann, "Nobody", 10).verdict, StoreVerdict::kUnknownRecipient);
  // The recipient is looked up in any letter case, so the lower-case name still finds the sender's
  // own account.
  EXPECT_EQ(ledger->Transfer(ann, "ann", 10).verdict, StoreVerdict::kOwnAccount);
  EXPECT_EQ(ledger->Transfer(ann, "Bob", 101).verdict, StoreVerdict::kNotEnoughTokens);
  const TransferResult sent = ledger->Transfer(ann, "bob", 40);
  EXPECT_EQ(sent.verdict, StoreVerdict::kDone);
  // The name comes back as the character spells it, not as the sender typed it.
  EXPECT_EQ(sent.recipientName, "Bob");
  EXPECT_EQ(sent.recipientAccount, bob);
  EXPECT_EQ(sent.senderBalance, 60);
  EXPECT_EQ(sent.recipientBalance, 40);
  // A recipient who cannot hold more keeps the sender's tokens where they were.
  ASSERT_TRUE(ledger->ChangeTokens(bob, StoreLedger::kMaxBalance - 40));
  EXPECT_EQ(ledger->Transfer(ann, "Bob", 1).verdict, StoreVerdict::kRecipientFull);
  EXPECT_EQ(ledger->Balance(ann), 60);
  EXPECT_EQ(ledger->Balance(bob), StoreLedger::kMaxBalance);
}

TEST_F(StoreLedgerTest, TheOperatorsGrantStaysWithinTheBoundsAndFindsAccountsByName) {
  std::optional<std::string> ticket = AccountStore(db).AddClosed("carol");
  ASSERT_TRUE(ticket);
  // Carol has no character, so the account's own name is what matches. Ann is found through her
  // character's name, in either letter case.
  EXPECT_EQ(ledger->AccountNamed("carol"), AccountStore(db).Authenticate(*ticket, false).account.id);
  EXPECT_EQ(ledger->AccountNamed("Ann"), ann);
  EXPECT_EQ(ledger->AccountNamed("ann"), ann);
  EXPECT_FALSE(ledger->AccountNamed("nobody"));
  EXPECT_EQ(ledger->ChangeTokens(ann, 500), 500);
  EXPECT_EQ(ledger->ChangeTokens(ann, -200), 300);
  // Each refused change would break a bound: 300 - 301 falls below zero, and 300 plus the maximum
  // exceeds it. The last one names an account that does not exist.
  EXPECT_FALSE(ledger->ChangeTokens(ann, -301));
  EXPECT_FALSE(ledger->ChangeTokens(ann, StoreLedger::kMaxBalance));
  EXPECT_FALSE(ledger->ChangeTokens(123456, 5));
  EXPECT_EQ(ledger->Balance(ann), 300);
}

TEST(StoreOptionsTest, TheTokensCommandTakesANameAndASignedChange) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    int64_t change;
  };
  // The sign is required, so a bare 500 is an error, as are trailing letters, a number out of
  // range and a missing change. The arguments start at the command, without a program name.
  const Case kCases[] = {
      {{"account", "tokens", "Ann", "+500"}, true, 500},        {{"account", "tokens", "Ann", "-20"}, true, -20},
      {{"account", "tokens", "Ann", "500"}, false, 0},          {{"account", "tokens", "Ann", "+5x"}, false, 0},
      {{"account", "tokens", "Ann", "+99999999999"}, false, 0}, {{"account", "tokens", "Ann"}, false, 0},
  };
  for (const Case& c : kCases) {
    // New options for each case, so a value parsed earlier cannot make a later case pass.
    Options options;
    const std::string error = ParseOptions(static_cast<int>(c.args.size()), c.args.data(), options);
    EXPECT_EQ(error.empty(), c.ok) << c.args.back();
    if (!c.ok) continue;
    EXPECT_EQ(options.command, Command::kAccountTokens);
    EXPECT_EQ(options.accountName, "Ann");
    EXPECT_EQ(options.tokenChange, c.change);
  }
}

// A database from before the store (the version right before its step, a character in it) opens
// at the store's schema with the character kept.
TEST_F(StoreLedgerTest, AnOlderDatabaseIsBroughtToTheStoresSchemaWithItsCharacters) {
  // Declared before the database that opens its file, so that database is closed before the folder
  // is removed.
  const OlderDatabase older("store");
  ASSERT_EQ(older.Error(), "");
  Database again;
  // Opened without a version, which brings the file up to the current schema.
  ASSERT_EQ(again.Open(older.Path()), "");
  EXPECT_EQ(again.SchemaVersion(), Database::kSchemaVersion);
  EXPECT_EQ(CharacterStore(again).Load(1, 0)->name, "Elder");
  StoreLedger reopened(again, catalogue);
  // A grant and a purchase on the migrated file show that the store's tables can be written,
  // beyond the version number being right.
  ASSERT_TRUE(reopened.ChangeTokens(1, 20));
  EXPECT_EQ(reopened.Purchase(1, 10, kNow), StoreVerdict::kDone);
}

}  // namespace
}  // namespace server_test
