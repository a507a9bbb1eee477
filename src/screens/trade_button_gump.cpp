/*
 * Ties one slot's TradeItem record to the mouse: the bound record supplies the drawn figure and
 * the hover text, while a double click hands the window only the slot id.
 */
#include "screens/trade_button_gump.h"

#include "screens/trade_box_gump.h"
#include "screens/trade_item.h"

TradeButtonGump::TradeButtonGump(TradeBoxGump* owner, int32_t id, int32_t x, int32_t y)
    : ButtonGump(owner, id, nullptr), slotId(id), window(owner) {
  rect = GumpRect{0, 0, kSide, kSide};
  MoveTo(x, y);
}

void TradeButtonGump::Bind(TradeItem* record) {
  item = record;
  // The image receives the type only here, so a record whose type changes later must be bound
  // again.
  image.SetType(record != nullptr ? record->type : 0);
}

void TradeButtonGump::OnLeftButton(const GuiEvent& event) {
  // A single click does nothing; the window decides what a double click on this slot means.
  if (event.pressed == 0 || event.doubleClick == 0 || item == nullptr) return;
  window->SlotDoubleClicked(slotId);
}

void TradeButtonGump::OnMouseMove(const GuiEvent&) {
  if (item != nullptr) window->ShowHover(*item);
}

void TradeButtonGump::OnMouseLeave() {
  window->ClearHover();
}

void TradeButtonGump::Draw(int32_t x, int32_t y) {
  if (item != nullptr && item->type != 0) image.Draw(x + 1, y + 1);
}
