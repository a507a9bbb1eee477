// The database: schema versions, the accounts' tickets (never stored in the clear), and the
// characters' rules and persistence.
#include <gtest/gtest.h>

#include <filesystem>

#include "server/account_store.h"
#include "server/character_rules.h"
#include "server/character_store.h"
#include "server/database.h"

namespace server_test {
namespace {

using namespace server;

// Runs the account and character stores against a real SQLite file. The fixture is built anew for
// each test, so a test starts with an empty database in its own temporary folder, and the stores
// it creates share the fixture's open connection. Where a test must see what reached the disk, it
// opens a second Database on the same path or reads the raw files. The character rules need no
// database and are checked without the fixture.
class StoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/morvane-store-test-XXXXXX";
    // mkdtemp writes the folder's final name over the X's, so the pattern has to be a writable
    // array.
    folder = mkdtemp(pattern);
    path = folder + "/server.db";
    ASSERT_EQ(db.Open(path), "");
  }
  // The db member is still open here, as members are destroyed after TearDown; POSIX lets open
  // files be unlinked.
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Every byte of the database files, to look for a secret in them.
  std::string FileBytes() {
    std::string all;
    // The whole folder is read, not just server.db: in WAL mode a fresh write may still be only in
    // the log file beside it.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::FILE* file = std::fopen(entry.path().c_str(), "rb");
      for (int c; file != nullptr && (c = std::fgetc(file)) != EOF;) all.push_back(static_cast<char>(c));
      if (file != nullptr) std::fclose(file);
    }
    return all;
  }

  std::string folder, path;
  Database db;
};

TEST_F(StoreTest, TheSchemaVersionIsSetAndANewerDatabaseIsRefused) {
  EXPECT_EQ(db.SchemaVersion(), Database::kSchemaVersion);
  // Written through the first connection, so the second Open below meets a version above its own.
  Statement raise = db.Prepare("PRAGMA user_version = 99");
  ASSERT_TRUE(raise.Run());
  Database again;
  EXPECT_NE(again.Open(path).find("newer"), std::string::npos);
  Statement mode = db.Prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.Step());
  EXPECT_EQ(mode.Text(0), "wal");
}

TEST_F(StoreTest, ClosedAccountsAcceptOnlyTheirTicketAndKeepOnlyItsHash) {
  AccountStore accounts(db);
  std::optional<std::string> ticket = accounts.AddClosed("alice");
  ASSERT_TRUE(ticket);
  EXPECT_FALSE(accounts.AddClosed("alice"));
  EXPECT_FALSE(accounts.AddClosed("bad name"));
  EXPECT_EQ(accounts.ListClosed(), std::vector<std::string>{"alice"});

  EXPECT_EQ(accounts.Authenticate(*ticket, false).verdict, LoginVerdict::kAccepted);
  EXPECT_EQ(accounts.Authenticate("alice:wrong", false).verdict, LoginVerdict::kRefused);
  // Allowing open accounts must not let a wrong secret in under a closed account's name.
  EXPECT_EQ(accounts.Authenticate("alice:wrong", true).verdict, LoginVerdict::kRefused);
  EXPECT_EQ(accounts.Authenticate("bob:x", false).verdict, LoginVerdict::kUnknown);
  // Only the part after the colon is searched for, since the account's name may be stored as it
  // is.
  std::string secret = ticket->substr(ticket->find(':') + 1);
  EXPECT_EQ(FileBytes().find(secret), std::string::npos);

  EXPECT_TRUE(accounts.Remove("alice"));
  EXPECT_FALSE(accounts.Remove("alice"));
  EXPECT_EQ(accounts.Authenticate(*ticket, false).verdict, LoginVerdict::kUnknown);
}

