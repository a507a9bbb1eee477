/*
 * Draws the character list, turns clicks into a selection and carries out the button actions. The
 * slot records are global and outlive the menu: SetCharacterSlot fills them, and the menu reads
 * them. A press on a box sets selected, and the next Draw shows the buttons that suit that slot.
 * Buttons and double clicks both end in OnCommand, which picks the action. While waiting is set,
 * entering, creating and deleting are refused, but leaving is not.
 */
#include "screens/connection_menu.h"

#include <cstdio>
#include <cstring>

#include "gui/button_gump.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/gui_host.h"
#include "gui/mouse_device.h"
#include "render/components.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "render/shape_manager.h"
#include "screens/application_link.h"
#include "screens/character_creation.h"
#include "screens/character_slot.h"
#include "screens/components.h"
#include "screens/connection_requests.h"
#include "screens/launch_gump.h"
#include "screens/modal_message.h"
#include "shell/base_system.h"
#include "shell/system_services.h"

std::array<CharacterSlot, kCharacterSlotCount> gCharacterSlots;

namespace {

constexpr int32_t kSmallWidth = 640;
constexpr int32_t kEdgeMargin = 5;
constexpr int32_t kJourneyLeft = 4;
constexpr int32_t kMiddleButtonTop = 182;
constexpr uint8_t kOutlineColour = 31;
constexpr uint8_t kNameColour = 9;
constexpr uint8_t kLineColour = 61;
constexpr uint8_t kSelectionColours[] = {9, 10, 9, 10};
constexpr int kAlignCentre = 2;

// The array is cleared first, so null text gives an empty string and nothing of a longer earlier
// text remains. Text that is too long is cut, with the terminator kept.
void CopyBounded(std::array<char, CharacterSlot::kTextBytes>& to, const char* from) {
  to.fill('\0');
  if (from) std::snprintf(to.data(), to.size(), "%s", from);
}

void DrawCentredText(const char* text, int32_t x, int32_t y, int colour) {
  FontHandle font = WindowFont(colour);
  DrawAligned(font, kAlignCentre, x, y, "%s", text);
}

int32_t CentredLeft(const BaseGump* gump) {
  // A button 99 wide on a 640-pixel frame starts at (639 - 99) / 2 = 270.
  return (gFrameWidth - 1 - gump->Width()) / 2;
}

}  // namespace

void SetCharacterSlot(int32_t slot, const char* name, const char* line, int32_t type, uint8_t extra) {
  CharacterSlot* record = FindCharacterSlot(slot);
  if (!record) {
    Trace("SetCharacterSlot - slot %d out of range", static_cast<int>(slot));
    return;
  }
  CopyBounded(record->name, name);
  CopyBounded(record->line, line);
  record->type = type;
  record->extra = extra;
  // The figure has its own type and must be set along with the record's: DrawSlot draws the
  // figure, and OnClose resets only the figure.
  record->figure.SetType(type);
}

// Gives null for a slot out of range, including the -1 that selected holds before the first pick;
// SelectedFilled relies on this.
CharacterSlot* FindCharacterSlot(int32_t slot) {
  if (slot < 0 || slot >= kCharacterSlotCount) return nullptr;
  return &gCharacterSlots[static_cast<size_t>(slot)];
}

ConnectionMenu::ConnectionMenu() : BaseGump(nullptr, kId, EventLeftButton | EventRightButton | EventCommand) {
  gConnectionMenu = this;
  rect = GumpRect{0, 0, gFrameWidth - 1, gFrameHeight - 1};
  if (gMouseDevice) gMouseDevice->shown = 1;
  cancel = new ButtonGump(this, kCancelId, "CANCEL");
  create = new ButtonGump(this, kCreateId, "Create Character");
  remove = new ButtonGump(this, kDeleteId, "Delete Character");
  journey = new ButtonGump(this, kJourneyId, "Journey Onward");
  // These three stay hidden until a slot is selected, since until then there is nothing for them
  // to act on.
  create->hidden = remove->hidden = journey->hidden = 1;
  PlaceButtons();
}

