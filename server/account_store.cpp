/*
 * Turns a login ticket into an account row through four statements prepared once and reused, so
 * each is reset before it is bound or stepped again. A login has two halves: Look reads the
 * database and either settles the verdict or hands back a hash, and TicketMatches then does the
 * slow check without touching the store. Closed accounts are found by name, open ones by a digest
 * keyed with pepper_, which the constructor loads.
 */
#include "server/account_store.h"

#include <sodium.h>

#include <array>

#include "server/log.h"

namespace server {
namespace {

std::string Hex(const unsigned char* bytes, size_t length) {
  std::string text(length * 2, '\0');
  // The limit is one more than size() because sodium_bin2hex also writes a closing zero, which
  // lands on the string's own terminator: 20 bytes give 40 characters and a limit of 41.
  sodium_bin2hex(text.data(), text.size() + 1, bytes, length);
  return text;
}

bool SodiumReady() {
  // sodium_init gives 1 when the library is already running, so only a negative value is a
  // failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Each call draws a new salt, so one ticket hashed twice gives two different strings: the result
// can be verified but not searched for. Empty means the hashing failed.
std::string HashTicket(std::string_view ticket) {
  std::array<char, crypto_pwhash_STRBYTES> hash{};
  if (crypto_pwhash_str(hash.data(), ticket.data(), ticket.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return hash.data();
}

}  // namespace

AccountStore::AccountStore(Database& db)
    : db_(db),
      find_(db.Prepare("SELECT id, name, closed, secret, tokens FROM accounts WHERE name = ?1")),
      insert_(db.Prepare("INSERT INTO accounts (name, closed, secret) VALUES (?1, ?2, ?3)")),
      remove_(db.Prepare("DELETE FROM accounts WHERE name = ?1 AND closed = 1")),
      list_(db.Prepare("SELECT name FROM accounts WHERE closed = 1 ORDER BY name")) {
  if (!SodiumReady()) Log(LogLevel::kError, "accounts: libsodium did not start");
  LoadPepper();
}

bool AccountStore::IsAccountName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

// The key must stay the same for the life of the database, since with another one no existing open
// account would be found again. Its hex text, not the decoded bytes, is what keys the digest.
bool AccountStore::LoadPepper() {
  Statement read = db_.Prepare("SELECT value FROM meta WHERE key = 'open-account-key'");
  if (read.Step()) {
    pepper_ = read.Text(0);
    return pepper_.size() == crypto_generichash_KEYBYTES * 2;
  }
  std::array<unsigned char, crypto_generichash_KEYBYTES> key{};
  randombytes_buf(key.data(), key.size());
  pepper_ = Hex(key.data(), key.size());
  Statement write = db_.Prepare("INSERT INTO meta (key, value) VALUES ('open-account-key', ?1)");
  write.Bind(1, pepper_);
  return write.Run();
}

std::string AccountStore::OpenAccountKey(std::string_view ticket) {
  std::array<unsigned char, crypto_generichash_BYTES> digest{};
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(ticket.data()), ticket.size(),
                     reinterpret_cast<const unsigned char*>(pepper_.data()), pepper_.size());
  // IsAccountName refuses '~', so an open account's key can't collide with a closed account's
  // name.
  return "~" + Hex(digest.data(), digest.size());
}

std::optional<Account> AccountStore::Find(std::string_view name, std::string* secret) {
  find_.Reset();
  find_.Bind(1, name);
  std::optional<Account> found;
  if (find_.Step()) {
    found = Account{find_.Int(0), find_.Text(1), find_.Int(2) != 0, static_cast<int32_t>(find_.Int(4))};
    if (secret != nullptr) *secret = find_.Text(3);
  }
  find_.Reset();
  return found;
}

std::optional<std::string> AccountStore::AddClosed(std::string_view name) {
  std::array<unsigned char, 20> secret{};
  randombytes_buf(secret.data(), secret.size());
  std::string secretText = Hex(secret.data(), secret.size());
  if (!AddClosed(name, secretText)) return std::nullopt;
  return std::string(name) + ":" + secretText;
}

bool AccountStore::AddClosed(std::string_view name, std::string_view secret) {
  // Look turns away longer tickets, so an account made past this limit could never log in. A
  // generated secret fits: 32 + 1 + 40 = 73 of 160.
  if (!IsAccountName(name) || secret.empty() || name.size() + 1 + secret.size() > kMaxTicketLength) return false;
  if (Find(name)) return false;
  std::string hash = HashTicket(std::string(name) + ":" + std::string(secret));
  if (hash.empty()) return false;
  insert_.Reset();
  insert_.Bind(1, name).Bind(2, int64_t{1}).Bind(3, hash);
  return insert_.Run();
}

bool AccountStore::Remove(std::string_view name) {
  remove_.Reset();
  remove_.Bind(1, name);
  // A delete that matches no row still runs without error, so the change count tells whether a
  // closed account was there.
  return remove_.Run() && db_.Changes() > 0;
}

std::vector<std::string> AccountStore::ListClosed() {
  std::vector<std::string> names;
  list_.Reset();
  while (list_.Step()) names.push_back(list_.Text(0));
  list_.Reset();
  return names;
}

std::optional<Account> AccountStore::CreateOpen(const std::string& key) {
  insert_.Reset();
  insert_.Bind(1, key).Bind(2, int64_t{0}).Bind(3, std::string_view());
  if (!insert_.Run()) return std::nullopt;
  // Read back to get the id the database gave the new row.
  return Find(key);
}

LoginResult AccountStore::Authenticate(std::string_view ticket, bool openAccounts) {
  LoginLookup lookup = Look(ticket, openAccounts);
  if (lookup.hash.empty()) return lookup.result;
  const bool match = TicketMatches(lookup.hash, ticket);
  // Id 0 means no account was found: the check was run only for its cost, and the verdict stays
  // kUnknown.
  if (lookup.result.account.id != 0) lookup.result.verdict = match ? LoginVerdict::kAccepted : LoginVerdict::kRefused;
  return lookup.result;
}

LoginLookup AccountStore::Look(std::string_view ticket, bool openAccounts) {
  if (ticket.empty() || ticket.size() > kMaxTicketLength) return {{LoginVerdict::kUnknown, {}}, {}};
  size_t colon = ticket.find(':');
  // Without a colon this is the whole ticket, which the npos test below keeps from being taken as
  // a name.
  std::string_view name = ticket.substr(0, colon);
  if (colon != std::string_view::npos && IsAccountName(name)) {
    std::string hash;
    std::optional<Account> closed = Find(name, &hash);
    // The verdict starts as refused and only a matching hash raises it. This return also keeps a
    // wrong secret for a closed name from opening an open account.
    if (closed && closed->closed) return {{LoginVerdict::kRefused, *closed}, hash.empty() ? kNoAccountHash : hash};
  }
  // Without open accounts every other ticket is refused, after the same slow check as a wrong
  // secret.
  if (!openAccounts) return {{LoginVerdict::kUnknown, {}}, kNoAccountHash};
  std::string key = OpenAccountKey(ticket);
  std::optional<Account> open = Find(key);
  if (!open) open = CreateOpen(key);
  if (!open) return {{LoginVerdict::kStoreFailed, {}}, {}};
  return {{LoginVerdict::kAccepted, *open}, {}};
}

bool AccountStore::TicketMatches(const std::string& hash, std::string_view ticket) {
  if (hash == kNoAccountHash) {
    // Made once, on the first thread that needs it, from a secret nobody knows.
    static const std::string dummy = [] {
      std::array<unsigned char, 20> secret{};
      randombytes_buf(secret.data(), secret.size());
      return HashTicket(Hex(secret.data(), secret.size()));
    }();
    // Only the time matters: no ticket is let in by the dummy.
    [[maybe_unused]] const int ignored =
        dummy.empty() ? 0 : crypto_pwhash_str_verify(dummy.c_str(), ticket.data(), ticket.size());
    return false;
  }
  return !hash.empty() && crypto_pwhash_str_verify(hash.c_str(), ticket.data(), ticket.size()) == 0;
}

}  // namespace server
