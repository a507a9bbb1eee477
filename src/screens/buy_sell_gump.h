#pragma once
// The merchant's question "Buy or Sell?": the answer asks the server for the goods list (BUY) or
// for what the merchant would buy of the player's things (SELL). At most one is open.
#include <cstdint>

#include "gui/base_gump.h"

class BuySellGump : public BaseGump {
public:
  // Its own id: the shop's would let a search by id take one for the other.
  static constexpr int32_t kId = 267;
  static constexpr int32_t kBuyId = 31232;
  static constexpr int32_t kSellId = 31233;
  static constexpr int32_t kWidth = 224;
  static constexpr int32_t kHeight = 64;

  BuySellGump();

  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static BuySellGump* Current() { return current; }

private:
  static BuySellGump* current;
};
