#pragma once
// What the merchants and the trade skills take out of a backpack: an amount of one type, however
// it is split over stacks, as part of an item batch (so it goes with the rest of the action or
// not at all).
#include <cstdint>

#include "server/items.h"

namespace server {

// Removes amount of the type from the character's backpack, stack by stack; false (the batch then
// must not be committed) when the backpack holds less.
bool ConsumeFromBackpack(ItemBatch& batch, const ItemStore& store, int64_t character, int type, int64_t amount);

}  // namespace server
