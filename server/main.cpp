// morvane-server: the local game server, or the closed-account manager.
#include <csignal>
#include <cstdio>
#include <string>

#include "server/account_store.h"
#include "server/database.h"
#include "server/game_server.h"
#include "server/log.h"
#include "server/options.h"
#include "server/server_clock.h"
#include "server/store_ledger.h"
#include "server/world_data.h"

namespace {

// The handler does nothing but set this flag; the loop in RunServer tests it between steps, so
// saving happens in ordinary code and not inside a signal handler.
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
  gStop = 1;
}

// Returns the exit code 1, so that a caller can print the reason and leave with one return
// statement.
int Fail(const std::string& error) {
  std::fprintf(stderr, "morvane-server: %s\n", error.c_str());
  return 1;
}

// The operator's grant: one transaction on the database, which a running server reads afresh at
// the player's next store request.
int ChangeTokens(const server::Options& options, server::Database& db) {
  server::StoreCatalogue catalogue;
  server::StoreLedger ledger(db, catalogue);
  std::optional<int64_t> account = ledger.AccountNamed(options.accountName);
  if (!account) return Fail("no closed account or character named " + options.accountName);
  // An empty result means the change was refused.
  std::optional<int32_t> balance = ledger.ChangeTokens(*account, options.tokenChange);
  if (!balance) return Fail("the balance of " + options.accountName + " would leave 0 to 2000000000");
  std::printf("%s: %d tokens\n", options.accountName.c_str(), *balance);
  return 0;
}

int RunAccountCommand(const server::Options& options, server::Database& db) {
  server::AccountStore accounts(db);
  switch (options.command) {
    case server::Command::kAccountAdd: {
      std::optional<std::string> ticket = accounts.AddClosed(options.accountName);
      if (!ticket) return Fail("cannot add the account " + options.accountName + " (plain name, not yet taken?)");
      // The only time the ticket is shown: only its salted hash is kept.
      std::printf("%s\n", ticket->c_str());
      return 0;
    }
    case server::Command::kAccountTokens:
      return ChangeTokens(options, db);
    case server::Command::kAccountRemove:
      if (!accounts.Remove(options.accountName)) return Fail("no closed account " + options.accountName);
      return 0;
    // Lists the closed accounts. kHelp and kRun do not get here, because main deals with them
    // first.
    default:
      for (const std::string& name : accounts.ListClosed()) std::printf("%s\n", name.c_str());
      return 0;
  }
}

int RunServer(const server::Options& options, server::Database& db) {
  server::WorldData data;
  std::string error = data.Load(options.gameFolder + "/Data/" + options.serverName);
  if (!error.empty()) return Fail(error);
  server::GameServer game(options, db, data);
  error = game.Listen();
  if (!error.empty()) return Fail(error);
  // Set only once the server listens: until then a signal ends the process in the default way, and
  // no step has run yet that would need saving.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Without this, writing to a connection the other side has closed would end the whole process;
  // ignored, the write just fails with an error.
  std::signal(SIGPIPE, SIG_IGN);
  server::ServerClock clock;
  while (gStop == 0) game.Step(clock.Now(), 20);
  server::Log(server::LogLevel::kInfo, "stopping: saving the players");
  game.Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  server::Options options;
  std::string error = server::ParseOptions(argc - 1, argv + 1, options);
  if (!error.empty()) return Fail(error);
  // Answered before the defaults are resolved and the database is opened, so the help shows even
  // where either would fail.
  if (options.command == server::Command::kHelp) {
    std::fputs(server::HelpText().c_str(), stdout);
    return 0;
  }
  error = server::ResolveDefaults(options);
  if (!error.empty()) return Fail(error);
  server::SetLogLevel(options.logLevel);
  // Lives until main returns, and so outlasts the account store, the ledger and the game server
  // that are built on it.
  server::Database db;
  error = db.Open(options.databasePath);
  if (!error.empty()) return Fail(error);
  // The account commands need only the database, so they skip loading the world data and
  // listening.
  if (options.command != server::Command::kRun) return RunAccountCommand(options, db);
  return RunServer(options, db);
}
