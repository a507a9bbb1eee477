// Merchants and crafting against the in-process server: a scripted player asks a merchant, buys
// bread and a lantern with the starter gold, is refused what it cannot pay for and what is sold
// out, sells a fish, is refused a sale of what it does not hold, walks away and the shop closes;
// at an anvil it makes a dagger from ore and its skill gains; the stock is kept in the database,
// and a database of the previous version keeps its characters.
#include "server/shops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/character_store.h"
#include "server/recipes.h"
#include "server/world_data.h"
#include "server_harness.h"
#include "shell/byte_order.h"
#include "world/object_type.h"
#include "world/skill_manager.h"

namespace server_test {
namespace {

constexpr int kLantern = 70;
constexpr int kAnvil = 8;
constexpr int kFish = 125;
constexpr int kOre = 128;
constexpr int kChainMail = 241;
constexpr int kMerchantType = 401;
constexpr int kMerchantX = kStartX;
constexpr int kMerchantY = kStartY + 2;
constexpr int kAnvilX = kStartX - 1;
constexpr int kAnvilY = kStartY - 2;
constexpr int kBlacksmithing = 28;
constexpr int kStarterGold = 100;
constexpr int kStarterBread = 5;
constexpr uint32_t kCounted = 0x8000;

// A merchant two tiles south of the start with five wares, and an anvil north-west of it.
void AddShopAndAnvil(server::WorldData& data) {
  data.SetType(kLantern, "lantern", 1, 0);
  data.SetType(kFish, "fish", 1, kTypeStackable);
  data.SetType(kOre, "iron ore", 1, kTypeStackable);
  data.SetType(kChainMail, "chain mail", kFamilyArmour, 0);
  data.SetType(kAnvil, "anvil", kFamilyScenery, kTypeFixed);
  data.SetType(kMerchantType, "merchant", kFamilyCreature, 0);
  server::CreatureHome merchant{{0, kMerchantX, kMerchantY, kMerchantType}, 0, "Tomas Provisioner"};
  merchant.shop = 1;
  data.MutableCreatures().push_back(merchant);
  data.AddWare(0, 1, {kTestBread, 3, server::Ware::kUnlimitedStock});
  data.AddWare(0, 1, {kLantern, 20, 2});
  data.AddWare(0, 1, {kFish, 4, server::Ware::kUnlimitedStock});
  data.AddWare(0, 1, {kOre, 5, server::Ware::kUnlimitedStock});
  data.AddWare(0, 1, {kChainMail, 500, 1});
  data.MutableObjects().push_back({0, kAnvilX, kAnvilY, kAnvil});
  std::snprintf(data.MutableSkills().GetSkill(kBlacksmithing)->name.data(), 32, "%s", "Blacksmithing");
}

uint32_t WareId(int ware) {
  return server::Shops::kFirstWareId + static_cast<uint32_t>(ware);
}

class ShopsTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(player.EnterAsNew("ann-ticket", "Ann")); }
  int64_t Character() const { return 1; }
  int64_t CountOf(int type) {
    return harness.Server().Items().Store().CountOf(server::ItemPlace::Backpack(Character()), type);
  }
  uint32_t Merchant() {
    const auto& homes = harness.Server().GetWorldData().Creatures();
    for (size_t i = 0; i < homes.size(); ++i)
      if (homes[i].shop == 1) return server::kFirstCreatureId + static_cast<uint32_t>(i);
    return 0;
  }
  uint32_t AnvilObject() {
    const auto& objects = harness.Server().GetWorldData().Objects();
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i].type == kAnvil) return server::kFirstObjectId + static_cast<uint32_t>(i);
    return 0;
  }
  // Sends what was written and collects the answer.
  void Exchange() {
    player.inbox.clear();
    player.Send();
    player.Collect();
  }
  std::vector<ServerMessage> All(uint8_t type) const {
    std::vector<ServerMessage> found;
    std::copy_if(player.inbox.begin(), player.inbox.end(), std::back_inserter(found),
                 [type](const ServerMessage& m) { return m.type == type; });
    return found;
  }
  bool Said(const std::string& text) const {
    return std::any_of(player.inbox.begin(), player.inbox.end(), [&](const ServerMessage& m) {
      return m.type == kMsgChatLine && !m.texts.empty() && m.texts[0] == text;
    });
  }
  void OpenShop(bool buy) {
    WriteUseObject(player.Link(), Merchant());
    Exchange();
    ASSERT_EQ(player.Count(kMsgShopChoice), 1u);
    if (buy) {
      WriteShopBuyList(player.Link());
    } else {
      WriteShopSellList(player.Link());
    }
    Exchange();
    ASSERT_NE(player.Last(kMsgShopOpen), nullptr);
  }
  // The gold of the last shop message.
  int64_t ShownGold() const { return player.Last(kMsgShopOpen) != nullptr ? player.Last(kMsgShopOpen)->values[0] : -1; }

  ServerHarness harness{std::function<void(server::WorldData&)>(AddShopAndAnvil)};
  TestPlayer player{harness};
};

