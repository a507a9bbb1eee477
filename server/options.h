#pragma once
// The command line of morvane-server: running the server, or managing the closed accounts.
#include <cstdint>
#include <string>

#include "server/log.h"

namespace server {

enum class Command { kRun, kHelp, kAccountAdd, kAccountRemove, kAccountList, kAccountTokens };

struct Options {
  Command command = Command::kRun;
  std::string gameFolder;  // --data
  std::string listenHost = "127.0.0.1";
  uint16_t port = 7777;      // 0: any free port (tests)
  std::string databasePath;  // --db; default server.db in the game folder
  std::string serverName;    // --name; default the data set folder's name
  bool openAccounts = true;  // --accounts open|closed
  bool seedZero = false;     // --seed0: the link stays unscrambled
  LogLevel logLevel = LogLevel::kInfo;
  double saveInterval = 300.0;   // --save-interval seconds between saves
  double offsetInterval = 0.0;   // --offset-interval seconds between type offset changes; 0 never
  double idleTimeout = 120.0;    // --idle-timeout seconds of silence before a client is dropped
  double startHour = 8.0;        // --start-hour: the game hour when the server starts (0 to 23)
  double maxConnections = 1000;  // --max-connections: connections held at once, logged in or not
  std::string accountName;       // account add|remove|tokens NAME
  int64_t tokenChange = 0;       // account tokens NAME +N|-N
};

// Fills options from the arguments after the program name. Returns the empty text on success,
// else a one-line error for the user.
std::string ParseOptions(int argc, const char* const* argv, Options& options);

// Fills the defaults that depend on the game folder (database path, server name). Returns the
// empty text or a one-line error (no data set found, several to choose from).
std::string ResolveDefaults(Options& options);

std::string HelpText();

}  // namespace server
