/*
 * Runs the town's merchants: the constructor builds the shops from the data set's creatures, and
 * Start then lays the saved stock over them. Use opens a visit for a session, OnList sets its buy
 * or sell mode and sends the goods, and OnBuy and OnSell act only in the matching mode. Both check
 * the merchant's reach again and make the trade in one item batch, announced after its commit. The
 * shops keep their places once built, so visits refer to them by index. Visits end by walking off,
 * by the leave command or by Leave.
 */
#include "server/shops.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "net/chat_channels.h"
#include "net/wire_constants.h"
#include "server/backpack_goods.h"
#include "server/log.h"
#include "server/messages.h"
#include "world/object_type.h"

namespace server {
namespace {

// The goods list's type word: bit 15 marks a counted stock.
constexpr int kCountedStock = 0x8000;
// Entries the client's goods list holds.
constexpr int kMostListed = 128;

// The larger of the two axis distances, so a diagonal step counts as one: from (0, 0) to (2, 1) is
// 2, within kReach, while (3, 0) is 3 and out of it.
int Distance(int x, int y, int otherX, int otherY) {
  return std::max(std::abs(x - otherX), std::abs(y - otherY));
}

// Gold is counted in 64 bits but sent in 32: 3,000,000,000 goes out as 2,147,483,647 instead of
// wrapping to a negative number.
int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference and the views in it.
const std::vector<std::string_view>& ShopsSchemaStep() {
  static const std::vector<std::string_view> step = {
      // shop: the map in the high bits and the shop's number in its map file; left: what the
      // merchant still holds of a counted ware (unlimited wares have no row).
      "CREATE TABLE IF NOT EXISTS shop_stock (shop INTEGER NOT NULL, type INTEGER NOT NULL, left INTEGER NOT NULL, "
      "PRIMARY KEY (shop, type))",
  };
  return step;
}

// Builds one shop for each creature that has a shop number and at least one ware. Counted stock
// starts full here; Start lowers it to what was saved.
Shops::Shops(Database& db, const WorldData& data, World& world, ItemRules& items)
    : db_(db),
      data_(data),
      world_(world),
      items_(items),
      loadStock_(db.Prepare("SELECT shop, type, left FROM shop_stock")),
      saveStock_(db.Prepare("INSERT OR REPLACE INTO shop_stock (shop, type, left) VALUES (?1, ?2, ?3)")) {
  const std::vector<CreatureHome>& homes = data_.Creatures();
  for (size_t i = 0; i < homes.size(); ++i) {
    const std::vector<Ware>* wares = homes[i].shop > 0 ? data_.WaresOf(homes[i].place.map, homes[i].shop) : nullptr;
    if (wares == nullptr || wares->empty()) continue;
    Shop shop;
    shop.creature = i;
    // A merchant's object id follows from its index among the data's creatures, so the world must
    // number its creatures in the same order, or a use would reach the wrong merchant and
    // NearMerchant would measure from the wrong body.
    shop.merchant = kFirstCreatureId + static_cast<uint32_t>(i);
    // Map 2 and shop 3 give 2 x 2^32 + 3 = 8589934595. Saved rows are found by this key, so
    // changing its form would orphan the stock already stored.
    shop.key = static_cast<int64_t>(homes[i].place.map) << 32 | homes[i].shop;
    shop.name = homes[i].name.empty() ? data_.TypeName(homes[i].place.type) : homes[i].name;
    // Wares past kMaxWares are cut off: each shop owns just 64 object ids, and a 65th ware would
    // take the first id of the next shop.
    shop.wares.assign(wares->begin(), wares->begin() + std::min<size_t>(wares->size(), kMaxWares));
    for (const Ware& ware : shop.wares) {
      // This list runs parallel to wares: the same index means the same ware in both. Unlimited
      // wares keep the kUnlimitedStock mark here, which StockLeft returns as it is.
      shop.left.push_back(ware.stock);
      // Keeps the lowest half price over all shops, rounded down: a ware at 20 in one shop and 15
      // in another gives 10, then 7. A ware priced 1 still gives 1, since 1 / 2 would be 0 and
      // SellPrice uses 0 for things no merchant buys.
      auto [price, added] = sellPrices_.try_emplace(ware.type, std::max(1, ware.price / 2));
      if (!added) price->second = std::min(price->second, std::max(1, ware.price / 2));
    }
    // The index is taken before the push, when the size is still the new shop's position.
    shopOfMerchant_[shop.merchant] = shops_.size();
    shops_.push_back(std::move(shop));
  }
}

// Rows whose shop or ware is no longer in the data are passed over, and so are rows of wares that
// are now unlimited. The count is clamped to the present stock: a saved 12 becomes 10 if the data
// now allows 10.
bool Shops::Start() {
  if (!loadStock_.Valid()) return false;
  while (loadStock_.Step()) {
    const int64_t key = loadStock_.Int(0);
    const auto type = static_cast<int>(loadStock_.Int(1));
    const auto left = static_cast<int>(loadStock_.Int(2));
    for (Shop& shop : shops_) {
      if (shop.key != key) continue;
      for (size_t w = 0; w < shop.wares.size(); ++w)
        if (shop.wares[w].type == type && shop.wares[w].stock != Ware::kUnlimitedStock)
          shop.left[w] = std::clamp(left, 0, shop.wares[w].stock);
    }
  }
  // Ends the finished query, so that the statement no longer holds its read open.
  loadStock_.Reset();
  return true;
}

int Shops::SellPrice(int type) const {
  // Gold is what the merchants pay with, so it is kept out of sale even if some shop lists it as a
  // ware.
  if (type == items_.Store().GoldType()) return 0;
  auto found = sellPrices_.find(type);
  return found != sellPrices_.end() ? found->second : 0;
}

// Gives 0 for an object that is no merchant and for a type the shop does not sell, the same as for
// a sold-out ware.
int Shops::StockLeft(uint32_t merchant, int type) const {
  auto found = shopOfMerchant_.find(merchant);
  if (found == shopOfMerchant_.end()) return 0;
  const Shop& shop = shops_[found->second];
  for (size_t w = 0; w < shop.wares.size(); ++w)
    if (shop.wares[w].type == type) return shop.left[w];
  return 0;
}

// The pointer stays good because shops_ does not grow after the constructor; Use relies on this to
// turn it back into an index.
Shops::Shop* Shops::ShopOf(uint32_t merchant) {
  auto found = shopOfMerchant_.find(merchant);
  return found != shopOfMerchant_.end() ? &shops_[found->second] : nullptr;
}

// The pointer is dead once EndVisit has erased the entry, so callers must not touch the visit
// after that call.
Shops::Visit* Shops::VisitOf(const Session& session) {
  auto found = visits_.find(session.number);
  return found != visits_.end() ? &found->second : nullptr;
}

// Merchants stray a little behind their counters: near the merchant or near where it belongs.
bool Shops::NearMerchant(const Session& session, const Shop& shop) const {
  const Mobile* body = world_.Find(session.bodyId);
  const Mobile* merchant = world_.Find(shop.merchant);
  // A player or merchant without a body in the world counts as out of reach, as does a merchant on
  // another map.
  if (body == nullptr || merchant == nullptr || merchant->map != body->map) return false;
  const Placement& home = data_.Creatures()[shop.creature].place;
  return Distance(merchant->x, merchant->y, body->x, body->y) <= kReach ||
         Distance(home.x, home.y, body->x, body->y) <= kReach;
}

void Shops::Say(Session& session, std::string_view text) {
  WriteChatLine(*session.link, kChannelSystem, text);
}

// Counts the backpack only, and gives 0 when the item store knows no gold type. The session must
// have a character.
int64_t Shops::GoldOf(const Session& session) const {
  const ItemStore& store = items_.Store();
  return store.GoldType() >= 0 ? store.CountOf(ItemPlace::Backpack(session.character->id), store.GoldType()) : 0;
}

// ---- visits

bool Shops::Use(Session& session, uint32_t object, double now) {
  Shop* shop = ShopOf(object);
  if (shop == nullptr) return false;
  if (!NearMerchant(session, *shop)) {
    Say(session, "That is too far away.");
    // Still true: the object was a merchant, so the use is settled although no visit began.
    return true;
  }
  Restock(*shop, now);
  // Replaces an earlier visit, perhaps to another merchant. Mode -1 makes OnBuy and OnSell ignore
  // the session until it has asked for one of the lists.
  visits_[session.number] = Visit{static_cast<size_t>(shop - shops_.data()), -1};
  visitors_[session.number] = &session;
  wire::WriteMessage(*session.link, kMsgShopChoice, {});
  return true;
}

// Does nothing without a visit, so it may be called twice. The two maps must lose the session
// together: SendWare follows the pointer in visitors_ for each visit it finds.
void Shops::EndVisit(Session& session, bool tellClient) {
  if (visits_.erase(session.number) == 0) return;
  visitors_.erase(session.number);
  if (tellClient) wire::WriteMessage(*session.link, kMsgShopClose, {});
}

void Shops::PlayerMoved(Session& session) {
  const Visit* visit = VisitOf(session);
  if (visit != nullptr && !NearMerchant(session, shops_[visit->shop])) EndVisit(session, true);
}

// Must run before the session is destroyed, since visitors_ holds a plain pointer to it. The
// client is not told.
void Shops::Leave(Session& session) {
  EndVisit(session, false);
}

// Called by Use, so a shop refills when someone turns to its merchant, not on a timer. The first
// use in a run only starts the count: first used at 100, a shop refills at the first use from 700
// on. Until then the stock saved by an earlier run stands.
void Shops::Restock(Shop& shop, double now) {
  if (shop.restocked < 0) shop.restocked = now;
  if (now - shop.restocked < kRestockSeconds) return;
  shop.restocked = now;
  for (size_t w = 0; w < shop.wares.size(); ++w) {
    if (shop.wares[w].stock == Ware::kUnlimitedStock || shop.left[w] == shop.wares[w].stock) continue;
    shop.left[w] = shop.wares[w].stock;
    // A failed save is logged and the refill stays in memory; the database keeps the old count.
    if (!SaveStock(shop, w)) Log(LogLevel::kError, "shops: the restock of %s was not kept", shop.name.c_str());
  }
}

// Writes the count as it stands in memory, so shop.left must be changed before the call.
bool Shops::SaveStock(const Shop& shop, size_t ware) {
  saveStock_.Bind(1, shop.key).Bind(2, shop.wares[ware].type).Bind(3, shop.left[ware]);
  return saveStock_.Run();
}

// ---- commands

bool Shops::Handles(uint8_t command) {
  // The same five commands as in HandleCommand, which quietly ignores any other: a new command
  // must be added in both places.
  switch (command) {
    case kCmdShopBuy:
    case kCmdShopSell:
    case kCmdShopLeave:
    case kCmdShopBuyList:
    case kCmdShopSellList:
      return true;
    default:
      return false;
  }
}

// A text comes back only for a quantity below 1; every other refusal is answered in the game or
// passed over, and the connection goes on.
std::string Shops::HandleCommand(Session& session, const wire::Fields& fields) {
  switch (fields.type) {
    case kCmdShopBuyList:
      return OnList(session, kBuyMode);
    case kCmdShopSellList:
      return OnList(session, kSellMode);
    case kCmdShopBuy:
      return OnBuy(session, fields);
    case kCmdShopSell:
      return OnSell(session, fields);
    case kCmdShopLeave:
      // The client sends it as a throttled request, which a frame from here releases: the answer
      // is the shop's closing, which its closed window ignores.
      EndVisit(session, false);
      wire::WriteMessage(*session.link, kMsgShopClose, {});
      return {};
    default:
      return {};
  }
}

// An answer without a question (the merchant was never asked, or the player walked off since) is
// a race with the shop's closing, not a fault: it is answered with the closing. Every one of these
// requests gets some answer, since the client sends no other until a frame comes.
std::string Shops::OnList(Session& session, int mode) {
  Visit* visit = VisitOf(session);
  if (visit == nullptr) {
    wire::WriteMessage(*session.link, kMsgShopClose, {});
    return {};
  }
  const Shop& shop = shops_[visit->shop];
  if (!NearMerchant(session, shop)) {
    EndVisit(session, true);
    return {};
  }
  // Set before the goods are sent, so that from now on SendWare counts this player among those
  // watching the stock. The player may switch between buying and selling within one visit.
  visit->mode = mode;
  SendOpen(session, shop, mode);
  if (mode == kBuyMode) {
    SendBuyList(session, shop);
  } else {
    SendSellList(session);
  }
  return {};
}

void Shops::SendOpen(Session& session, const Shop& shop, int mode) {
  wire::WriteMessage(*session.link, kMsgShopOpen, {shop.name, ClampToInt32(GoldOf(session)), shop.merchant, mode});
}

void Shops::SendBuyList(Session& session, const Shop& shop) {
  const size_t index = static_cast<size_t>(&shop - shops_.data());
  for (size_t w = 0; w < shop.wares.size(); ++w) {
    const Ware& ware = shop.wares[w];
    const bool counted = ware.stock != Ware::kUnlimitedStock;
    // A sold-out ware is left out: the shop shows only what can be bought.
    if (counted && shop.left[w] <= 0) continue;
    // The inverse of the sum in OnBuy: ware 5 of shop 2 is kFirstWareId + 2 x 64 + 5 = 0x7C0085.
    const uint32_t id = kFirstWareId + static_cast<uint32_t>(index * kMaxWares + w);
    // A counted ware of type 0x0123 with 4 left goes out as 0x8123 and 4; an unlimited one as
    // 0x0123 and 0.
    wire::WriteMessage(*session.link, kMsgShopItem,
                       {(counted ? kCountedStock : 0) | ware.type, id, counted ? shop.left[w] : 0, ware.price});
  }
}

// The client's list holds 128 entries: a fuller backpack offers its first 128 saleable things.
void Shops::SendSellList(Session& session) {
  int offered = 0;
  for (const Item* item : items_.Store().List(ItemPlace::Backpack(session.character->id))) {
    const int price = SellPrice(item->type);
    // The item on the pointer is passed over here and refused in OnSell too, so it cannot be sold
    // while it is being moved.
    if (price <= 0 || item->id == session.items.held) continue;
    wire::WriteMessage(*session.link, kMsgShopItem, {kCountedStock | item->type, item->id, item->amount, price});
    if (++offered == kMostListed) return;
  }
}

void Shops::SendWare(const Shop& shop, size_t ware) {
  const size_t index = static_cast<size_t>(&shop - shops_.data());
  // Reaches the buyer as well, whose own visit matches. A ware that has just sold out is sent with
  // 0 left, unlike in SendBuyList, which omits it: the clients already list it and must learn that
  // it is gone.
  for (const auto& [number, visit] : visits_) {
    if (visit.shop != index || visit.mode != kBuyMode) continue;
    Session* visitor = visitors_[number];
    const Ware& w = shop.wares[ware];
    wire::WriteMessage(*visitor->link, kMsgShopItem,
                       {kCountedStock | w.type, kFirstWareId + static_cast<uint32_t>(index * kMaxWares + ware),
                        shop.left[ware], w.price});
  }
}

std::string Shops::OnBuy(Session& session, const wire::Fields& fields) {
  const int64_t amount = fields.Number("quantity");
  if (amount < 1) return "shop buy quantity " + std::to_string(amount);
  Visit* visit = VisitOf(session);
  if (visit == nullptr || visit->mode != kBuyMode) return {};
  Shop& shop = shops_[visit->shop];
  if (!NearMerchant(session, shop)) {
    EndVisit(session, true);
    return {};
  }
  const int64_t object = fields.Number("object");
  // Takes the visited shop's first id away, in signed 64 bits so that a low id turns negative
  // instead of wrapping. At shop 1, the id 0x7C0003 gives 3 - 64 = -61 and is refused, so the
  // goods of another shop cannot be bought from here.
  const int64_t ware = object - static_cast<int64_t>(kFirstWareId) - static_cast<int64_t>(visit->shop) * kMaxWares;
  if (ware < 0 || ware >= static_cast<int64_t>(shop.wares.size())) {
    Say(session, "The merchant does not sell that.");
    return {};
  }
  // Opening the shop again carries the player's new gold count.
  if (Buy(session, shop, static_cast<size_t>(ware), static_cast<int32_t>(amount))) SendOpen(session, shop, kBuyMode);
  return {};
}

// All refusals come before the batch begins. The price is worked out from the shop's own ware, not
// from anything the client sent.
bool Shops::Buy(Session& session, Shop& shop, size_t ware, int32_t amount) {
  const Ware& w = shop.wares[ware];
  const bool stackable = (data_.TypeFlags(w.type) & kTypeStackable) != 0;
  const bool counted = w.stock != Ware::kUnlimitedStock;
  if (!stackable && amount != 1) {
    Say(session, "The merchant hands those over one at a time.");
    return false;
  }
  if (counted && shop.left[ware] < amount) {
    Say(session, "The merchant does not have that many.");
    return false;
  }
  // Widened first: a price of 100,000 times 30,000 is 3,000,000,000, too much for 32 bits.
  const int64_t cost = static_cast<int64_t>(w.price) * amount;
  ItemStore& store = items_.Store();
  if (store.GoldType() < 0 || GoldOf(session) < cost) {
    Say(session, "You cannot afford that.");
    return false;
  }
  const int64_t character = session.character->id;
  // From here the gold, the goods and the saved stock stand or fall with Commit. The steps are
  // joined by &&, so the first failure skips the rest.
  ItemBatch batch(store);
  bool done = ConsumeFromBackpack(batch, store, character, store.GoldType(), cost) &&
              batch.Give(character, w.type, amount, stackable, session.character->name) != 0;
  // The batch does not cover the count in memory, so it is noted here and put back by hand if a
  // step or the commit fails.
  const int before = shop.left[ware];
  if (done && counted) {
    shop.left[ware] -= amount;
    done = SaveStock(shop, ware);
  }
  if (!done || !batch.Commit()) {
    shop.left[ware] = before;
    Say(session, "The merchant cannot sell that now.");
    return false;
  }
  // Only after the commit, so no client is shown a change that did not last.
  items_.Announce(batch.Changes());
  if (counted) SendWare(shop, ware);
  return true;
}

std::string Shops::OnSell(Session& session, const wire::Fields& fields) {
  const int64_t amount = fields.Number("quantity");
  if (amount < 1) return "shop sell quantity " + std::to_string(amount);
  Visit* visit = VisitOf(session);
  if (visit == nullptr || visit->mode != kSellMode) return {};
  const Shop& shop = shops_[visit->shop];
  if (!NearMerchant(session, shop)) {
    EndVisit(session, true);
    return {};
  }
  const Item* item = items_.Store().Find(static_cast<uint32_t>(fields.Number("object")));
  // The id comes from the client and may name any item, so it must lie in this character's
  // backpack and not be on the pointer.
  const bool owned = item != nullptr && item->place.where == ItemWhere::kBackpack &&
                     item->place.owner == session.character->id && session.items.held != item->id;
  if (!owned || item->amount < amount) {
    Say(session, "You do not have that to sell.");
    return {};
  }
  const int price = SellPrice(item->type);
  if (price <= 0) {
    Say(session, "The merchant does not buy that.");
    return {};
  }
  if (Sell(session, *item, static_cast<int32_t>(amount), price)) SendOpen(session, shop, kSellMode);
  return {};
}

bool Shops::Sell(Session& session, const Item& item, int32_t amount, int price) {
  ItemStore& store = items_.Store();
  const int64_t value = static_cast<int64_t>(price) * amount;
  if (store.GoldType() < 0 || value > kMaxStack) return false;
  // The item may be gone once the batch has run: what the answer needs is taken first.
  const uint32_t id = item.id;
  const int type = item.type;
  // Zero when the whole stack is sold.
  const int32_t left = item.amount - amount;
  ItemBatch batch(store);
  const bool done = batch.Consume(id, amount) &&
                    batch.Give(session.character->id, store.GoldType(), static_cast<int32_t>(value), true) != 0;
  if (!done || !batch.Commit()) {
    Say(session, "The merchant cannot buy that now.");
    return false;
  }
  items_.Announce(batch.Changes());
  // The entry shows what is left of the stack (nothing: it leaves the list).
  wire::WriteMessage(*session.link, kMsgShopItem, {kCountedStock | type, id, left, price});
  return true;
}

}  // namespace server
