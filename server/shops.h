#pragma once
// The merchants of the town: each keeps a shop of the data set's wares (counted or unlimited
// stock, a price in gold each). Using a merchant within reach asks "Buy or Sell?"; the answer
// opens the shop with the goods list (or, to sell, the player's saleable things). Every purchase
// and sale is one item batch: the gold, the goods and the merchant's stock change together or
// not at all, and nothing is bought that the player cannot pay for nor sold that the player does
// not hold, whatever the client sends. The game server calls it from a few places: start, the
// use of an object, the shop commands, each step and leaving the world.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/wire_layout.h"
#include "server/database.h"
#include "server/item_rules.h"
#include "server/session.h"
#include "server/world.h"
#include "server/world_data.h"

namespace server {

// The schema step of the shops: the merchants' counted stock.
const std::vector<std::string_view>& ShopsSchemaStep();

class Shops {
public:
  // Across a counter: a merchant is within reach two tiles away.
  static constexpr int kReach = 2;
  // The goods of shop s are the objects kFirstWareId + kMaxWares x s + ware (never real items).
  static constexpr uint32_t kFirstWareId = 0x7C0000;
  static constexpr int kMaxWares = 64;
  // Amounts travel as signed shorts.
  static constexpr int32_t kMostPerCommand = 32767;
  // A merchant refills what was bought up this often (virtual seconds).
  static constexpr double kRestockSeconds = 600;
  static constexpr int kBuyMode = 0;
  static constexpr int kSellMode = 1;

  Shops(Database& db, const WorldData& data, World& world, ItemRules& items);

  // Reads the stock left from earlier runs. False when it cannot be read.
  bool Start();
  // A use of the object: true when it is a merchant (who asks "Buy or Sell?" when within reach).
  bool Use(Session& session, uint32_t object, double now);
  static bool Handles(uint8_t command);
  // Answers one of the shop commands, read whole; the empty text, or why the connection must end.
  std::string HandleCommand(Session& session, const wire::Fields& fields);
  // After a step: a player who walked away from the merchant is told the shop closed.
  void PlayerMoved(Session& session);
  void Leave(Session& session);

  // What a merchant pays for one of the type: half the lowest price any shop asks, at least 1;
  // 0 for what no shop sells (and gold).
  int SellPrice(int type) const;
  // Counted stock left of a ware (Ware::kUnlimitedStock for unlimited); for tests and tools.
  int StockLeft(uint32_t merchant, int type) const;
  size_t ShopCount() const { return shops_.size(); }

private:
  struct Shop {
    size_t creature = 0;  // among the data's creatures
    uint32_t merchant = 0;
    int64_t key = 0;  // map and shop number, what the stock is kept under
    std::string name;
    std::vector<Ware> wares;
    std::vector<int> left;  // counted stock left per ware
    double restocked = -1;  // -1: not yet visited in this run
  };
  struct Visit {
    size_t shop = 0;
    int mode = -1;  // -1 until the player answered the question
  };

  Shop* ShopOf(uint32_t merchant);
  Visit* VisitOf(const Session& session);
  bool NearMerchant(const Session& session, const Shop& shop) const;
  // The visit ends: the client's shop is told to close when tellClient.
  void EndVisit(Session& session, bool tellClient);
  void Restock(Shop& shop, double now);
  bool SaveStock(const Shop& shop, size_t ware);
  int64_t GoldOf(const Session& session) const;
  void SendOpen(Session& session, const Shop& shop, int mode);
  void SendBuyList(Session& session, const Shop& shop);
  void SendSellList(Session& session);
  // The ware's entry again to everyone looking at that shop's goods.
  void SendWare(const Shop& shop, size_t ware);
  void Say(Session& session, std::string_view text);
  std::string OnList(Session& session, int mode);
  std::string OnBuy(Session& session, const wire::Fields& fields);
  std::string OnSell(Session& session, const wire::Fields& fields);
  bool Buy(Session& session, Shop& shop, size_t ware, int32_t amount);
  bool Sell(Session& session, const Item& item, int32_t amount, int price);

  Database& db_;
  const WorldData& data_;
  World& world_;
  ItemRules& items_;
  std::vector<Shop> shops_;
  std::unordered_map<uint32_t, size_t> shopOfMerchant_;
  std::unordered_map<int, Visit> visits_;  // by session number
  std::unordered_map<int, Session*> visitors_;
  std::unordered_map<int, int> sellPrices_;  // by type
  Statement loadStock_, saveStock_;
};

}  // namespace server
