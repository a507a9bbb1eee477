#pragma once
// One of the shop's twelve cart slots: the chosen item's figure, framed while the pointer is over
// it (the shop then writes its amount and name). A double click takes it back to the list.
#include "screens/shop_list_item_gump.h"

class CartItemGump : public ShopListItemGump {
public:
  static constexpr int32_t kSide = 21;

  CartItemGump(BaseGump* parent, int32_t id, ShopRecord* record);

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void Draw(int32_t x, int32_t y) override;
};