void ConnectionMenu::PlaceButtons() {
  // Remembers which kind of width the layout was made for, so that Draw can tell when it must be
  // redone.
  smallScreen = gFrameWidth == kSmallWidth ? 1 : 0;
  cancel->MoveTo(gFrameWidth - kEdgeMargin - cancel->Width(), gFrameHeight - kEdgeMargin - cancel->Height());
  create->MoveTo(CentredLeft(create), kMiddleButtonTop);
  remove->MoveTo(CentredLeft(remove), kMiddleButtonTop);
  journey->MoveTo(kJourneyLeft, gFrameHeight - kEdgeMargin - journey->Height());
}

void ConnectionMenu::SlotCentre(int32_t slot, int32_t& x, int32_t& y) {
  const int32_t row = gFrameHeight / 5;
  const int32_t column = gFrameWidth / 3;
  // Even slots take the left column and odd ones the right. On a 640 x 480 frame a column is 213
  // and a row 96, so slot 3 is centred at 213 * 2 = 426 and 96 * 4 = 384.
  x = column * (1 + slot % 2);
  y = row * (3 + slot / 2);
}

int32_t ConnectionMenu::SlotAt(int32_t x, int32_t y) {
  for (int32_t slot = 0; slot < kCharacterSlotCount; ++slot) {
    int32_t cx = 0;
    int32_t cy = 0;
    SlotCentre(slot, cx, cy);
    // The edges count as inside. On a 640 x 480 frame slot 0 is centred at 213, 288 and takes x
    // from 113 to 313 and y from 248 to 328.
    if (x >= cx - kSlotHalfWidth && x <= cx + kSlotHalfWidth && y >= cy - kSlotHalfHeight &&
        y <= cy + kSlotHalfHeight) {
      return slot;
    }
  }
  return -1;
}

bool ConnectionMenu::SelectedFilled() const {
  const CharacterSlot* record = FindCharacterSlot(selected);
  return record && record->Filled();
}

void ConnectionMenu::ShowButtonsForSelection() {
  const bool filled = SelectedFilled();
  create->hidden = filled ? 1 : 0;
  remove->hidden = filled ? 0 : 1;
  journey->hidden = filled ? 0 : 1;
}

void ConnectionMenu::DrawSlot(int32_t slot) {
  int32_t cx = 0;
  int32_t cy = 0;
  SlotCentre(slot, cx, cy);
  FrameRect(kOutlineColour, cx - kSlotHalfWidth, cy - kSlotHalfHeight, cx + kSlotHalfWidth, cy + kSlotHalfHeight);
  CharacterSlot& record = gCharacterSlots[static_cast<size_t>(slot)];
  if (!record.Filled()) {
    DrawCentredText("EMPTY", cx, cy - 5, kNameColour);
    return;
  }
  DrawCentredText(record.name.data(), cx, cy - 30, kNameColour);
  DrawCentredText(record.line.data(), cx, cy + 25, kLineColour);
  record.figure.Draw(cx - 8, cy - 8);
}

