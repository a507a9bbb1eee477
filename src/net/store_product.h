#pragma once
// One product of the in-game store's catalogue, as the store catalogue message describes it.
#include <cstdint>
#include <map>
#include <string>

struct StoreProduct {
  int32_t id = 0;
  uint8_t kind = 0;
  int32_t price = 0;
  int32_t maximum = 0;
  std::string name;
  std::string description;
  uint8_t usable = 0;
  int32_t category = 0;
  int32_t owned = 0;
  bool expires = false;
  int64_t expiryTime = 0;  // seconds since 1970, when expires
  int32_t value6 = 0;
  uint8_t recurringAllowed = 0;
  int32_t iconType = 0;
};

using ProductCatalogue = std::map<int32_t, StoreProduct>;
