/*
 * Adapts the items module's ItemBatch to the ItemDelivery steps the ledger takes: Begin opens the
 * batch, Give adds to it, Commit ends it and announces the changes.
 */
#include "server/store_item_grants.h"

#include "server/item_rules.h"
#include "server/items.h"
#include "server/world_data.h"
#include "world/object_type.h"

namespace server {
namespace {

class BatchDelivery final : public ItemDelivery {
public:
  BatchDelivery(ItemRules& rules, const WorldData& data) : rules_(rules), data_(data), batch_(rules.Store()) {}

  // A batch that could not open its transaction refuses every change and its commit.
  bool Ok() const override { return true; }
  bool Give(int64_t character, int type, int32_t amount) override {
    const bool stackable = (data_.TypeFlags(type) & kTypeStackable) != 0;
    return batch_.Give(character, type, amount, stackable) != 0;
  }
  bool Commit() override {
    if (!batch_.Commit()) return false;
    // Reached after a successful commit, so no player is told of items that were rolled back.
    rules_.Announce(batch_.Changes());
    return true;
  }

private:
  ItemRules& rules_;
  const WorldData& data_;
  ItemBatch batch_;
};

}  // namespace

// The argument is unused: the batch works on rules_.Store(), which has to be on the ledger's
// database for both sides' writes to share one transaction.
std::unique_ptr<ItemDelivery> StoreItemGrants::Begin(Database&) {
  return std::make_unique<BatchDelivery>(rules_, data_);
}

}  // namespace server
