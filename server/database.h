#pragma once
// The server's SQLite database: one connection, prepared statements only (every value is bound,
// never pasted into SQL text), WAL journal, a schema version kept in PRAGMA user_version and
// migrated at open.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class Statement {
public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Valid() const { return statement_ != nullptr; }
  // Parameters count from 1, as in SQL's "?1".
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, std::string_view text);
  // One step: true when a row is ready to read. Errors are logged and end the rows.
  bool Step();
  // Steps to the end and resets for the next use; true when the statement completed.
  bool Run();
  // Clears the bindings and rewinds; called by Run and before each reuse.
  void Reset();
  int64_t Int(int column) const;
  std::string Text(int column) const;

private:
  sqlite3_stmt* statement_ = nullptr;
};

class Database {
public:
  // The number of schema steps (database.cpp lists them).
  static constexpr int kSchemaVersion = 8;

  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens or creates the file, switches to WAL and brings the schema to kSchemaVersion. Returns
  // the empty text or a one-line error (unreadable file, a schema newer than this server).
  // upToVersion stops the migration early, for tests that make a database of an older version.
  std::string Open(const std::string& path, int upToVersion = kSchemaVersion);
  // The schema version a database has right before the step of that name (-1: no such step).
  static int VersionBefore(std::string_view step);
  bool IsOpen() const { return db_ != nullptr; }
  sqlite3* Handle() const { return db_; }
  Statement Prepare(std::string_view sql) const { return Statement(db_, sql); }
  int64_t LastInsertId() const;
  // Rows changed by the last completed statement.
  int Changes() const;
  int SchemaVersion() const;

  bool Begin();
  bool Commit();
  void Rollback();

private:
  bool Execute(std::string_view sql) const;
  bool Migrate(int from, int to);

  sqlite3* db_ = nullptr;
};

// Runs a group of writes as one transaction: committed by Commit, rolled back when it goes out of
// scope uncommitted.
class Transaction {
public:
  explicit Transaction(Database& db) : db_(db), open_(db.Begin()) {}
  ~Transaction() {
    if (open_) db_.Rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool Ok() const { return open_; }
  bool Commit() {
    if (!open_) return false;
    open_ = false;
    return db_.Commit();
  }

private:
  Database& db_;
  bool open_;
};

}  // namespace server
