#pragma once
// One product of the in-game store's catalogue, as the store catalogue message describes it, and
// the clock and date form its expiry times are read with.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct StoreProduct {
  // The character rename: using it asks for the new name.
  static constexpr int32_t kRenameProduct = 2011;
  static constexpr int32_t kSubscriptionCategory = 1;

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
  std::vector<int32_t> bundleContents;    // product ids
  std::vector<int32_t> requiredProducts;  // product ids
  int32_t recurring = 0;                  // set by purchase results

  // The expiry of a count of seconds from now: none unless it is positive.
  void SetExpiry(int32_t seconds, int64_t now);
};

using ProductCatalogue = std::map<int32_t, StoreProduct>;

// Seconds since 1970. The store's expiry times are wall-clock times; tests put a clock of their
// own in place (null puts the system's back).
using StoreClockFunction = int64_t (*)();
int64_t StoreNow();
void SetStoreClock(StoreClockFunction clock);

// The date of a time in the player's local calendar, "%b, %d %Y" ("Mar, 05 2027"), into a bounded
// buffer; the empty text for a time the calendar cannot show.
void FormatStoreDate(int64_t time, char* out, size_t size);
