#pragma once
// The in-game store window: the product list of the tab and sort order chosen with its links,
// the token balance in the title, the selected product's details, and the links that buy, use,
// make recurring or stop, ask for details, buy tokens on the web and open the token transfer.
// The server opens and closes it and reports every change; at most one exists (Current()).
#include <array>
#include <cstdint>

#include "gui/base_gump.h"

class HyperLinkButton;
class ProductList;
struct StoreProduct;

class PurchaseItemGump : public BaseGump {
public:
  static constexpr int32_t kId = 28688;
  static constexpr uint32_t kEventMask = 0x26;
  static constexpr int32_t kLeft = 344;
  static constexpr int32_t kTop = 0;

  // Children.
  static constexpr int32_t kBuyId = 31232;
  static constexpr int32_t kUseId = 31233;
  static constexpr int32_t kTransferTokensId = 31234;
  static constexpr int32_t kAddRecurringId = 31235;
  static constexpr int32_t kRemoveRecurringId = 31236;
  static constexpr int32_t kBuyTokensId = 31237;
  static constexpr int32_t kDetailsId = 31238;
  static constexpr int32_t kFirstTabId = 31239;  // "All" .. "Items"
  static constexpr int32_t kTabCount = 5;
  static constexpr int32_t kFirstColumnId = 31244;  // "Item Description" .. "Expires"
  static constexpr int32_t kColumnCount = 4;
  static constexpr int32_t kListLeft = 12;
  static constexpr int32_t kListTop = 65;
  // The rename product's new name.
  static constexpr int32_t kNewNameLength = 31;

  // A child of parent (the in-game screen), or top-level without one.
  explicit PurchaseItemGump(BaseGump* parent);

  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static PurchaseItemGump* Current() { return current; }
  // The list again from the catalogue, and the action links of what stays selected.
  void RebuildList();
  ProductList* List() const { return list; }

  // The actions of the links, on the selected product (nothing without one).
  void Buy();
  void Use();
  void SetRecurring();
  void RequestDetails();
  void ChooseTab(int32_t index);
  void ChooseColumn(int32_t index);
  void OpenTokenTransfer();

private:
  const StoreProduct* Selected() const;
  void ShowActionLinks();
  void DrawDetails(int32_t x, int32_t y) const;

  int32_t background = -1;
  ProductList* list = nullptr;
  std::array<HyperLinkButton*, kTabCount> tabs{};
  std::array<HyperLinkButton*, kColumnCount> columns{};
  HyperLinkButton* buy = nullptr;
  HyperLinkButton* use = nullptr;
  HyperLinkButton* addRecurring = nullptr;
  HyperLinkButton* removeRecurring = nullptr;
  HyperLinkButton* details = nullptr;

  static PurchaseItemGump* current;
};

// The store's web page, opened by "Buy Tokens" and by the token transfer's "TOKENS:".
void OpenStoreWebPage();
// The trade window is open (a transfer then is refused).
bool TradeWindowOpen();