void ConnectionMenu::Draw(int32_t x, int32_t y) {
  // The buttons are placed anew only when the width changes to or from 640.
  if ((gFrameWidth == kSmallWidth ? 1 : 0) != smallScreen) PlaceButtons();
  if (const uint8_t* frame = gShapeManager ? gShapeManager->ImageFrame(kBackgroundShape) : nullptr) {
    const int32_t left = x + (gFrameWidth - FrameWidth(frame)) / 2;
    // Puts the image's bottom edge 240 pixels below the middle of the frame, whatever its height.
    // With y 0, a frame 480 high and an image 200 high, top is (480 + 80) / 2 = 280 and the bottom
    // is at 480.
    const int32_t top = y + (gFrameHeight + 2 * (240 - FrameHeight(frame))) / 2;
    DrawShape(frame, left + FrameHotX(frame), top + FrameHotY(frame));
  }
  for (int32_t slot = 0; slot < kCharacterSlotCount; ++slot) DrawSlot(slot);
  if (selected >= 0) {
    int32_t cx = 0;
    int32_t cy = 0;
    SlotCentre(selected, cx, cy);
    // Ring 0 covers the box's own outline, and each further ring lies one pixel outside the last.
    for (int32_t ring = 0; ring < 4; ++ring) {
      FrameRect(kSelectionColours[ring], cx - kSlotHalfWidth - ring, cy - kSlotHalfHeight - ring,
                cx + kSlotHalfWidth + ring, cy + kSlotHalfHeight + ring);
    }
    // Repeated on each frame with a selection, so the buttons follow when the selected slot is
    // filled or emptied in the meantime.
    ShowButtonsForSelection();
  }
  rect = GumpRect{0, 0, gFrameWidth - 1, gFrameHeight - 1};
  SetClip(-1, -1, -1, -1);
  ResetShapeClip();
}

void ConnectionMenu::SendButtonCommand(ButtonGump* button) {
  // A double click may select the slot and act on it before any Draw has shown the matching
  // button.
  button->hidden = 0;
  if (gGuiEventDispatcher) gGuiEventDispatcher->SendEvent(MakeCommand(this, button, button->id, button->id));
}

void ConnectionMenu::OnLeftButton(const GuiEvent& event) {
  if (!event.pressed) return;
  const int32_t slot = SlotAt(event.x, event.y);
  if (slot < 0) return;
  selected = slot;
  const bool filled = SelectedFilled();
  // A single press only selects; the second press of a double click acts.
  if (!event.doubleClick) {
    if (filled) journey->hidden = 0;
    return;
  }
  SendButtonCommand(filled ? journey : create);
}

void ConnectionMenu::OnCommand(const GuiEvent& event) {
  switch (event.id) {
    case kJourneyId:
      JourneyOnward();
      break;
    case kCreateId:
      CreateCharacter();
      break;
    case kDeleteId:
      DeleteCharacter();
      break;
    case kCancelId:
      Cancel();
      break;
    default:
      break;
  }
}

void ConnectionMenu::JourneyOnward() {
  if (waiting || !SelectedFilled()) return;
  // Copied to a local because the menu is closed before the slot is used; its members should not
  // be relied on after CloseGump.
  const int32_t slot = selected;
  if (gApplicationLink) gApplicationLink->SetCharacterName(gCharacterSlots[static_cast<size_t>(slot)].name.data());
  CloseGump();
  new LaunchGump(slot, false);
}

void ConnectionMenu::CreateCharacter() {
  // Only an empty slot that was picked can take a new character.
  if (waiting || selected < 0 || SelectedFilled()) return;
  const int32_t slot = selected;
  // The connection keeps the slot after this menu is gone, and SelectedSlot reads it back.
  StoreSelectedSlot(slot);
  CloseGump();
  new CharacterCreation(slot);
}

void ConnectionMenu::DeleteCharacter() {
  if (waiting || !SelectedFilled()) return;
  // Taken before the question, so the answer applies to the slot that was asked about.
  const int32_t slot = selected;
  if (!AskYesNo("Are you sure you want to delete this character?")) return;
  SendDeleteCharacter(slot);
  // Blocks a second deletion, and also entering or creating, while the request is under way.
  waiting = 1;
}

void ConnectionMenu::Cancel() {
  CloseGump();
  if (gApplicationLink) gApplicationLink->UninstallClientComponents();
  if (gGuiHost) gGuiHost->SetGameKeys(false);
  RequestQuit();
}

void ConnectionMenu::OnClose() {
  // Clears the pointer only if it is still this menu's, so a newer menu stays registered.
  if (gConnectionMenu == this) gConnectionMenu = nullptr;
  for (CharacterSlot& record : gCharacterSlots) record.figure.SetType(-1);
}
