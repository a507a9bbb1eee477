/*
 * Draws one cart slot and records in ShopGump's shared hovered slot number which filled slot the
 * pointer is over, with -1 for none; clicks on an empty slot are dropped.
 */
#include "screens/cart_item_gump.h"

#include "render/primitives.h"
#include "screens/shop_gump.h"
#include "screens/shop_record.h"

namespace {

constexpr uint8_t kFrameColour = 227;

int32_t SlotOf(const ShopRecord* record) {
  return record != nullptr ? record->position - ShopGump::kCartPosition : -1;
}

}  // namespace

CartItemGump::CartItemGump(BaseGump* parentGump, int32_t gumpId, ShopRecord* bound)
    : ShopListItemGump(parentGump, gumpId, bound) {
  rect = GumpRect{0, 0, kSide, kSide};
}

void CartItemGump::OnLeftButton(const GuiEvent& event) {
  if (HasItem()) ShopListItemGump::OnLeftButton(event);
}

void CartItemGump::OnMouseMove(const GuiEvent& event) {
  ShopListItemGump::OnMouseMove(event);
  ShopGump::SetHoveredCartSlot(HasItem() ? SlotOf(record) : -1);
}

void CartItemGump::OnMouseLeave() {
  ShopListItemGump::OnMouseLeave();
  // Cleared only while it still names this slot: a leave that arrives after another slot's move
  // must not wipe that slot's number.
  if (ShopGump::HoveredCartSlot() == SlotOf(record)) ShopGump::SetHoveredCartSlot(-1);
}

void CartItemGump::Draw(int32_t x, int32_t y) {
  if (!HasItem()) return;
  if (hovered != 0) FrameRect(kFrameColour, x, y, x + 19, y + 19);
  image.Draw(x + 2, y + 2);
}
