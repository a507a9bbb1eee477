#pragma once
// The merchant's shop: the goods list (in selling mode the player's saleable items), a cart of
// twelve slots filled by double clicks on the rows, and OK, which sends one buy or sell command
// per filled slot. The player's gold is kept in the protected value store and shown, in buying
// mode, less what the cart costs. At most one shop is open; while it is, the side windows of the
// in-game screen are hidden.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/base_gump.h"
#include "gui/stored_amount.h"
#include "screens/shop_record.h"

class CartItemGump;
class ShapeButton;
class ShopListItemGump;

class ShopGump : public BaseGump {
public:
  static constexpr int32_t kId = 266;
  static constexpr int32_t kOkId = 31232;
  static constexpr int32_t kCancelId = 31233;
  static constexpr int32_t kDownId = 31234;
  static constexpr int32_t kUpId = 31235;
  static constexpr int32_t kFirstRowId = 31236;
  static constexpr int32_t kFirstCartId = 28672;
  static constexpr int32_t kListSize = 128;
  static constexpr int32_t kCartSize = 12;
  static constexpr int32_t kShownRows = 10;
  static constexpr int32_t kPageStep = 5;
  static constexpr int32_t kCartPosition = 1000;
  // A sold-out entry's price, so that it sorts after every real one.
  static constexpr int32_t kSoldOutPrice = 2147483647;
  static constexpr int32_t kMostUnlimited = 50;
  // Amounts travel as signed shorts: a box never offers more than the wire carries.
  static constexpr int32_t kMostPerCommand = 32767;
  static constexpr int32_t kBuyMode = 0;
  static constexpr uint32_t kCountedStock = 0x8000;

  explicit ShopGump(int32_t merchantId);

  void OnCommand(const GuiEvent& event) override;
  void OnRightButton(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static ShopGump* Current() { return current; }
  // The cart slot under the pointer while it holds an item, else -1.
  static int32_t HoveredCartSlot() { return hoveredCartSlot; }
  static void SetHoveredCartSlot(int32_t slot) { hoveredCartSlot = slot; }

  // Message 67: the mode, the merchant (0 when no such object exists) and the gold.
  void SetTitle(std::string_view text) { title.assign(text.substr(0, 63)); }
  void SetMode(int32_t value) { mode = value; }
  void SetMerchant(int32_t id) { merchantId = id; }
  void SetGold(int32_t value) { gold.Set(value); }
  int32_t Gold() const { return gold.Get(); }
  int32_t Mode() const { return mode; }
  bool Buying() const { return mode == kBuyMode; }
  int32_t MerchantId() const { return merchantId; }

  // Message 70: a listed object takes the new amount and price; a counted one that reaches 0 is
  // sold out like one bought up in the cart. Otherwise the entry is appended while the list has
  // room (a counted entry of nothing has nothing to offer and is not).
  void AddShopItem(int32_t typeWord, int32_t objectId, int32_t amount, int32_t price);
  void SortShopList();
  void RefreshShopRows();
  // A list entry into the first free cart slot, asking for the amount where there is a choice.
  void AddToCart(int32_t position);
  void RemoveFromCart(int32_t slot);
  // OK: one command per filled slot, the gold changed by each, the cart emptied; the shop stays.
  void ConfirmCart();
  // Cancel and the right button: the close command when no request is pending, and only then
  // does the shop close.
  void CloseShop();
  // The game ends the shop (its merchant is gone, the player fell): it closes whatever is
  // pending, and the server hears of it when it can.
  void EndShop();
  void ScrollDown();
  void ScrollUp();

  // The gold line: "@E3Gold: @F3" and the amount, grouped by thousands from 1,000 on.
  static std::string GoldText(int64_t gold);
  // What the filled cart slots cost (or bring), in 64 bits so that no price times amount wraps.
  int64_t CartTotal() const;
  int32_t ListCount() const { return listCount; }
  int32_t FirstShown() const { return firstShown; }
  const ShopRecord& ListEntry(int32_t index) const { return list[static_cast<size_t>(index)]; }
  const ShopRecord& CartSlot(int32_t slot) const { return cart[static_cast<size_t>(slot)]; }
  const ShopListItemGump* Row(int32_t row) const { return rows[static_cast<size_t>(row)]; }
  const ShapeButton* UpArrow() const { return upArrow; }
  const ShapeButton* DownArrow() const { return downArrow; }

  // The amount box's prompts.
  static constexpr const char* kBuyPrompt = "How much do you wish to buy:";
  static constexpr const char* kSellPrompt = "How much do you wish to sell:";

private:
  // The amount of the entry to put into the cart: 1, or what the player chose; 0 or less when
  // nothing is to be added (-666: the game closed the box).
  int32_t ChooseAmount(const ShopRecord& entry);
  static void Empty(ShopRecord& record);
  void SellOut(ShopRecord& entry);
  void SetCartImage(int32_t slot);
  void DrawTexts(int32_t x, int32_t y, int64_t total) const;
  void DrawHoveredSlot(int32_t x, int32_t y) const;

  int32_t merchantId = 0;
  StoredAmount gold{0};
  std::array<ShopRecord, kListSize> list{};
  int32_t listCount = 0;
  int32_t firstShown = 0;
  int32_t mode = kBuyMode;
  std::array<ShopRecord, kCartSize> cart{};
  int32_t shopBox = -1;
  int32_t buyBanner = -1;
  int32_t sellBanner = -1;
  std::string title;
  std::array<ShopListItemGump*, kShownRows> rows{};
  std::array<CartItemGump*, kCartSize> cartSlots{};
  ShapeButton* upArrow = nullptr;
  ShapeButton* downArrow = nullptr;

  static ShopGump* current;
  static int32_t hoveredCartSlot;
};
