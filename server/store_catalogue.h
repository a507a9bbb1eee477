#pragma once
// What the in-game store sells: subscriptions, an expansion, the character rename, items, a
// bundle of other products and a product that needs another one first. The catalogue is the
// server's own list; what an account holds of it is kept by the ledger.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Store tabs (categories) and the rename product's id, as the client knows them.
constexpr int32_t kStoreSubscriptions = 1;
constexpr int32_t kStoreExpansions = 2;
constexpr int32_t kStoreCharacters = 5;
constexpr int32_t kStoreItems = 6;
constexpr int32_t kRenameProductId = 2011;

struct StoreOffer {
  int32_t id = 0;
  uint8_t kind = 0;
  std::string name;
  std::string description;
  int32_t price = 0;
  int32_t maximum = 1;  // held at one time; a timed product is bought again to extend it
  bool usable = false;
  int32_t category = kStoreItems;
  int32_t duration = 0;  // seconds one purchase lasts; 0 for a product kept until used
  bool recurringAllowed = false;
  int32_t icon = 0;               // object type drawn beside the name
  std::vector<int32_t> bundle;    // products one of each comes with a purchase
  std::vector<int32_t> required;  // products that must be held first
  int itemType = -1;              // using one puts this many of the type in the backpack
  int32_t itemAmount = 0;
};

class StoreCatalogue {
public:
  StoreCatalogue() = default;
  explicit StoreCatalogue(std::vector<StoreOffer> offers) : offers_(std::move(offers)) {}

  // The products of this server; item types and icons are found by type name (-1 / 0 when the
  // data set has no such type, and such an item product cannot be delivered).
  static StoreCatalogue Standard(const std::function<int(std::string_view)>& typeNamed);

  const std::vector<StoreOffer>& Offers() const { return offers_; }
  const StoreOffer* Find(int32_t id) const;

private:
  std::vector<StoreOffer> offers_;
};

}  // namespace server
