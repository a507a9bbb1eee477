/*
 * Draws one recipe row of the trade-skill menu and reports a double click on it. The row keeps a
 * pointer to a record owned elsewhere, so that record must outlive the row or be replaced through
 * Bind. Bind also gives the two images their types, which do not follow the record by themselves.
 */
#include "screens/object_list_item_gump.h"

#include <cstring>

#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "render/primitives.h"
#include "world/components.h"
#include "world/object_type_manager.h"

namespace {

constexpr int kTextColour = 24;
constexpr int kHoveredTextColour = 241;
constexpr uint8_t kFrameColour = 227;
constexpr int kAlignRight = 1;

}  // namespace

ObjectListItemGump::ObjectListItemGump(BaseGump* parentGump, int32_t gumpId, const ShownRecipe* bound)
    : ButtonGump(parentGump, gumpId, nullptr) {
  rect = GumpRect{0, 0, kWidth, kHeight};
  record = bound;
}

void ObjectListItemGump::Bind(const ShownRecipe* newRecord, int32_t iconType) {
  record = newRecord;
  // A null record gives type 0, so the image does not keep the object of the recipe shown before.
  objectImage.SetType(record != nullptr ? record->objectType : 0);
  iconImage.SetType(iconType);
}

// Only a double click on a row that shows a recipe chooses: an empty row has nothing to make.
void ObjectListItemGump::OnLeftButton(const GuiEvent& event) {
  if (event.doubleClick == 0 || !HasRecipe() || gGuiEventDispatcher == nullptr) return;
  GuiEvent command = MakeCommand(parent, this, id, id);
  // The position goes along because the row's id says only where it is on the screen, which means
  // another recipe after scrolling.
  command.x = record->position;
  gGuiEventDispatcher->SendEvent(command);
}

void ObjectListItemGump::OnMouseMove(const GuiEvent& event) {
  hovered = 1;
  ButtonGump::OnMouseMove(event);
}

void ObjectListItemGump::OnMouseLeave() {
  hovered = 0;
}

void ObjectListItemGump::Draw(int32_t x, int32_t y) {
  // Also guards the record's use below, which has no null test of its own.
  if (!HasRecipe()) return;
  if (hovered != 0) {
    FrameRect(kFrameColour, x + 2, y, x + 21, y + 19);
    HLine(x + 22, y + 19, x + 264, kFrameColour);
  }
  objectImage.Draw(x + 4, y + 2);
  const ObjectType* type = gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(record->objectType) : nullptr;
  FontHandle font = WindowFont(hovered != 0 ? kHoveredTextColour : kTextColour);
  // The name's length is limited to its array, as a name that fills it has no closing zero. With
  // no type record the name is left out, but the value and icon are still drawn.
  if (type != nullptr)
    DrawString(font, {type->name.data(), strnlen(type->name.data(), type->name.size())}, x + 26, y + 6);
  DrawAligned(font, kAlignRight, x + 209, y + 6, "@E3%d@83", record->value);
  iconImage.Draw(x + 210, y + 2);
}
