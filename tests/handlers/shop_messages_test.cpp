// The shop and recipe messages on the client's side, through the real dispatch table: each is read
// whole (the sentinel behind it in the same frame shows a short or long read), opens or fills its
// window, and the merchant's going and the player's fall end the shop.
#include <cstdio>
#include <vector>

#include "net/client_services.h"
#include "net/components.h"
#include "net/wire_constants.h"
#include "screen_messages_fixture.h"
#include "screens/buy_sell_gump.h"
#include "screens/game_gui.h"
#include "screens/object_box_gump.h"
#include "screens/shop_gump.h"
#include "world/camera.h"

namespace {

using Values = std::vector<int64_t>;

constexpr int32_t kMerchant = 300;

class ShopMessagesTest : public ScreenMessagesTest {
protected:
  void SetUp() override {
    ScreenMessagesTest::SetUp();
    screen = &EnterWorld();
    PlaceMobile(kMerchant, kTownsfolkType, 11, 10, 100);
    ObjectBoxGump::ResetCategories();
    Sent();
  }
  void WriteOpen(const char* title, int32_t money, int32_t merchant, uint8_t mode) {
    Out().WriteType(kMsgShopOpen);
    Out().WriteString(title);
    Out().WriteInt(static_cast<uint32_t>(money));
    Out().WriteId(static_cast<uint32_t>(merchant));
    Out().WriteByte(mode);
  }
  void WriteItem(uint16_t typeWord, int32_t object, int32_t quantity, int32_t price) {
    Out().WriteType(kMsgShopItem);
    Out().WriteShort(typeWord);
    Out().WriteId(static_cast<uint32_t>(object));
    Out().WriteInt(static_cast<uint32_t>(quantity));
    Out().WriteInt(static_cast<uint32_t>(price));
  }
  void WriteBare(uint8_t type) { Out().WriteType(type); }

  GameGUI* screen = nullptr;
};

TEST_F(ShopMessagesTest, TheChoiceOpensOnceAndTheShopFillsAndCloses) {
  WriteBare(kMsgShopChoice);
  WriteBare(kMsgShopChoice);
  DeliverChecked();
  ASSERT_NE(BuySellGump::Current(), nullptr);
  BuySellGump::Current()->CloseGump();

  WriteOpen("Borin the Smith", 1000, kMerchant, 0);
  WriteItem(0x8000 | kItemType, 900, 3, 25);
  WriteItem(kStackType, 901, 0, 2);
  WriteItem(0x8000 | kItemType, 900, 2, 20);  // listed: new amount and price
  DeliverChecked();
  ShopGump* shop = ShopGump::Current();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Gold(), 1000);
  EXPECT_EQ(shop->MerchantId(), kMerchant);
  EXPECT_TRUE(shop->Buying());
  ASSERT_EQ(shop->ListCount(), 2);
  EXPECT_EQ(shop->ListEntry(0).objectType, kStackType);
  EXPECT_EQ(shop->ListEntry(0).unlimited, 1);
  EXPECT_EQ(shop->ListEntry(1).amount, 2);
  EXPECT_EQ(shop->ListEntry(1).price, 20);

  // A fresh 67 resets the gold and the mode of the open shop; an unknown merchant is none.
  WriteOpen("", 40, 0x7777, 1);
  DeliverChecked();
  EXPECT_EQ(ShopGump::Current(), shop);
  EXPECT_EQ(shop->Gold(), 40);
  EXPECT_FALSE(shop->Buying());
  EXPECT_EQ(shop->MerchantId(), 0);

  WriteBare(kMsgShopClose);
  WriteBare(kMsgShopClose);  // no shop: nothing
  DeliverChecked();
  EXPECT_EQ(ShopGump::Current(), nullptr);
  EXPECT_TRUE(Sent().empty());
  // Items without a shop are read and dropped.
  WriteItem(kStackType, 901, 0, 2);
  DeliverChecked();
}

TEST_F(ShopMessagesTest, TheMerchantGoingEndsTheShopEvenWithARequestPending) {
  WriteOpen("", 100, kMerchant, 0);
  Out().WriteType(kMsgObjectRemoved);
  Out().WriteId(555);  // another object: the shop stays
  DeliverChecked();
  ASSERT_NE(ShopGump::Current(), nullptr);
  Out().WriteType(kMsgObjectRemoved);
  Out().WriteId(kMerchant);
  DeliverChecked();
  EXPECT_EQ(ShopGump::Current(), nullptr);
  EXPECT_EQ(OfType(Sent(), kCmdShopLeave), (std::vector<PeerCommand>{{kCmdShopLeave, Values{}, {}}}));
  // With a request pending the shop still ends; the server is told when it can be.
  auto* shop = new ShopGump(kMerchant);
  gClientServices->requestPending = 1;
  shop->EndShop();
  EXPECT_EQ(ShopGump::Current(), nullptr);
  EXPECT_TRUE(Sent().empty());
  gClientServices->requestPending = 0;
  WriteOpen("", 100, 0, 0);
  DeliverChecked();
  ASSERT_NE(ShopGump::Current(), nullptr);
  WriteBare(kMsgPlayerDied);
  DeliverChecked();
  EXPECT_EQ(ShopGump::Current(), nullptr);
}

TEST_F(ShopMessagesTest, TheRecipeMenuOpensOnceAndTakesItsList) {
  Out().WriteType(kMsgRecipeMenu);
  Out().WriteString("Blacksmith");
  Out().WriteShort(kItemType);
  Out().WriteType(kMsgRecipeMenu);
  Out().WriteString("Cooking");
  Out().WriteShort(kItemType);
  Out().WriteType(kMsgRecipeList);
  Out().WriteByte(0);  // an empty list
  Out().WriteType(kMsgRecipeList);
  for (const auto& [value, type] : {std::pair{12, kWeaponType}, {4, kArmourType}, {9, kWeaponType}}) {
    Out().WriteByte(static_cast<uint8_t>(value));
    Out().WriteShort(static_cast<uint16_t>(type));
  }
  Out().WriteByte(0);
  DeliverChecked();
  ObjectBoxGump* menu = ObjectBoxGump::Current();
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu->SkillName(), "Blacksmith");
  EXPECT_EQ(menu->RecipeCount(), 3);
  ASSERT_EQ(menu->ShownCount(), 2);
  EXPECT_EQ(menu->Shown(0).value, 9);
  EXPECT_EQ(menu->Shown(1).value, 12);
}

}  // namespace
