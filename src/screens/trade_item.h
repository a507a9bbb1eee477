#pragma once
// One slot of the trade window: what lies there (an object type, 0 for an empty slot), how many,
// and the object's id (0 for the other party's items, which the client never owns).
#include <cstdint>

class TradeItem {
public:
  virtual ~TradeItem() = default;
  virtual void Set(int32_t newType, int32_t newAmount, int32_t newObject) {
    type = newType;
    amount = newAmount;
    object = newObject;
  }
  void Clear() { Set(0, 0, 0); }

  int32_t type = 0;
  int32_t amount = 0;
  int32_t object = 0;
};