TEST_F(ShopsTest, BuyingBreadAndALanternTakesTheirPriceAndTheGoodsArrive) {
  ASSERT_NE(Merchant(), 0u);
  OpenShop(true);
  const ServerMessage* open = player.Last(kMsgShopOpen);
  EXPECT_EQ(open->texts, (std::vector<std::string>{"Tomas Provisioner"}));
  EXPECT_EQ(open->values, (std::vector<int64_t>{kStarterGold, Merchant(), 0}));
  const std::vector<ServerMessage> wares = All(kMsgShopItem);
  ASSERT_EQ(wares.size(), 5u);
  EXPECT_EQ(wares[0].values, (std::vector<int64_t>{kTestBread, WareId(0), 0, 3}));
  EXPECT_EQ(wares[1].values, (std::vector<int64_t>{static_cast<int16_t>(kCounted | kLantern), WareId(1), 2, 20}));

  WriteShopBuy(player.Link(), WareId(0), 4);
  WriteShopBuy(player.Link(), WareId(1), 1);
  Exchange();
  EXPECT_EQ(CountOf(kTestGold), kStarterGold - 12 - 20);
  EXPECT_EQ(CountOf(kTestBread), kStarterBread + 4);
  EXPECT_EQ(CountOf(kLantern), 1);
  EXPECT_EQ(ShownGold(), kStarterGold - 32);
  EXPECT_GE(player.Count(kMsgContainerItem), 2u);  // the backpack shows the goods
  EXPECT_EQ(harness.Server().Merchants().StockLeft(Merchant(), kLantern), 1);
  // The lantern's entry is told its new stock.
  EXPECT_EQ(player.Last(kMsgShopItem)->values,
            (std::vector<int64_t>{static_cast<int16_t>(kCounted | kLantern), WareId(1), 1, 20}));
  // The stock is the database's too: a restarted server still has one lantern.
  harness.Restart();
  EXPECT_EQ(harness.Server().Merchants().StockLeft(Merchant(), kLantern), 1);
}

TEST_F(ShopsTest, NobodyBuysWhatTheyCannotPayForOrWhatIsNotThere) {
  OpenShop(true);
  WriteShopBuy(player.Link(), WareId(4), 1);  // chain mail: 500
  Exchange();
  EXPECT_TRUE(Said("You cannot afford that."));
  EXPECT_EQ(CountOf(kTestGold), kStarterGold);
  EXPECT_EQ(CountOf(kChainMail), 0);
  WriteShopBuy(player.Link(), WareId(3), 21);  // 105 gold of ore
  Exchange();
  EXPECT_TRUE(Said("You cannot afford that."));
  WriteShopBuy(player.Link(), WareId(1), 2);  // two lanterns at once: they do not stack
  WriteShopBuy(player.Link(), WareId(1), 1);
  WriteShopBuy(player.Link(), WareId(1), 1);
  WriteShopBuy(player.Link(), WareId(1), 1);  // the third: sold out
  Exchange();
  EXPECT_TRUE(Said("The merchant does not have that many."));
  EXPECT_EQ(CountOf(kLantern), 2);
  EXPECT_EQ(CountOf(kTestGold), kStarterGold - 40);
  WriteShopBuy(player.Link(), WareId(40), 1);  // no such ware
  Exchange();
  EXPECT_TRUE(Said("The merchant does not sell that."));
  // The player leaves: a purchase after that is not answered.
  WriteShopLeave(player.Link());
  WriteShopBuy(player.Link(), WareId(0), 1);
  Exchange();
  EXPECT_EQ(CountOf(kTestBread), kStarterBread);
  // The leave is answered, which frees the client's next request.
  EXPECT_EQ(player.Count(kMsgShopClose), 1u);
  // A quantity of nothing is a client that misbehaves.
  OpenShop(true);
  WriteShopBuy(player.Link(), WareId(0), 0);
  player.Send();
  EXPECT_TRUE(player.Closed());
}

