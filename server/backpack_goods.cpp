/*
 * Checks the total first, then spreads the amount over the matching stacks in list order, having
 * the caller's batch consume each part.
 */
#include "server/backpack_goods.h"

#include <algorithm>
#include <vector>

namespace server {

bool ConsumeFromBackpack(ItemBatch& batch, const ItemStore& store, int64_t character, int type, int64_t amount) {
  // Zero succeeds without touching the batch; a negative amount fails.
  if (amount <= 0) return amount == 0;
  if (store.CountOf(ItemPlace::Backpack(character), type) < amount) return false;
  // The ids first: consuming changes the store the list points into.
  std::vector<std::pair<uint32_t, int32_t>> stacks;
  for (const Item* item : store.List(ItemPlace::Backpack(character)))
    if (item->type == type) stacks.emplace_back(item->id, item->amount);
  // Taking 7 from stacks of 5 and 4 consumes 5, then 2.
  int64_t left = amount;
  for (const auto& [id, held] : stacks) {
    if (left == 0) break;
    const auto taken = static_cast<int32_t>(std::min<int64_t>(left, held));
    if (!batch.Consume(id, taken)) return false;
    left -= taken;
  }
  return left == 0;
}

}  // namespace server
