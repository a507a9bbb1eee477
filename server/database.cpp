#include "server/database.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "server/character_sheet.h"
#include "server/followers.h"
#include "server/guilds.h"
#include "server/items.h"
#include "server/log.h"
#include "server/player_options.h"
#include "server/shops.h"
#include "server/store_ledger.h"

namespace server {
namespace {

// The first schema: accounts, characters and their skills.
constexpr std::array<std::string_view, 5> kSchemaV1 = {
    "CREATE TABLE meta (key TEXT PRIMARY KEY, value BLOB NOT NULL)",
    // name: the closed account's name, or "~" and the keyed digest of an open account's ticket.
    // secret: the salted slow hash of a closed account's ticket; empty for open accounts.
    "CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, closed INTEGER NOT NULL, "
    "secret TEXT NOT NULL, tokens INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE characters (id INTEGER PRIMARY KEY, account INTEGER NOT NULL REFERENCES accounts(id) "
    "ON DELETE CASCADE, slot INTEGER NOT NULL, name TEXT NOT NULL UNIQUE COLLATE NOCASE, profession INTEGER NOT "
    "NULL, figure INTEGER NOT NULL, strength INTEGER NOT NULL, intelligence INTEGER NOT NULL, dexterity INTEGER "
    "NOT NULL, constitution INTEGER NOT NULL, map INTEGER NOT NULL, x INTEGER NOT NULL, y INTEGER NOT NULL, "
    "level INTEGER NOT NULL DEFAULT 1, experience INTEGER NOT NULL DEFAULT 0, UNIQUE (account, slot))",
    "CREATE TABLE skills (character INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE, skill INTEGER "
    "NOT NULL, level INTEGER NOT NULL, value INTEGER NOT NULL, experience INTEGER NOT NULL, PRIMARY KEY "
    "(character, skill))",
    "CREATE INDEX characters_by_account ON characters (account)",
};

struct SchemaStep {
  std::string_view name;
  std::span<const std::string_view> statements;
};

// The schema steps in order: step i brings a database from version i to i + 1, in one
// transaction with the new version number. A feature module adds its step at the end; tests find
// a step's place by its name, so steps may be added in any order.
std::vector<SchemaStep> SchemaSteps() {
  return {
      {"accounts and characters", kSchemaV1},
      {"items", ItemsSchemaStep()},
      {"character sheet", CharacterSheetSchemaStep()},
      {"player options", std::span<const std::string_view>(kPlayerOptionsSchema)},
      {"store", StoreSchemaStep()},
      {"guilds", GuildSchemaStep()},
      {"followers", FollowersSchemaStep()},
      {"shops", ShopsSchemaStep()},
  };
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) {
  if (db == nullptr) return;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
    Log(LogLevel::kError, "database: cannot prepare a statement: %s", sqlite3_errmsg(db));
    statement_ = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement::Statement(Statement&& other) noexcept : statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  if (statement_ != nullptr) sqlite3_bind_int64(statement_, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // An empty view may carry no pointer at all, which SQLite would take for NULL.
  if (statement_ != nullptr)
    sqlite3_bind_text(statement_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  return *this;
}

bool Statement::Step() {
  if (statement_ == nullptr) return false;
  int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result != SQLITE_DONE) Log(LogLevel::kError, "database: %s", sqlite3_errmsg(sqlite3_db_handle(statement_)));
  return false;
}

bool Statement::Run() {
  if (statement_ == nullptr) return false;
  int result = SQLITE_ROW;
  while (result == SQLITE_ROW) result = sqlite3_step(statement_);
  if (result != SQLITE_DONE) Log(LogLevel::kError, "database: %s", sqlite3_errmsg(sqlite3_db_handle(statement_)));
  Reset();
  return result == SQLITE_DONE;
}

void Statement::Reset() {
  if (statement_ == nullptr) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int64_t Statement::Int(int column) const {
  return statement_ != nullptr ? sqlite3_column_int64(statement_, column) : 0;
}

std::string Statement::Text(int column) const {
  if (statement_ == nullptr) return {};
  const unsigned char* text = sqlite3_column_text(statement_, column);
  int length = sqlite3_column_bytes(statement_, column);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length))
                         : std::string();
}

Database::~Database() {
  sqlite3_close(db_);
}

int Database::VersionBefore(std::string_view step) {
  const std::vector<SchemaStep> steps = SchemaSteps();
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].name == step) return static_cast<int>(i);
  return -1;
}

std::string Database::Open(const std::string& path, int upToVersion) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string error = "cannot open the database " + path + ": " + sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    return error;
  }
  // A short wait covers the account command writing while the server runs; the loop never waits long.
  sqlite3_busy_timeout(db_, 250);
  // WAL with NORMAL sync: a killed process never damages the file and loses at most the last
  // transaction; every save is one transaction.
  if (!Execute("PRAGMA journal_mode = WAL") || !Execute("PRAGMA synchronous = NORMAL") ||
      !Execute("PRAGMA foreign_keys = ON"))
    return "cannot set up the database " + path + ": " + sqlite3_errmsg(db_);
  int version = SchemaVersion();
  if (version > kSchemaVersion)
    return "the database " + path + " has schema version " + std::to_string(version) + ", newer than this server's " +
           std::to_string(kSchemaVersion);
  const int wanted = std::clamp(upToVersion, 0, kSchemaVersion);
  if (version < wanted && !Migrate(version, wanted))
    return "cannot bring the database " + path + " to schema version " + std::to_string(wanted);
  return {};
}

bool Database::Migrate(int from, int to) {
  const std::vector<SchemaStep> steps = SchemaSteps();
  if (from < 0 || static_cast<size_t>(kSchemaVersion) != steps.size()) return false;
  // Each step commits on its own, so a failed later step leaves a database at a version this
  // server still opens and migrates again.
  for (int version = from; version < to; ++version) {
    Transaction transaction(*this);
    for (std::string_view sql : steps[static_cast<size_t>(version)].statements)
      if (!Execute(sql)) return false;
    // The version is a number of our own, never outside input.
    if (!Execute("PRAGMA user_version = " + std::to_string(version + 1)) || !transaction.Commit()) return false;
    Log(LogLevel::kInfo, "database: schema brought to version %d", version + 1);
  }
  return true;
}

int Database::SchemaVersion() const {
  Statement version = Prepare("PRAGMA user_version");
  return version.Step() ? static_cast<int>(version.Int(0)) : -1;
}

int64_t Database::LastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}
int Database::Changes() const {
  return sqlite3_changes(db_);
}

bool Database::Execute(std::string_view sql) const {
  Statement statement = Prepare(sql);
  return statement.Valid() && statement.Run();
}

bool Database::Begin() {
  return Execute("BEGIN IMMEDIATE");
}
bool Database::Commit() {
  return Execute("COMMIT");
}
void Database::Rollback() {
  Execute("ROLLBACK");
}

}  // namespace server
