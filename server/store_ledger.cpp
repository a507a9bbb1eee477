/*
 * Keeps token balances and product holdings in the database and decides whether a purchase,
 * renewal, use or transfer may happen. The operations check first and return a verdict, then open
 * a transaction, write through Spend and Store, and commit; a return before the commit leaves the
 * old state. Expiry is applied when a holding is read, against the caller's now, so a product that
 * ran out keeps its row. The prepared statements are shared by the methods, so a read copies its
 * columns out and resets the statement before another method steps it.
 */
#include "server/store_ledger.h"

#include <algorithm>

#include "server/character_rules.h"
#include "server/log.h"

namespace server {
namespace {

// The last expiry left in place when a timed product runs out: it counts as not held from then on.
bool RunOut(const Holding& holding, int64_t now) {
  // The expiry second itself counts as run out: with expires 1000 the product is held at 999 and
  // gone at 1000.
  return holding.expires != 0 && holding.expires <= now;
}

class PlainDelivery final : public ItemDelivery {
public:
  explicit PlainDelivery(Database& db) : transaction_(db) {}
  bool Ok() const override { return transaction_.Ok(); }
  // The refusal makes UseItems return kNoDelivery without a commit, so the product taken from the
  // holding is given back.
  bool Give(int64_t, int, int32_t) override { return false; }
  bool Commit() override { return transaction_.Commit(); }

private:
  Transaction transaction_;
};

}  // namespace

// The primary key on account and product is what the ledger's ON CONFLICT upsert relies on: one
// row per pair. The list is static, so the returned reference stays valid.
const std::vector<std::string_view>& StoreSchemaStep() {
  static const std::vector<std::string_view> kStep = {
      // expires: seconds since 1970 when a timed product runs out, 0 for one kept until used.
      "CREATE TABLE store_holdings (account INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE, product "
      "INTEGER NOT NULL, count INTEGER NOT NULL, expires INTEGER NOT NULL DEFAULT 0, recurring INTEGER NOT NULL "
      "DEFAULT 0, PRIMARY KEY (account, product))",
  };
  return kStep;
}

// 0 means either run out or never running out; expires tells the two apart.
int32_t Holding::SecondsLeft(int64_t now) const {
  if (expires == 0 || expires <= now) return 0;
  return static_cast<int32_t>(std::min<int64_t>(expires - now, INT32_MAX));
}

std::unique_ptr<ItemDelivery> NoItemGrants::Begin(Database& db) {
  return std::make_unique<PlainDelivery>(db);
}

// The catalogue is held by reference, so it must outlive the ledger, and one assigned over it
// takes effect at once. The statements are prepared here, so the schema step must have run before.
StoreLedger::StoreLedger(Database& db, const StoreCatalogue& catalogue)
    : db_(db),
      catalogue_(catalogue),
      balance_(db.Prepare("SELECT tokens FROM accounts WHERE id = ?1")),
      holding_(db.Prepare("SELECT count, expires, recurring FROM store_holdings WHERE account = ?1 AND product = ?2")),
      holdings_(db.Prepare("SELECT product, count, expires, recurring FROM store_holdings WHERE account = ?1")),
      store_(db.Prepare("INSERT INTO store_holdings (account, product, count, expires, recurring) VALUES (?1, ?2, ?3, "
                        "?4, ?5) ON CONFLICT (account, product) DO UPDATE SET count = excluded.count, expires = "
                        "excluded.expires, recurring = excluded.recurring")),
      spend_(db.Prepare("UPDATE accounts SET tokens = tokens - ?2 WHERE id = ?1 AND tokens >= ?2")),
      receive_(db.Prepare("UPDATE accounts SET tokens = tokens + ?2 WHERE id = ?1 AND tokens + ?2 <= ?3")),
      namedAccount_(db.Prepare("SELECT id FROM accounts WHERE name = ?1 AND closed = 1")),
      namedCharacter_(db.Prepare("SELECT account, name FROM characters WHERE name = ?1")),
      rename_(db.Prepare("UPDATE characters SET name = ?3 WHERE id = ?2 AND account = ?1")) {}

// An unknown account reads as 0 tokens; ChangeTokens does its own read because it must tell the
// two apart.
int32_t StoreLedger::Balance(int64_t account) {
  balance_.Reset();
  balance_.Bind(1, account);
  const int32_t tokens = balance_.Step() ? static_cast<int32_t>(balance_.Int(0)) : 0;
  balance_.Reset();
  return tokens;
}

Holding StoreLedger::HoldingOf(int64_t account, int32_t product, int64_t now) {
  holding_.Reset();
  holding_.Bind(1, account).Bind(2, product);
  Holding holding;
  if (holding_.Step()) {
    holding.count = static_cast<int32_t>(holding_.Int(0));
    holding.expires = holding_.Int(1);
    holding.recurring = static_cast<int32_t>(holding_.Int(2));
  }
  holding_.Reset();
  // Only the count is cleared. The old expires and recurring stay, so SetRecurring can still stop
  // a product that has run out.
  if (RunOut(holding, now)) holding.count = 0;
  return holding;
}

// Used-up and run-out products are in the map too, with count 0, so presence of an id does not
// mean the product is held.
std::map<int32_t, Holding> StoreLedger::Holdings(int64_t account, int64_t now) {
  std::map<int32_t, Holding> held;
  holdings_.Reset();
  holdings_.Bind(1, account);
  while (holdings_.Step()) {
    Holding& holding = held[static_cast<int32_t>(holdings_.Int(0))];
    holding.count = static_cast<int32_t>(holdings_.Int(1));
    holding.expires = holdings_.Int(2);
    holding.recurring = static_cast<int32_t>(holdings_.Int(3));
    if (RunOut(holding, now)) holding.count = 0;
  }
  holdings_.Reset();
  return held;
}

std::optional<int32_t> StoreLedger::ChangeTokens(int64_t account, int64_t change) {
  balance_.Reset();
  balance_.Bind(1, account);
  const bool known = balance_.Step();
  const int64_t balance = known ? balance_.Int(0) : 0;
  balance_.Reset();
  // With a balance of 50, a change of -50 leaves 0 and -51 is refused whole; nothing is clamped.
  if (!known || balance + change < 0 || balance + change > kMaxBalance) return std::nullopt;
  Transaction transaction(db_);
  // The updates repeat the limits in their WHERE clauses, so a balance that no longer fits changes
  // no row and the grant fails.
  const bool changed =
      change >= 0 ? (receive_.Bind(1, account).Bind(2, change).Bind(3, kMaxBalance).Run() && db_.Changes() == 1)
                  : Spend(account, static_cast<int32_t>(-change));
  if (!changed || !transaction.Commit()) return std::nullopt;
  return static_cast<int32_t>(balance + change);
}

// An account whose closed is not 1 is passed over, and the name is then tried as a character's.
std::optional<int64_t> StoreLedger::AccountNamed(std::string_view name) {
  namedAccount_.Reset();
  namedAccount_.Bind(1, name);
  std::optional<int64_t> account;
  if (namedAccount_.Step()) account = namedAccount_.Int(0);
  namedAccount_.Reset();
  if (account) return account;
  namedCharacter_.Reset();
  namedCharacter_.Bind(1, name);
  if (namedCharacter_.Step()) account = namedCharacter_.Int(0);
  namedCharacter_.Reset();
  return account;
}

// An update that matches no row still runs without error, so the changed-row count is what shows
// that the account existed and had enough tokens.
bool StoreLedger::Spend(int64_t account, int32_t amount) {
  return spend_.Bind(1, account).Bind(2, amount).Run() && db_.Changes() == 1;
}

// Overwrites the whole row, so callers start from the holding they read and change the fields they
// mean to; a fresh Holding would lose recurring.
bool StoreLedger::Store(int64_t account, int32_t product, const Holding& holding) {
  return store_.Bind(1, account)
      .Bind(2, product)
      .Bind(3, holding.count)
      .Bind(4, holding.expires)
      .Bind(5, holding.recurring)
      .Run();
}

Holding StoreLedger::Bought(const StoreOffer& offer, const Holding& held, int64_t now) const {
  Holding bought = held;
  if (offer.duration > 0) {
    bought.count = 1;
    // Time still left is kept: a 30-day product with 10 days left then has 40, while one that ran
    // out 5 days ago gets 30 from now.
    bought.expires = std::max(held.expires, now) + offer.duration;
  } else {
    bought.count = held.count + 1;
  }
  return bought;
}

// The order of the checks decides which verdict the player sees: requirements, maximum, bundle
// parts, then tokens. Nothing is written here.
StoreVerdict StoreLedger::CheckPurchase(int64_t account, const StoreOffer& offer, int64_t now) {
  for (int32_t needed : offer.required)
    if (HoldingOf(account, needed, now).count < 1) return StoreVerdict::kMissingRequirement;
  if (offer.duration == 0 && HoldingOf(account, offer.id, now).count >= offer.maximum) return StoreVerdict::kAtMaximum;
  for (int32_t part : offer.bundle) {
    const StoreOffer* content = catalogue_.Find(part);
    if (content == nullptr) return StoreVerdict::kUnknownProduct;
    // A part at its maximum blocks the whole bundle: an account with 50 healing potion packs
    // cannot buy the Traveller's Bundle. Timed parts pass, since buying them extends their time.
    if (content->duration == 0 && HoldingOf(account, part, now).count >= content->maximum)
      return StoreVerdict::kAtMaximum;
  }
  if (offer.price > Balance(account)) return StoreVerdict::kNotEnoughTokens;
  return StoreVerdict::kDone;
}

StoreVerdict StoreLedger::Purchase(int64_t account, int32_t product, int64_t now) {
  const StoreOffer* offer = catalogue_.Find(product);
  if (offer == nullptr) return StoreVerdict::kUnknownProduct;
  const StoreVerdict verdict = CheckPurchase(account, *offer, now);
  if (verdict != StoreVerdict::kDone) return verdict;
  Transaction transaction(db_);
  // A free product skips Spend. For the others Spend tests the balance again inside the
  // transaction.
  if (!transaction.Ok() || (offer->price > 0 && !Spend(account, offer->price))) return StoreVerdict::kFailed;
  if (!Store(account, product, Bought(*offer, HoldingOf(account, product, now), now))) return StoreVerdict::kFailed;
  for (int32_t part : offer->bundle) {
    // Find is dereferenced unchecked because CheckPurchase has already refused a bundle with an
    // unknown part.
    if (!Store(account, part, Bought(*catalogue_.Find(part), HoldingOf(account, part, now), now)))
      return StoreVerdict::kFailed;
  }
  return transaction.Commit() ? StoreVerdict::kDone : StoreVerdict::kFailed;
}

StoreVerdict StoreLedger::SetRecurring(int64_t account, int32_t product, bool recurring, int64_t now) {
  const StoreOffer* offer = catalogue_.Find(product);
  if (offer == nullptr) return StoreVerdict::kUnknownProduct;
  if (!offer->recurringAllowed) return StoreVerdict::kNotRecurring;
  Holding holding = HoldingOf(account, product, now);
  // Stopping is allowed on a product that has run out too, so it is not renewed later.
  if (holding.count < 1 && (recurring || holding.recurring == 0)) return StoreVerdict::kNotHeld;
  holding.recurring = recurring ? 1 : 0;
  return Store(account, product, holding) ? StoreVerdict::kDone : StoreVerdict::kFailed;
}

// Works on the raw rows rather than HoldingOf, and a product that cannot be paid keeps its
// recurring mark, so a later call tries it again.
std::vector<int32_t> StoreLedger::RenewRecurring(int64_t account, int64_t now) {
  std::vector<int32_t> renewed;
  holdings_.Reset();
  holdings_.Bind(1, account);
  // Due products are gathered first, so the select is finished before Store changes the table it
  // reads.
  std::vector<std::pair<int32_t, Holding>> due;
  while (holdings_.Step()) {
    Holding holding{static_cast<int32_t>(holdings_.Int(1)), holdings_.Int(2), static_cast<int32_t>(holdings_.Int(3))};
    if (holding.recurring != 0 && RunOut(holding, now))
      due.emplace_back(static_cast<int32_t>(holdings_.Int(0)), holding);
  }
  holdings_.Reset();
  for (const auto& [product, holding] : due) {
    const StoreOffer* offer = catalogue_.Find(product);
    // Skips one product instead of stopping: with 50 tokens left a product at 100 is passed over
    // and a later one at 40 is still renewed.
    if (offer == nullptr || offer->duration == 0 || offer->price > Balance(account)) continue;
    Transaction transaction(db_);
    Holding next = holding;
    next.count = 1;
    // Counts from now, not from the old expiry, so the time between running out and renewal is not
    // charged.
    next.expires = now + offer->duration;
    // One transaction per product: a failure here undoes this renewal and keeps the earlier ones.
    if (transaction.Ok() && Spend(account, offer->price) && Store(account, product, next) && transaction.Commit())
      renewed.push_back(product);
  }
  return renewed;
}

// The holding is checked before the name, so a player without the product gets kNotHeld whatever
// name was asked for. The character's present name counts as taken as well.
StoreVerdict StoreLedger::Rename(int64_t account, int64_t character, std::string_view name, int64_t now) {
  Holding holding = HoldingOf(account, kRenameProductId, now);
  if (holding.count < 1) return StoreVerdict::kNotHeld;
  if (!IsCharacterName(name)) return StoreVerdict::kNameInvalid;
  namedCharacter_.Reset();
  namedCharacter_.Bind(1, name);
  const bool taken = namedCharacter_.Step();
  namedCharacter_.Reset();
  if (taken) return StoreVerdict::kNameTaken;
  Transaction transaction(db_);
  holding.count -= 1;
  if (!transaction.Ok() || !Store(account, kRenameProductId, holding)) return StoreVerdict::kFailed;
  // The name column is unique: a name taken in between fails here and the use is rolled back.
  if (!rename_.Bind(1, account).Bind(2, character).Bind(3, name).Run() || db_.Changes() != 1)
    return StoreVerdict::kFailed;
  return transaction.Commit() ? StoreVerdict::kDone : StoreVerdict::kFailed;
}

// Takes one from the holding and delivers its items as one step; the checks that need no
// transaction come first.
StoreVerdict StoreLedger::UseItems(int64_t account, int64_t character, int32_t product, ItemGrants& grants,
                                   int64_t now) {
  const StoreOffer* offer = catalogue_.Find(product);
  if (offer == nullptr) return StoreVerdict::kUnknownProduct;
  if (!offer->usable || offer->itemAmount <= 0) return StoreVerdict::kNotUsable;
  Holding holding = HoldingOf(account, product, now);
  if (holding.count < 1) return StoreVerdict::kNotHeld;
  if (offer->itemType < 0) return StoreVerdict::kNoDelivery;
  // Must come before Store: the delivery owns the transaction, and a holding written earlier would
  // stay reduced if the delivery failed.
  std::unique_ptr<ItemDelivery> delivery = grants.Begin(db_);
  if (!delivery->Ok()) return StoreVerdict::kFailed;
  holding.count -= 1;
  if (!Store(account, product, holding)) return StoreVerdict::kFailed;
  // Returning here destroys the delivery uncommitted, which also undoes the reduced holding.
  if (!delivery->Give(character, offer->itemType, offer->itemAmount)) return StoreVerdict::kNoDelivery;
  return delivery->Commit() ? StoreVerdict::kDone : StoreVerdict::kFailed;
}

TransferResult StoreLedger::Transfer(int64_t account, std::string_view recipient, int32_t amount) {
  TransferResult result;
  namedCharacter_.Reset();
  namedCharacter_.Bind(1, recipient);
  const bool found = namedCharacter_.Step();
  if (found) {
    result.recipientAccount = namedCharacter_.Int(0);
    result.recipientName = namedCharacter_.Text(1);
  }
  namedCharacter_.Reset();
  if (!found) {
    result.verdict = StoreVerdict::kUnknownRecipient;
    return result;
  }
  // Compares accounts, not characters, so another character of the sender's own account is refused
  // too.
  if (result.recipientAccount == account) {
    result.verdict = StoreVerdict::kOwnAccount;
    return result;
  }
  if (amount > Balance(account)) {
    result.verdict = StoreVerdict::kNotEnoughTokens;
    return result;
  }
  Transaction transaction(db_);
  if (!transaction.Ok() || !Spend(account, amount)) return result;
  // At a limit of 2000000000, a recipient with 1999999990 cannot take 20: no row changes, and the
  // return without a commit gives the sender's tokens back.
  if (!receive_.Bind(1, result.recipientAccount).Bind(2, amount).Bind(3, kMaxBalance).Run() || db_.Changes() != 1) {
    result.verdict = StoreVerdict::kRecipientFull;
    return result;
  }
  if (!transaction.Commit()) return result;
  result.verdict = StoreVerdict::kDone;
  // Both balances are read after the commit, so on a refusal they stay 0 and must not be shown as
  // real balances.
  result.senderBalance = Balance(account);
  result.recipientBalance = Balance(result.recipientAccount);
  return result;
}

}  // namespace server
