/*
 * Builds the server's product list and finds a product in it by id. Standard fills one StoreOffer
 * after another, asking typeNamed for item types and icons, and moves the list into a
 * StoreCatalogue that Find then scans. Offers refer to one another by id alone, in bundle and
 * required, and the ledger keeps holdings under the same ids, so an id changed here no longer
 * matches what accounts hold.
 */
#include "server/store_catalogue.h"

#include <algorithm>

namespace server {
namespace {

constexpr int32_t kDay = 86400;

}  // namespace

StoreCatalogue StoreCatalogue::Standard(const std::function<int(std::string_view)>& typeNamed) {
  // An unknown type's -1 becomes icon 0 here, while itemType below keeps the -1, on which UseItems
  // refuses before it takes one from the holding.
  auto icon = [&](std::string_view name) { return std::max(typeNamed(name), 0); };
  std::vector<StoreOffer> offers;
  StoreOffer month;
  month.id = 1;
  month.name = "Monthly Subscription";
  month.description =
      "Thirty days of play. Buying it again adds thirty days; made recurring it renews itself "
      "from your tokens when it runs out.";
  month.price = 100;
  month.category = kStoreSubscriptions;
  // 30 * 86400 = 2592000 seconds. A duration above 0 makes the ledger extend the expiry instead of
  // counting up, and skip the check against maximum.
  month.duration = 30 * kDay;
  month.recurringAllowed = true;
  month.icon = icon("gold coins");
  offers.push_back(month);

  StoreOffer isles;
  isles.id = 2;
  isles.name = "The Northern Isles";
  isles.description = "The expansion: the isles beyond the northern sea, their harbours and their charts.";
  isles.price = 300;
  isles.category = kStoreExpansions;
  isles.icon = icon("ship");
  offers.push_back(isles);

  StoreOffer rename;
  // Usable, yet without an itemAmount: StoreLedger::Rename consumes this product by its id, and
  // UseItems answers kNotUsable for it.
  rename.id = kRenameProductId;
  rename.name = "Character Rename";
  rename.description = "Gives the character you play a new name. The name follows the rules of a new character's.";
  rename.price = 150;
  rename.maximum = 3;
  rename.usable = true;
  rename.category = kStoreCharacters;
  rename.icon = icon("signpost");
  offers.push_back(rename);

  StoreOffer potions;
  potions.id = 10;
  potions.name = "Healing Potions";
  potions.description = "Five healing potions, delivered to your backpack when you use this.";
  potions.price = 20;
  potions.maximum = 50;
  potions.usable = true;
  potions.itemType = typeNamed("healing potion");
  potions.itemAmount = 5;
  potions.icon = icon("healing potion");
  offers.push_back(potions);

  StoreOffer cloak;
  cloak.id = 11;
  cloak.name = "Traveller's Cloak";
  cloak.description = "A warm cloak for the road, delivered to your backpack when you use this.";
  cloak.price = 60;
  cloak.maximum = 3;
  cloak.usable = true;
  cloak.itemType = typeNamed("cloak");
  cloak.itemAmount = 1;
  cloak.icon = icon("cloak");
  offers.push_back(cloak);

  StoreOffer bundle;
  bundle.id = 20;
  bundle.name = "Traveller's Bundle";
  bundle.description = "A cloak and a pack of healing potions for less than the two cost alone.";
  bundle.price = 70;
  bundle.maximum = 3;
  // CheckPurchase refuses the bundle when either part is missing from the catalogue or already at
  // its own maximum.
  bundle.bundle = {10, 11};
  bundle.icon = icon("backpack");
  offers.push_back(bundle);

  StoreOffer bandages;
  bandages.id = 21;
  bandages.name = "Isles Field Kit";
  bandages.description = "Ten bandages for the isles' rough paths. Sold to those who hold the expansion.";
  bandages.price = 15;
  bandages.maximum = 10;
  bandages.usable = true;
  bandages.required = {2};
  bandages.itemType = typeNamed("bandages");
  bandages.itemAmount = 10;
  bandages.icon = icon("bandages");
  offers.push_back(bandages);
  return StoreCatalogue(std::move(offers));
}

// The pointer leads into offers_, so it dies with the catalogue or when another is assigned over
// it. An unknown id gives null.
const StoreOffer* StoreCatalogue::Find(int32_t id) const {
  for (const StoreOffer& offer : offers_)
    if (offer.id == id) return &offer;
  return nullptr;
}

}  // namespace server