TEST_F(StoreTest, OpenAccountsAreMadeAtFirstLoginAndFoundAgainWithoutStoringTheTicket) {
  AccountStore accounts(db);
  LoginResult first = accounts.Authenticate("demo-ticket-1234", true);
  ASSERT_EQ(first.verdict, LoginVerdict::kAccepted);
  EXPECT_EQ(accounts.Authenticate("demo-ticket-1234", true).account.id, first.account.id);
  EXPECT_NE(accounts.Authenticate("other-ticket", true).account.id, first.account.id);
  EXPECT_EQ(accounts.Authenticate("", true).verdict, LoginVerdict::kUnknown);
  EXPECT_EQ(accounts.Authenticate(std::string(500, 'x'), true).verdict, LoginVerdict::kUnknown);
  EXPECT_EQ(FileBytes().find("demo-ticket-1234"), std::string::npos);
}

TEST(CharacterRulesTest, NamesAndAttributes) {
  struct Case {
    const char* name;
    bool valid;
  };
  for (const Case& c :
       {Case{"Ann", true}, Case{"Sir Lancel0t", true}, Case{"A", false}, Case{"1Ann", false}, Case{"Ann ", false},
        Case{"An  n", false}, Case{"Ann!", false}, Case{"Ab@", false}, Case{"Abcdefghijklmnopq", false}})
    EXPECT_EQ(IsCharacterName(c.name), c.valid) << c.name;
  EXPECT_TRUE(AreStartingAttributes({10, 5, 5, 5}));
  EXPECT_TRUE(AreStartingAttributes({6, 6, 6, 7}));
  EXPECT_FALSE(AreStartingAttributes({11, 5, 5, 5}));
  // The sum is 25, as in the accepted sets, so it is the 4 that fails; the set before it fails
  // with a sum of 26.
  EXPECT_FALSE(AreStartingAttributes({4, 6, 10, 5}));
  EXPECT_EQ(FigureType(0), 1024);
  EXPECT_EQ(FigureType(15), 1039);
  EXPECT_EQ(FigureType(16), 0);
}

TEST_F(StoreTest, CharactersKeepTheirSlotsUniqueNamesAndSavedPlaces) {
  AccountStore accounts(db);
  int64_t account = accounts.Authenticate("t1", true).account.id;
  int64_t other = accounts.Authenticate("t2", true).account.id;
  CharacterStore characters(db);
  CharacterRecord ann{
      .account = account, .slot = 1, .name = "Ann", .attributes = {10, 5, 5, 5}, .x = 5, .y = 6, .skills = {}};
  ann.skills = {{3, 10, 2, 500}};
  ASSERT_EQ(characters.Create(ann), CreateVerdict::kCreated);
  CharacterRecord copy = ann;
  copy.account = other;
  copy.slot = 0;
  // Account and slot are both free, so only the name can clash, which shows that case is ignored.
  copy.name = "aNN";
  EXPECT_EQ(characters.Create(copy), CreateVerdict::kNameTaken);
  // Now the name is free and only Ann's slot clashes.
  copy.name = "Bea";
  copy.account = account;
  copy.slot = 1;
  EXPECT_EQ(characters.Create(copy), CreateVerdict::kSlotTaken);

  ann.x = 70;
  ann.skills[0].experience = 900;
  const CharacterRecord* saving = &ann;
  ASSERT_TRUE(characters.Save({&saving, 1}));
  // A second connection proves the save reached the file and wasn't just remembered by the first
  // store.
  Database reopened;
  ASSERT_EQ(reopened.Open(path), "");
  CharacterStore again(reopened);
  auto slots = again.List(account);
  ASSERT_TRUE(slots[1]);
  EXPECT_FALSE(slots[0]);
  std::optional<CharacterRecord> loaded = again.Load(account, 1);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->x, 70);
  // Must stop the test on failure, or the next line would index an empty list.
  ASSERT_EQ(loaded->skills.size(), 1u);
  EXPECT_EQ(loaded->skills[0].experience, 900);

  EXPECT_TRUE(again.Delete(account, 1));
  EXPECT_FALSE(again.Load(account, 1));
}

}  // namespace
}  // namespace server_test
