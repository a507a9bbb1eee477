/*
 * Draws one follower's row and reports presses on it to the window. The row owns only its figure
 * and hover flag; everything else is read through a pointer to the window's record at each draw,
 * so changes there show without a call to the row. Drawing also writes back: it refreshes the name
 * and clears the object id of a row without a type.
 */
#include "screens/control_list_item_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "render/primitives.h"
#include "screens/window_art.h"
#include "world/components.h"
#include "world/object_database_manager.h"

namespace {

constexpr int32_t kRowWidth = 335;
constexpr int32_t kRowHeight = 21;
constexpr int32_t kModeLeft = 136;
constexpr int32_t kChosenTop = 10;
constexpr int32_t kNameLeft = 22;
constexpr int32_t kNameTop = 4;
constexpr int32_t kFigureLeft = 104;
constexpr int32_t kFigureTop = 2;
constexpr int32_t kBarLeft = 103;
constexpr int32_t kBarRight = 120;

}  // namespace

// Scales health to 0..17 pixels, rounding down: 50 of 100 gives 8.5, so 8, and 5 of 100 gives 0.
// Health outside 0..maximum is clamped first, so the bar cannot outgrow its frame.
int32_t HealthBarPixels(int32_t health, int32_t maximum) {
  if (maximum <= 0) return 0;
  const int32_t shown = std::clamp(health, 0, maximum);
  return static_cast<int32_t>(static_cast<double>(shown) * (static_cast<double>(ControlListItemGump::kHealthBarPixels) /
                                                            static_cast<double>(maximum)));
}

const char* CurrentModeText(int32_t mode) {
  switch (mode) {
    case FollowerItem::kCommand:
      return "Command Mode";
    case FollowerItem::kProtect:
      return "Protect Mode";
    case FollowerItem::kObliterate:
      return "Obliteration Mode";
    default:
      return "Pet Mode";
  }
}

const char* ChosenModeText(int32_t mode) {
  return mode == FollowerItem::kRelease ? "Release" : CurrentModeText(mode);
}

// Keeps the address of the record, which must outlive the row. Slot 0 stands at 25 and slot 9 at
// 250, so the last row ends above the mode links at 280.
ControlListItemGump::ControlListItemGump(BaseGump* window, FollowerItem& follower)
    : ButtonGump(window, kFirstId + follower.slot, nullptr), record(&follower) {
  rect = GumpRect{0, 0, kRowWidth, kRowHeight};
  MoveTo(kLeft, kSpacing * (follower.slot + 1));
}

void ControlListItemGump::OnLeftButton(const GuiEvent& event) {
  // Releases and double clicks are ignored; each command toggles the selection, so a second one
  // for the same click would undo it.
  if (!event.pressed || event.doubleClick) return;
  GuiEvent command = MakeCommand(parent, this, id, id);
  command.x = record->slot;
  if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->SendEvent(command);
}

void ControlListItemGump::OnMouseMove(const GuiEvent& event) {
  hovered = 1;
  ButtonGump::OnMouseMove(event);
}

void ControlListItemGump::OnMouseLeave() {
  hovered = 0;
}

void ControlListItemGump::Draw(int32_t x, int32_t y) {
  if (record->objectType == 0) {
    hovered = 0;
    // With the id at 0, SendFollowerModes() passes over this slot.
    record->objectId = 0;
    record->objectType = 0;
    return;
  }
  FrameRect(kFrameColour, x + 102, y, x + 121, y + 21);
  HLine(x + 122, y + 10, x + 242, kFrameColour);
  const int32_t bar = HealthBarPixels(record->health, record->maximumHealth);
  // The filled and empty parts join without overlap: with 8 pixels the fill runs from x + 103 to x
  // + 109 and the empty part from x + 110 to x + 120.
  if (bar > 0) HLine(x + kBarLeft, y + 20, x + kBarLeft - 2 + bar, kHealthColour);
  HLine(bar > 0 ? x + kBarLeft - 1 + bar : x + kBarLeft, y + 20, x + kBarRight, kEmptyColour);
  HLine(x + kBarLeft, y + 19, x + 121, kFrameColour);
  if (hovered != 0) FrameRect(kHoverColour, x + 16, y - 1, x + 243, y + 22);
  // One pixel outside the hover frame, so both can be seen together.
  if (record->selected != 0) FrameRect(kSelectedColour, x + 15, y - 2, x + 244, y + 23);
  image.Draw(x + kFigureLeft, y + kFigureTop);
  // A name that arrives after the row did is taken up while the object is known.
  if (gObjectDatabaseManager != nullptr && gObjectDatabaseManager->IsObjectInUse(record->objectId)) {
    std::snprintf(record->name.data(), record->name.size(), "%s",
                  gObjectDatabaseManager->GetObjectName(record->objectId));
  }
  FontHandle font = WindowFont(kNameColour);
  DrawString(font, StoredText(record->name), x + kNameLeft, y + kNameTop);
  FontHandle mode = WindowFont(kModeColour);
  DrawString(mode, CurrentModeText(record->currentMode), x + kModeLeft, y);
  // The same comparison SendFollowerModes() makes: a second line marks a mode still to be sent.
  if (record->chosenMode == record->currentMode) return;
  FontHandle chosen = WindowFont(kChosenColour);
  DrawString(chosen, ChosenModeText(record->chosenMode), x + kModeLeft, y + kChosenTop);
}
