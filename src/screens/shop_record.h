#pragma once
// One entry of a shop's goods list or one slot of its cart.
#include <cstdint>

struct ShopRecord {
  int32_t position = 0;    // index in the list (0..127), or 1000 + slot in the cart
  int32_t price = 0;       // gold for one unit
  int32_t amount = 0;      // units available (list) or chosen (cart)
  int32_t objectId = 0;    // the merchant's or the player's object the entry stands for
  int32_t objectType = 0;  // 0: empty
  int32_t unlimited = 0;   // 1: the merchant's stock is not counted, so the amount is neither shown nor reduced
};
