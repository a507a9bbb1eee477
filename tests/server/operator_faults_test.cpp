// What the server says when the operator is unlucky or a stranger probes: closed-account names do
// not leak through the time a refusal takes, and a database that cannot write (a full disk) is
// reported as what it is, to the player and in the log.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/account_store.h"
#include "server/database.h"
#include "server/log.h"
#include "server_harness.h"

namespace server_test {
namespace {

std::vector<std::string> gLines;
void KeepLine(server::LogLevel level, const char* line) {
  gLines.push_back(std::string(level == server::LogLevel::kError ? "E " : "- ") + line);
}

bool Logged(const std::string& part) {
  return std::any_of(gLines.begin(), gLines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Every commit becomes a rollback, as when the disk is full: what a write needs cannot be kept.
int RefuseCommit(void*) {
  return 1;
}

class OperatorFaultsTest : public ::testing::Test {
protected:
  void SetUp() override {
    gLines.clear();
    server::SetLogSink(KeepLine);
  }
  void TearDown() override { server::SetLogSink(nullptr); }
};

double SecondsToRefusal(ServerHarness& harness, const std::string& ticket) {
  TestPlayer player(harness);
  const auto started = std::chrono::steady_clock::now();
  player.Login(ticket);
  EXPECT_TRUE(player.AwaitMessage(kMsgAccountUnknown)) << ticket;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// A wrong secret for an existing closed account and any ticket of an unknown name cost the same
// slow check, so the time of the refusal says nothing of which names exist.
TEST_F(OperatorFaultsTest, ClosedAccountRefusalsTakeTheSameTimeForKnownAndUnknownNames) {
  ServerHarness harness(false);
  server::AccountStore accounts(harness.Db());
  ASSERT_TRUE(accounts.AddClosed("dora", "her-secret"));
  double known = 1e9, unknown = 1e9;
  for (int round = 0; round < 2; ++round) {
    known = std::min(known, SecondsToRefusal(harness, "dora:not-her-secret"));
    unknown = std::min(unknown, SecondsToRefusal(harness, "nobody:any-secret"));
  }
  EXPECT_LT(std::max(known, unknown) / std::min(known, unknown), 2.0) << known << " s and " << unknown << " s";
}

// A new open account whose row cannot be written is not an unknown account: the player is told
// the server cannot keep it now.
TEST_F(OperatorFaultsTest, ANewAccountThatCannotBeStoredIsNotCalledUnknown) {
  ServerHarness harness;
  sqlite3_commit_hook(harness.Db().Handle(), RefuseCommit, nullptr);
  TestPlayer player(harness);
  player.Login("fresh-ticket");
  ASSERT_TRUE(player.AwaitMessage(kMsgFatalNotice));
  EXPECT_EQ(player.Count(kMsgAccountUnknown), 0u);
  EXPECT_NE(player.Last(kMsgFatalNotice)->texts[0].find("account"), std::string::npos);
  EXPECT_TRUE(Logged("E session"));
  sqlite3_commit_hook(harness.Db().Handle(), nullptr, nullptr);
}

// A character whose last walk cannot be saved when its player leaves is an error in the log.
TEST_F(OperatorFaultsTest, AFailedSaveOnLeavingIsLogged) {
  ServerHarness harness;
  {
    TestPlayer player(harness);
    ASSERT_TRUE(player.EnterAsNew("walker", "Walker"));
    WriteMove(player.Link(), 5);
    player.Send();
    harness.Advance(0.2);
    sqlite3_commit_hook(harness.Db().Handle(), RefuseCommit, nullptr);
    player.Link().Disconnect();
    for (int step = 0; step < 20 && harness.Server().PlayersInWorld() > 0; ++step) harness.Step(20);
  }
  sqlite3_commit_hook(harness.Db().Handle(), nullptr, nullptr);
  EXPECT_EQ(harness.Server().PlayersInWorld(), 0u);
  EXPECT_TRUE(Logged("E session")) << (gLines.empty() ? "" : gLines.back());
  EXPECT_TRUE(Logged("Walker")) << (gLines.empty() ? "" : gLines.back());
}

// Opening a new file commits its header already; only the schema's own commit is to fail.
bool gSchemaWritten = false;
int SeeSchema(void*, int action, const char*, const char*, const char*, const char*) {
  if (action == SQLITE_CREATE_TABLE) gSchemaWritten = true;
  return SQLITE_OK;
}
int RefuseSchemaCommit(void*) {
  return gSchemaWritten ? 1 : 0;
}
int RefuseSchemaCommitsOf(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_set_authorizer(db, SeeSchema, nullptr);
  sqlite3_commit_hook(db, RefuseSchemaCommit, nullptr);
  return SQLITE_OK;
}

// The schema of a new database is reported as made only once its transaction is kept.
TEST_F(OperatorFaultsTest, TheSchemaIsReportedMadeOnlyAfterItsCommit) {
  char pattern[] = "/tmp/morvane-schema-test-XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern);
  using EntryPoint = void (*)();
  gSchemaWritten = false;
  sqlite3_auto_extension(reinterpret_cast<EntryPoint>(RefuseSchemaCommitsOf));
  std::string error;
  {
    server::Database db;
    error = db.Open((folder / "server.db").string());
  }
  sqlite3_cancel_auto_extension(reinterpret_cast<EntryPoint>(RefuseSchemaCommitsOf));
  std::filesystem::remove_all(folder);
  EXPECT_FALSE(error.empty()) << ::testing::PrintToString(gLines);
  EXPECT_FALSE(Logged("schema created")) << error;
  EXPECT_TRUE(Logged("E database")) << ::testing::PrintToString(gLines);
}

}  // namespace
}  // namespace server_test
