#pragma once
// The store's book of accounts: each account's token balance and what it holds of the catalogue,
// and the rules that change them. Every change that moves tokens or products is one database
// transaction, so a crash leaves the old state or the new one, never tokens spent for nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/database.h"
#include "server/store_catalogue.h"

namespace server {

// The schema step of the store: its statements, in order.
const std::vector<std::string_view>& StoreSchemaStep();

// What an account holds of one product. A timed product whose time has run out counts as none.
struct Holding {
  int32_t count = 0;
  int64_t expires = 0;  // seconds since 1970; 0 for a product that does not run out
  int32_t recurring = 0;
  int32_t SecondsLeft(int64_t now) const;
};

enum class StoreVerdict {
  kDone,
  kUnknownProduct,
  kNotEnoughTokens,
  kAtMaximum,
  kMissingRequirement,
  kNotHeld,
  kNotUsable,
  kNotRecurring,  // the product cannot be made recurring
  kNameInvalid,
  kNameTaken,
  kNoDelivery,  // the items cannot be put in the backpack
  kUnknownRecipient,
  kOwnAccount,
  kRecipientFull,  // the recipient's balance would overflow
  kFailed,         // the database refused
};

// The items module's part of using an item product. Begin opens the one transaction of the whole
// use (the ledger's own writes run inside it); Give puts items in a character's backpack within
// it; Commit ends it. Without an items module every use of an item product is refused.
class ItemDelivery {
public:
  virtual ~ItemDelivery() = default;
  virtual bool Ok() const = 0;
  virtual bool Give(int64_t character, int type, int32_t amount) = 0;
  virtual bool Commit() = 0;
};

class ItemGrants {
public:
  virtual ~ItemGrants() = default;
  virtual std::unique_ptr<ItemDelivery> Begin(Database& db) = 0;
};

// The grants of a server without items: the transaction alone, and no item is ever given.
class NoItemGrants final : public ItemGrants {
public:
  std::unique_ptr<ItemDelivery> Begin(Database& db) override;
};

struct TransferResult {
  StoreVerdict verdict = StoreVerdict::kFailed;
  int64_t recipientAccount = 0;
  std::string recipientName;  // as the character is spelt
  int32_t senderBalance = 0;
  int32_t recipientBalance = 0;
};

class StoreLedger {
public:
  static constexpr int32_t kMaxBalance = 2000000000;

  StoreLedger(Database& db, const StoreCatalogue& catalogue);
  StoreLedger(const StoreLedger&) = delete;
  StoreLedger& operator=(const StoreLedger&) = delete;

  int32_t Balance(int64_t account);
  Holding HoldingOf(int64_t account, int32_t product, int64_t now);
  // Every product the account holds now, by id.
  std::map<int32_t, Holding> Holdings(int64_t account, int64_t now);

  // The operator's grant (or removal, change < 0): the new balance, or nothing when the account
  // is unknown or the balance would leave 0..kMaxBalance.
  std::optional<int32_t> ChangeTokens(int64_t account, int64_t change);
  // A closed account by its name, else the account of the character of that name.
  std::optional<int64_t> AccountNamed(std::string_view name);

  StoreVerdict Purchase(int64_t account, int32_t product, int64_t now);
  StoreVerdict SetRecurring(int64_t account, int32_t product, bool recurring, int64_t now);
  // Every recurring timed product that has run out is bought again from the balance, while the
  // balance lasts; the ids renewed.
  std::vector<int32_t> RenewRecurring(int64_t account, int64_t now);
  // One rename product used on the character: the name must be a new character's name and free.
  StoreVerdict Rename(int64_t account, int64_t character, std::string_view name, int64_t now);
  // One item product used: its items go into the character's backpack in the same transaction.
  StoreVerdict UseItems(int64_t account, int64_t character, int32_t product, ItemGrants& grants, int64_t now);
  // Tokens to the account of the character named (letter case ignored), not the sender's own.
  TransferResult Transfer(int64_t account, std::string_view recipient, int32_t amount);

private:
  StoreVerdict CheckPurchase(int64_t account, const StoreOffer& offer, int64_t now);
  bool Spend(int64_t account, int32_t amount);
  bool Store(int64_t account, int32_t product, const Holding& holding);
  // One purchase's holding: one more, or, for a timed product, its time extended from now.
  Holding Bought(const StoreOffer& offer, const Holding& held, int64_t now) const;

  Database& db_;
  const StoreCatalogue& catalogue_;
  Statement balance_, holding_, holdings_, store_, spend_, receive_, namedAccount_, namedCharacter_, rename_;
};

}  // namespace server
