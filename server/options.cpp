/*
 * Turns the command line into an Options record, with an error text as the result and the empty
 * text for success. ParseOptions walks the arguments once: option names are looked up by
 * TakesValue and their values stored by ApplyValueOption, while plain words are gathered and, if
 * they begin with "account", read by ParseAccountCommand. ResolveDefaults comes after it, since it
 * derives the database path and the server name from the folder parsed before. Options are written
 * as they are read, so after an error the record may hold the values accepted up to then.
 */
#include "server/options.h"

#include <arpa/inet.h>

#include <charconv>
#include <filesystem>
#include <string_view>
#include <vector>

namespace server {
namespace {

// The whole text must be consumed, so "30s", " 30" and the empty text fail, while "1e3" reads as
// 1000. Both bounds are inclusive. On failure value keeps what it held, which leaves the caller's
// default in place.
bool ParseNumber(std::string_view text, double low, double high, double& value) {
  double parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

bool ParseListen(std::string_view text, Options& options) {
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string host(text.substr(0, colon));
  in_addr address{};
  // Only the dotted IPv4 form passes, so "localhost:7777" is refused. The converted address is
  // just a test; the options keep the text.
  if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
  double port = 0;
  if (!ParseNumber(text.substr(colon + 1), 0, 65535, port)) return false;
  // Host and port are stored together, after both have passed, so a bad port does not leave a new
  // host beside the old port.
  options.listenHost = host;
  options.port = static_cast<uint16_t>(port);
  return true;
}

// One "--option value" pair; returns an error text or the empty text.
std::string ApplyValueOption(std::string_view name, std::string_view value, Options& options) {
  if (name == "--data") {
    // The folder is stored as given; whether it holds a data set is looked at in ResolveDefaults.
    options.gameFolder = value;
  } else if (name == "--listen") {
    if (!ParseListen(value, options)) return "--listen wants an IPv4 address and port, as 127.0.0.1:7777";
  } else if (name == "--db") {
    options.databasePath = value;
  } else if (name == "--name") {
    options.serverName = value;
  } else if (name == "--accounts") {
    if (value != "open" && value != "closed") return "--accounts wants open or closed";
    options.openAccounts = value == "open";
  } else if (name == "--log-level") {
    if (!ParseLogLevel(value, options.logLevel)) return "--log-level wants error, warning, info or debug";
  } else if (name == "--save-interval") {
    if (!ParseNumber(value, 1, 86400, options.saveInterval)) return "--save-interval wants 1 to 86400 seconds";
  } else if (name == "--offset-interval") {
    if (!ParseNumber(value, 0, 86400, options.offsetInterval)) return "--offset-interval wants 0 to 86400 seconds";
  } else if (name == "--idle-timeout") {
    if (!ParseNumber(value, 1, 86400, options.idleTimeout)) return "--idle-timeout wants 1 to 86400 seconds";
  } else if (name == "--max-connections") {
    double count = 0;
    // ParseNumber takes fractions too, so the count is compared with its truncation: 2.5 differs
    // from 2 and is refused, 1e3 passes as 1000.
    if (!ParseNumber(value, 1, 10000, count) || count != static_cast<int>(count))
      return "--max-connections wants a whole number from 1 to 10000";
    options.maxConnections = count;
  } else if (name == "--start-hour") {
    if (!ParseNumber(value, 0, 23, options.startHour)) return "--start-hour wants an hour from 0 to 23";
  } else {
    // ParseOptions asks TakesValue first, so this is reached only for a name that is listed there
    // but has no branch here.
    return "unknown option " + std::string(name) + " (see --help)";
  }
  return {};
}

bool TakesValue(std::string_view name) {
  // Keep this list in step with the branches of ApplyValueOption: a name missing here is refused
  // as unknown before its branch is tried.
  static constexpr std::string_view kValued[] = {
      "--data",          "--listen",          "--db",           "--name",       "--accounts",       "--log-level",
      "--save-interval", "--offset-interval", "--idle-timeout", "--start-hour", "--max-connections"};
  for (std::string_view valued : kValued)
    if (name == valued) return true;
  return false;
}

// "+N" or "-N": a signed whole number of tokens, at most two thousand million either way.
bool ParseTokenChange(std::string_view text, int64_t& change) {
  // Eleven characters are the sign and ten digits, so the sum below stays under 10^10 and cannot
  // overflow 64 bits before the limit is tested.
  if (text.size() < 2 || text.size() > 11 || (text[0] != '+' && text[0] != '-')) return false;
  int64_t value = 0;
  for (char c : text.substr(1)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 2000000000) return false;
  // Written only on success: "-250" gathers 250 and stores -250, while "+2000000001" has already
  // been refused above.
  change = text[0] == '-' ? -value : value;
  return true;
}

// "account add NAME", "account remove NAME", "account list", "account tokens NAME +N|-N".
std::string ParseAccountCommand(const std::vector<std::string_view>& words, Options& options) {
  // The words here are those after "account", which the caller removed. This test also makes
  // words[0] valid for the rest of the function.
  if (words.empty()) return "account wants add, remove, list or tokens";
  if (words[0] == "tokens") {
    // The count is tested first, so words[2] exists when it is read; the parse then stores the
    // change straight into the options.
    if (words.size() != 3 || !ParseTokenChange(words[2], options.tokenChange))
      return "usage: morvane-server account tokens NAME +N|-N (NAME: a closed account or a character)";
    options.command = Command::kAccountTokens;
    options.accountName = words[1];
    return {};
  }
  if (words[0] == "list" && words.size() == 1) {
    options.command = Command::kAccountList;
    return {};
  }
  // The exact count refuses both a missing name and a name typed as two words; either falls
  // through to the usage text.
  if ((words[0] == "add" || words[0] == "remove") && words.size() == 2) {
    options.command = words[0] == "add" ? Command::kAccountAdd : Command::kAccountRemove;
    options.accountName = words[1];
    return {};
  }
  return "usage: morvane-server account add NAME | remove NAME | list | tokens NAME +N|-N";
}

}  // namespace

std::string ParseOptions(int argc, const char* const* argv, Options& options) {
  std::vector<std::string_view> words;
  // Counting starts at 0 because argv is expected without the program name.
  for (int i = 0; i < argc; ++i) {
    std::string_view argument = argv[i];
    // Help ends the parse at once, so mistakes after it are not reported; an error before it has
    // already returned. As the value of another option, as in "--name --help", it is not seen
    // here.
    if (argument == "--help" || argument == "-h") {
      options.command = Command::kHelp;
      return {};
    }
    if (argument == "--seed0") {
      options.seedZero = true;
    } else if (argument.starts_with("--")) {
      if (!TakesValue(argument)) return "unknown option " + std::string(argument) + " (see --help)";
      if (i + 1 >= argc) return std::string(argument) + " wants a value";
      // The increment steps over the value, so a value may itself start with dashes: "--name
      // --seed0" sets the name and leaves the seed option alone.
      std::string error = ApplyValueOption(argument, argv[++i], options);
      if (!error.empty()) return error;
    } else {
      // Words with a single dash land here too, which "account tokens NAME -5" needs for its last
      // word. Options may stand between the words of an account command.
      words.push_back(argument);
    }
  }
  if (!words.empty() && words[0] == "account") {
    words.erase(words.begin());
    return ParseAccountCommand(words, options);
  }
  // Without a leading "account" a plain word has no meaning, so a value whose option was forgotten
  // is reported and not ignored.
  if (!words.empty()) return "unexpected argument " + std::string(words[0]) + " (see --help)";
  return {};
}

std::string ResolveDefaults(Options& options) {
  namespace fs = std::filesystem;
  // Either one is enough for the account commands. A kHelp command without both would get this
  // error too, so help has to be handled before this call.
  if (options.gameFolder.empty() && options.databasePath.empty()) return "--data <game folder> is required";
  if (options.databasePath.empty()) options.databasePath = (fs::path(options.gameFolder) / "server.db").string();
  // The account commands stop here with just a database path; what follows concerns the data set,
  // which only running the server needs.
  if (options.command != Command::kRun) return {};
  // Reached with an empty folder when --db alone was given, which passed the first test.
  if (options.gameFolder.empty()) return "--data <game folder> is required";
  std::error_code error;
  fs::path data = fs::path(options.gameFolder) / "Data";
  // A name given by the user is checked, not searched for: its folder under Data must hold the
  // regular file File02.
  if (!options.serverName.empty()) {
    if (!fs::is_regular_file(data / options.serverName / "File02", error))
      return "no data set " + options.serverName + " in " + data.string();
    return {};
  }
  std::vector<std::string> found;
  // With the error code, a Data folder that cannot be opened gives an empty range instead of an
  // exception, and the "no data set" answer below covers that case as well. Entries without File02
  // are passed over.
  for (const auto& entry : fs::directory_iterator(data, error))
    if (fs::is_regular_file(entry.path() / "File02", error)) found.push_back(entry.path().filename().string());
  if (found.empty()) return "no data set in " + data.string() + " (run morvane-data --out " + options.gameFolder + ")";
  // Only a single candidate is taken by itself; with two or more the user must choose, as
  // directory order is unspecified.
  if (found.size() > 1) return "several data sets in " + data.string() + "; choose one with --name";
  options.serverName = found[0];
  return {};
}

std::string HelpText() {
  // The defaults quoted here repeat the initial values in Options and the database path of
  // ResolveDefaults; change them together.
  return "usage: morvane-server --data <game folder> [options]\n"
         "       morvane-server account add NAME | remove NAME | list [--data <game folder> | --db <file>]\n"
         "       morvane-server account tokens NAME +N|-N [--data <game folder> | --db <file>]\n"
         "\n"
         "  --data FOLDER          the game folder; its data set is Data/<server name>/\n"
         "  --listen HOST:PORT     IPv4 address and port to listen on (default 127.0.0.1:7777)\n"
         "  --db FILE              the SQLite database (default server.db in the game folder)\n"
         "  --name NAME            the server name and data set folder (default: the one data set)\n"
         "  --accounts open|closed open: any ticket is an account, made at first login (default);\n"
         "                         closed: only accounts made with 'account add'\n"
         "  --seed0                send the seed 0: the link stays unscrambled\n"
         "  --log-level LEVEL      error, warning, info (default) or debug\n"
         "  --save-interval SEC    seconds between saves, announced to the players (default 300)\n"
         "  --offset-interval SEC  seconds between type offset changes (default 0: never)\n"
         "  --idle-timeout SEC     a client silent this long is dropped (default 120)\n"
         "  --start-hour H         the game hour at start, 0 to 23 (default 8); an hour lasts a minute\n"
         "  --max-connections N    connections held at once, logged in or not (default 1000); a full\n"
         "                         server closes the one waiting longest to log in, or says it is full\n"
         "\n"
         "'account add NAME' prints the new account's login ticket once; only a salted hash of it is kept.\n"
         "'account tokens NAME +N' grants N store tokens (-N takes them back) to a closed account or to the\n"
         "account of the character NAME, and prints the new balance; a running server sees it at once.\n";
}

}  // namespace server
