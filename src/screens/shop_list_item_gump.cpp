/*
 * Draws one shop record as a row and reports a double click on it to the parent window. The row
 * does not own the record: the shop binds it to an entry, or to none, and binds again after
 * scrolling or sorting. Amount, name and price are read at each draw, but the figure is set in
 * Bind, so a changed object type needs a new binding.
 */
#include "screens/shop_list_item_gump.h"

#include <cstring>
#include <string>

#include "gui/components.h"
#include "gui/format_thousands.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "render/primitives.h"
#include "screens/shop_record.h"
#include "world/components.h"
#include "world/object_type_manager.h"

namespace {

constexpr int kTextColour = 24;
constexpr int kHoveredTextColour = 241;
constexpr uint8_t kFrameColour = 227;
constexpr int kAlignRight = 1;
constexpr int32_t kPlainLimit = 999;

}  // namespace

ShopListItemGump::ShopListItemGump(BaseGump* parentGump, int32_t gumpId, ShopRecord* bound)
    : ButtonGump(parentGump, gumpId, nullptr) {
  rect = GumpRect{0, 0, kWidth, kHeight};
  Bind(bound);
}

void ShopListItemGump::Bind(ShopRecord* newRecord) {
  record = newRecord;
  // Type 0 stands for no figure, used for a missing record and for an emptied one alike.
  image.SetType(record != nullptr ? record->objectType : 0);
}

bool ShopListItemGump::HasItem() const {
  return record != nullptr && record->objectType != 0;
}

void ShopListItemGump::SendChoice() {
  if (record == nullptr || gGuiEventDispatcher == nullptr) return;
  GuiEvent command = MakeCommand(parent, this, id, id);
  // The position, not the row's id, names the entry, because the same row shows different entries
  // as the list scrolls.
  command.x = record->position;
  gGuiEventDispatcher->SendEvent(command);
}

// Only a double click chooses; a single one is how the player looks before choosing.
void ShopListItemGump::OnLeftButton(const GuiEvent& event) {
  if (event.doubleClick != 0 && HasItem()) SendChoice();
}

void ShopListItemGump::OnMouseMove(const GuiEvent& event) {
  hovered = 1;
  ButtonGump::OnMouseMove(event);
}

void ShopListItemGump::OnMouseLeave() {
  hovered = 0;
}

void ShopListItemGump::Draw(int32_t x, int32_t y) {
  // Sold-out and unbound rows draw nothing, which also keeps the sold-out price from ever being
  // shown.
  if (!HasItem()) return;
  FontHandle font = WindowFont(hovered != 0 ? kHoveredTextColour : kTextColour);
  if (hovered != 0) {
    FrameRect(kFrameColour, x + 2, y, x + 21, y + 19);
    HLine(x + 22, y + 19, x + 333, kFrameColour);
  }
  image.Draw(x + 4, y + 2);
  const std::string name = TypeName(record->objectType);
  // Counted stock of 1500 gets a grouped figure in brackets, 12 gives "(12)" before the name, and
  // a single unit or unlimited stock shows the name alone.
  const bool counted = record->unlimited == 0;
  if (counted && record->amount > kPlainLimit) {
    DrawFormatted(font, x + 26, y + 6, "(%s) %s", FormatThousands(record->amount).c_str(), name.c_str());
  } else if (counted && record->amount > 1) {
    DrawFormatted(font, x + 26, y + 6, "(%d) %s", record->amount, name.c_str());
  } else {
    DrawString(font, name, x + 26, y + 6);
  }
  DrawAligned(font, kAlignRight, x + 331, y + 6, "%s", PriceText(record->price).c_str());
}

std::string ShopListItemGump::TypeName(int32_t type) {
  const ObjectType* record = gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(type) : nullptr;
  if (record == nullptr) return {};
  // The name sits in a fixed array that may be full with no closing zero, so the length is bounded
  // by the array's size.
  return std::string(record->name.data(), strnlen(record->name.data(), record->name.size()));
}

std::string ShopListItemGump::PriceText(int32_t price) {
  return "@E3" + (price > kPlainLimit ? FormatThousands(price) : std::to_string(price)) + "@83gp";
}
