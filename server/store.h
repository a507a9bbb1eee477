#pragma once
// The in-game store on the server: the store window's request, purchases, recurring, uses (the
// character rename, items into the backpack, details) and token transfers between players. It
// reads the commands' checked fields, asks the ledger, and answers with the store's messages;
// the session core only hands it the commands (see Handles) and drops a session it names.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/store_catalogue.h"
#include "server/store_ledger.h"

class PacketStream;

namespace wire {
struct Fields;
}

namespace server {

class World;
class WorldData;
struct Session;

// The standard catalogue with the item types and icons of the data set's type table.
StoreCatalogue CatalogueFor(const WorldData& data);

// The store's messages.
void WriteStoreCatalogue(PacketStream& link, bool enabled, const StoreCatalogue& catalogue,
                         const std::map<int32_t, Holding>& holdings, int64_t now);
// Kind 0 refused (product 0: only the balance), 1 changed, 2 bought, 3 used, 4 returned.
void WritePurchaseResult(PacketStream& link, uint8_t kind, int32_t balance, int32_t product, const Holding& holding,
                         int64_t now);
// Kind 1 tokens added, 2 the balance changed otherwise.
void WriteTokenBalance(PacketStream& link, uint8_t kind, int32_t balance);

class StoreModule {
public:
  using Sessions = std::vector<std::unique_ptr<Session>>;

  StoreModule(Database& db, World& world, const Sessions& sessions, StoreCatalogue catalogue);

  // The commands this module reads: 39, 41, 42, 43 and 46.
  static bool Handles(uint8_t type);
  // One command of a session in the world. The empty text, or why the session must be dropped
  // (a field no client of ours sends).
  std::string OnCommand(Session& session, const wire::Fields& fields);

  StoreLedger& Ledger() { return ledger_; }
  const StoreCatalogue& Catalogue() const { return catalogue_; }
  // Another catalogue in place of the data set's (tests, whose worlds have no type table).
  void ReplaceCatalogue(StoreCatalogue catalogue) { catalogue_ = std::move(catalogue); }

  // Seconds since 1970; tests put their own clock here.
  std::function<int64_t()> clock;
  // Whether the session trades with another player now (no transfer then); the trade module
  // answers it once there is one.
  std::function<bool(const Session&)> inTrade;
  // Who puts bought items in a backpack; without an items module none can be delivered.
  ItemGrants* itemGrants = nullptr;

private:
  void OpenStore(Session& session);
  std::string Purchase(Session& session, const wire::Fields& fields);
  std::string Recurring(Session& session, const wire::Fields& fields);
  std::string Use(Session& session, const wire::Fields& fields);
  void Rename(Session& session, const std::string& name);
  void ShowDetails(Session& session, const StoreOffer& offer);
  std::string Transfer(Session& session, const wire::Fields& fields);
  // A refusal: the purchase the client waits for ends, and the player is told why.
  void Refuse(Session& session, StoreVerdict verdict, const StoreOffer* offer);
  void Result(Session& session, uint8_t kind, int32_t product);
  // The balance the client was last told, brought up to date when it changed elsewhere (the
  // operator's grant, a transfer received while away).
  void TellBalance(Session& session, int32_t balance, uint8_t kind);
  Session* SessionOfAccount(int64_t account) const;

  World& world_;
  const Sessions& sessions_;
  StoreCatalogue catalogue_;
  StoreLedger ledger_;
  NoItemGrants noItems_;
};

}  // namespace server