TEST_F(ShopsTest, SellingAFishBringsGoldAndWhatIsNotHeldIsNotBought) {
  OpenShop(true);
  WriteShopBuy(player.Link(), WareId(2), 2);
  Exchange();
  ASSERT_EQ(CountOf(kFish), 2);
  const int64_t gold = CountOf(kTestGold);
  WriteShopLeave(player.Link());
  Exchange();
  OpenShop(false);
  EXPECT_EQ(player.Last(kMsgShopOpen)->values.back(), 1);  // selling
  const std::vector<ServerMessage> offers = All(kMsgShopItem);
  const auto fishOffer = std::find_if(offers.begin(), offers.end(),
                                      [](const ServerMessage& m) { return (m.values[0] & 0x7FFF) == kFish; });
  ASSERT_NE(fishOffer, offers.end());
  EXPECT_EQ(fishOffer->values[2], 2);  // the stack
  EXPECT_EQ(fishOffer->values[3], 2);  // half the merchant's price
  // Gold is not for sale, and neither is what no merchant sells.
  EXPECT_TRUE(std::none_of(offers.begin(), offers.end(),
                           [](const ServerMessage& m) { return (m.values[0] & 0x7FFF) == kTestGold; }));
  const auto fish = static_cast<uint32_t>(fishOffer->values[1]);
  WriteShopSell(player.Link(), fish, 1);
  Exchange();
  EXPECT_EQ(CountOf(kFish), 1);
  EXPECT_EQ(CountOf(kTestGold), gold + 2);
  EXPECT_EQ(ShownGold(), gold + 2);
  // Not held: a chest's item, an id that is nothing, more than the stack.
  WriteShopSell(player.Link(), 0x654321, 1);
  WriteShopSell(player.Link(), fish, 5);
  Exchange();
  EXPECT_TRUE(Said("You do not have that to sell."));
  EXPECT_EQ(CountOf(kFish), 1);
  EXPECT_EQ(CountOf(kTestGold), gold + 2);
  // Buying on a selling visit is not answered.
  WriteShopBuy(player.Link(), WareId(0), 1);
  Exchange();
  EXPECT_EQ(CountOf(kTestGold), gold + 2);
}

TEST_F(ShopsTest, WalkingAwayClosesTheShop) {
  OpenShop(true);
  WriteMove(player.Link(), 1);  // north: three tiles from the merchant
  Exchange();
  EXPECT_EQ(player.Count(kMsgShopClose), 1u);
  WriteShopBuy(player.Link(), WareId(0), 1);
  Exchange();
  EXPECT_EQ(CountOf(kTestBread), kStarterBread);
  // From there the merchant is out of reach.
  WriteMove(player.Link(), 1);
  WriteUseObject(player.Link(), Merchant());
  Exchange();
  EXPECT_EQ(player.Count(kMsgShopChoice), 0u);
  EXPECT_TRUE(Said("That is too far away."));
}

TEST_F(ShopsTest, ADaggerIsMadeAtTheAnvilFromOre) {
  OpenShop(true);
  WriteShopBuy(player.Link(), WareId(3), 2);
  WriteShopLeave(player.Link());
  Exchange();
  ASSERT_EQ(CountOf(kOre), 2);
  WriteMove(player.Link(), 1);  // beside the anvil
  WriteUseObject(player.Link(), AnvilObject());
  Exchange();
  const ServerMessage* menu = player.Last(kMsgRecipeMenu);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->texts, (std::vector<std::string>{"Blacksmith"}));
  const ServerMessage* list = player.Last(kMsgRecipeList);
  ASSERT_NE(list, nullptr);
  // Value and type pairs, the dagger among them (the test world knows a dagger and a helmet).
  EXPECT_EQ(list->values, (std::vector<int64_t>{10, kTestDagger, 20, kTestHelmet, 50, kChainMail, 0}));
  WriteMakeRecipe(player.Link(), kTestHelmet);  // four ore: two are not enough
  Exchange();
  EXPECT_TRUE(Said("You do not have the iron ore for that."));
  EXPECT_EQ(CountOf(kOre), 2);
  WriteMakeRecipe(player.Link(), kTestDagger);  // the menu went with the last choice
  Exchange();
  EXPECT_EQ(CountOf(kOre), 2);
  EXPECT_EQ(player.Count(kMsgNoOperation), 1u);  // answered all the same
  WriteUseObject(player.Link(), AnvilObject());
  WriteMakeRecipe(player.Link(), kTestDagger);
  Exchange();
  EXPECT_EQ(CountOf(kOre), 0);
  EXPECT_EQ(CountOf(kTestDagger), 2);  // the starter's and the new one
  EXPECT_TRUE(Said("You make the dagger."));
  const ServerMessage* gain = player.Last(kMsgSkillExperience);
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->values, (std::vector<int64_t>{kBlacksmithing, 10}));
  // What the menu does not offer is not made, and a forged type is not either.
  WriteUseObject(player.Link(), AnvilObject());
  WriteMakeRecipe(player.Link(), kFish);
  Exchange();
  EXPECT_TRUE(Said("You do not know how to make that."));
}

TEST(ShopsSchemaTest, ADatabaseOfThePreviousVersionKeepsItsCharacters) {
  const OlderDatabase older("shops");
  ASSERT_EQ(older.Error(), "");
  {
    server::Database db;
    ASSERT_EQ(db.Open(older.Path(), older.Version()), "");
    EXPECT_FALSE(db.Prepare("SELECT 1 FROM shop_stock").Valid());
  }
  server::Database db;
  ASSERT_EQ(db.Open(older.Path()), "");
  EXPECT_EQ(db.SchemaVersion(), server::Database::kSchemaVersion);
  EXPECT_TRUE(db.Prepare("INSERT INTO shop_stock (shop, type, left) VALUES (1, 70, 1)").Run());
  server::CharacterStore characters(db);
  std::optional<server::CharacterRecord> elder = characters.Load(1, 0);
  ASSERT_TRUE(elder);
  EXPECT_EQ(elder->name, "Elder");
}

}  // namespace
}  // namespace server_test
