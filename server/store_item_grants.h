#pragma once
// The items module's side of a store use: the items go into the backpack through an ItemBatch,
// whose transaction the store's own writes share, and the players concerned are told after the
// commit.
#include "server/store_ledger.h"

namespace server {

class ItemRules;
class WorldData;

class StoreItemGrants final : public ItemGrants {
public:
  StoreItemGrants(ItemRules& rules, const WorldData& data) : rules_(rules), data_(data) {}

  std::unique_ptr<ItemDelivery> Begin(Database& db) override;

private:
  ItemRules& rules_;
  const WorldData& data_;
};

}  // namespace server
