#pragma once
// Accounts. A closed account is made by the operator ("account add"): its login ticket is
// "NAME:SECRET" and only a salted slow hash of the ticket is kept. With open accounts any other
// ticket is an account of its own, made at its first login and found again by a keyed digest of
// the ticket; the ticket itself is never stored or logged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/database.h"

namespace server {

struct Account {
  int64_t id = 0;
  std::string name;  // a closed account's name; "~" and a digest for an open one
  bool closed = false;
  int32_t tokens = 0;
};

// kStoreFailed: the ticket would make a new open account, but the database could not keep it.
enum class LoginVerdict { kAccepted, kUnknown, kRefused, kStoreFailed };

struct LoginResult {
  LoginVerdict verdict = LoginVerdict::kUnknown;
  Account account;
};

// A login ticket looked up in the database: decided at once, or a closed account whose stored
// hash is still to be checked against the ticket (the slow part, which the server runs off its
// loop). An unknown name with closed accounts is checked too, against kNoAccountHash, and stays
// unknown.
struct LoginLookup {
  LoginResult result;
  std::string hash;  // when set: result.account is accepted only if TicketMatches(hash, ticket)
};

class AccountStore {
public:
  static constexpr size_t kMaxNameLength = 32;
  static constexpr size_t kMaxTicketLength = 160;

  explicit AccountStore(Database& db);

  // Plain names: letters, digits, '-' and '_', 1 to 32 characters.
  static bool IsAccountName(std::string_view name);

  // Makes a closed account with a fresh random ticket and returns the ticket (shown to the
  // operator once), or nothing when the name is not plain or already taken.
  std::optional<std::string> AddClosed(std::string_view name);
  // The same with a ticket secret given by the caller (tests, scripted set-ups).
  bool AddClosed(std::string_view name, std::string_view secret);
  bool Remove(std::string_view name);
  std::vector<std::string> ListClosed();

  // Checks a login ticket. A ticket "NAME:SECRET" of a closed account is accepted when it matches
  // the hash; with open accounts every other ticket is accepted (and made on first use).
  LoginResult Authenticate(std::string_view ticket, bool openAccounts);
  // The same in two halves: the quick look-up (database, on the caller's thread) and the slow
  // hash check, which touches nothing but its arguments and so may run on any thread.
  LoginLookup Look(std::string_view ticket, bool openAccounts);
  static bool TicketMatches(const std::string& hash, std::string_view ticket);
  // The hash a refused closed-account login is checked against when there is no account (or no
  // usable hash): the check costs what a real one costs and never matches, so the time of a
  // refusal does not tell whether the name exists.
  static constexpr const char* kNoAccountHash = "-";

private:
  std::string OpenAccountKey(std::string_view ticket);
  std::optional<Account> Find(std::string_view name, std::string* secret = nullptr);
  std::optional<Account> CreateOpen(const std::string& key);
  bool LoadPepper();

  Database& db_;
  std::string pepper_;  // random key of the open accounts' digests, made once per database
  Statement find_, insert_, remove_, list_;
};

}  // namespace server
