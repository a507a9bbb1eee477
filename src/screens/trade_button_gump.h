#pragma once
// One item slot of the trade window: draws its record's figure, names the item under the pointer
// and passes double clicks to the window. The button's own press and command are not used.
#include <cstdint>

#include "gui/button_gump.h"
#include "gui/image.h"

class TradeItem;
class TradeBoxGump;

class TradeButtonGump : public ButtonGump {
public:
  static constexpr int32_t kSide = 17;

  TradeButtonGump(TradeBoxGump* window, int32_t id, int32_t x, int32_t y);

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void Draw(int32_t x, int32_t y) override;

  // Shows the record (null: nothing) and takes its type's figure.
  void Bind(TradeItem* record);
  const TradeItem* Record() const { return item; }

  int32_t slotId = 0;

private:
  TradeBoxGump* window;
  TradeItem* item = nullptr;
  Image image;
};
