/*
 * Builds the pet control window and turns clicks on it into pet commands. AddFollower() fills one
 * record per slot and gives it a row that points back at that record, so window and row share its
 * state. A row's press arrives in OnCommand() and toggles the selection; a mode link writes its
 * mode into the selected records; OK sends the records whose chosen mode differs and closes. Until
 * OK, choices live only in the records, so Cancel or a right click drops them.
 */
#include "screens/control_box_gump.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "gui/gui_font.h"
#include "gui/hyper_link_button.h"
#include "gui/shape_button.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/components.h"
#include "render/shape_manager.h"
#include "screens/control_list_item_gump.h"
#include "screens/window_art.h"
#include "shell/system_services.h"
#include "world/components.h"
#include "world/object_database_manager.h"

ControlBoxGump* ControlBoxGump::current = nullptr;

namespace {

// Without the window's image it keeps the size the art has.
constexpr int32_t kFallbackWidth = 296;
constexpr int32_t kFallbackHeight = 352;
constexpr int32_t kButtonTop = 315;
constexpr int32_t kModeTop = 280;
constexpr int32_t kSelectionTop = 295;
constexpr uint8_t kModeColour = 90;
constexpr uint8_t kSelectionColour = 137;
constexpr uint8_t kLinkHighlight = 70;

int32_t LinkWidth(const char* text) {
  return TextWidth(WindowFont(0), text);
}

// The position in this list is the mode number: OnCommand() gets it back by subtracting
// kFirstModeId, so a reordered list would send other modes.
constexpr std::array<const char*, 5> kModeLinks = {"Heel", "Command", "Protect", "Obliterate", "Release"};
// The first link's place and the gap before each further one.
constexpr int32_t kFirstModeLeft = 20;
// Four gaps for five links; the last link has none after it, hence the index checks in
// AddModeLinks().
constexpr std::array<int32_t, 4> kModeGaps = {16, 16, 16, 10};
constexpr int32_t kInnerMargin = 8;
constexpr int32_t kNarrowestGap = 4;

}  // namespace

ControlBoxGump::ControlBoxGump(BaseGump* parentGump)
    : PanelGump(parentGump, kId, EventLeftButton | EventRightButton | EventMouseMove) {
  // The older window is closed before current is replaced, which keeps at most one open.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  shape = FindShape("OptionBox");
  // The size must be set before AddModeLinks(), which measures the links against Width().
  rect = ArtRect(shape, kFallbackWidth, kFallbackHeight);
  MoveTo(kLeft, kTop);
  CreateShapeButton(265, kButtonTop, this, kOkId, "ok2_up", "ok2_down");
  CreateShapeButton(13, kButtonTop, this, kCancelId, "cancel2_up", "cancel2_down");
  AddModeLinks();
  CreateHyperLink(19, kSelectionTop, this, kSelectAllId, "Select All", kSelectionColour, kLinkHighlight);
  CreateHyperLink(110, kSelectionTop, this, kClearId, "Clear Selections", kSelectionColour, kLinkHighlight);
  CreateHyperLink(244, kSelectionTop, this, kResetId, "Reset", kSelectionColour, kLinkHighlight);
}

// Each mode link stands a little after the one before it. A window font wider than the window's
// art was drawn for would push "Release" past the right edge, where it could not be clicked: then
// the first link moves left and the gaps narrow, as much as it takes and no more.
void ControlBoxGump::AddModeLinks() {
  std::array<int32_t, kModeLinks.size()> widths{};
  int32_t needed = kFirstModeLeft;
  for (size_t i = 0; i < kModeLinks.size(); ++i) {
    widths[i] = LinkWidth(kModeLinks[i]);
    // Adds up the right end of the last link as if nothing were moved: 20, plus the widths, plus
    // gaps of 58 in total.
    needed += widths[i] + (i < kModeGaps.size() ? kModeGaps[i] : 0);
  }
  int32_t overflow = needed - (Width() - kInnerMargin);
  int32_t left = kFirstModeLeft;
  // A negative overflow (the links fit) is clamped to 0, so nothing moves and the loop below is
  // skipped. Otherwise the first link gives up at most 20 - 8 = 12 pixels.
  const int32_t moved = std::clamp(overflow, 0, kFirstModeLeft - kInnerMargin);
  left -= moved;
  overflow -= moved;
  std::array<int32_t, kModeGaps.size()> gaps = kModeGaps;
  for (size_t i = 0; overflow > 0 && i < gaps.size(); ++i) {
    // Divides what is left over the gaps still to come, rounded up. With widths of 240 in a window
    // 296 wide, needed is 318 and overflow 30; the move takes 12, and the remaining 18 comes off
    // as 5, 5, 4 and 4, leaving gaps of 11, 11, 12 and 6.
    const auto share = static_cast<int32_t>((overflow + static_cast<int32_t>(gaps.size() - i) - 1) /
                                            static_cast<int32_t>(gaps.size() - i));
    const int32_t taken = std::min(share, gaps[i] - kNarrowestGap);
    gaps[i] -= taken;
    overflow -= taken;
  }
  for (size_t i = 0; i < kModeLinks.size(); ++i) {
    CreateHyperLink(left, kModeTop, this, kFirstModeId + static_cast<int32_t>(i), kModeLinks[i], kModeColour,
                    kLinkHighlight);
    if (i < gaps.size()) left += widths[i] + gaps[i];
  }
}

ControlBoxGump::~ControlBoxGump() {
  for (size_t i = 0; i < records.size(); ++i) Trace("Destructor -> FollowerItem");
}

// Rows are found by id, kFirstId plus the slot, the same id their constructor takes; null when the
// slot has no row yet.
ControlListItemGump* ControlBoxGump::Row(int32_t slot) const {
  return static_cast<ControlListItemGump*>(FindChild(ControlListItemGump::kFirstId + slot));
}

void ControlBoxGump::AddFollower(int32_t objectId, int32_t slot, int32_t mode, int32_t health, int32_t maximum) {
  if (slot < 0 || slot >= kSlots || objectId == 0) return;
  if (gObjectDatabaseManager == nullptr || !gObjectDatabaseManager->IsObjectInUse(objectId)) return;
  FollowerItem& record = records[static_cast<size_t>(slot)];
  // The slot must be in the record before a row is made, since the row derives its id and its
  // place from it.
  record.slot = slot;
  record.objectId = objectId;
  record.objectType = gObjectDatabaseManager->GetObjectType(objectId);
  std::snprintf(record.name.data(), record.name.size(), "%s", gObjectDatabaseManager->GetObjectName(objectId));
  record.currentMode = mode;
  // New values from the server also replace a choice not yet sent for this slot.
  record.chosenMode = mode;
  record.health = health;
  record.maximumHealth = maximum;
  ControlListItemGump* row = Row(slot);
  // An existing row needs no rebuilding: it reads the record through its pointer, and only the
  // figure has to be told of the type.
  if (row == nullptr) row = new ControlListItemGump(this, record);
  row->ShowType(record.objectType);
}

void ControlBoxGump::SendFollowerModes() const {
  if (gClientServices == nullptr) return;
  for (const FollowerItem& record : records) {
    // Empty slots are skipped here because Select All followed by a mode link changes their
    // records too.
    if (record.objectId == 0 || record.chosenMode == record.currentMode) continue;
    WritePetCommand(gClientServices->Link(), static_cast<uint8_t>(record.slot),
                    static_cast<uint8_t>(record.chosenMode));
  }
}

void ControlBoxGump::ChooseMode(int32_t mode) {
  for (FollowerItem& record : records) {
    if (record.selected == 0) continue;
    record.chosenMode = mode;
    // A choice uses up the selection, so the next mode link acts only on pets selected after it.
    record.selected = 0;
  }
}

void ControlBoxGump::OnCommand(const GuiEvent& event) {
  const int32_t id = event.id;
  if (id >= kFirstModeId && id <= kLastModeId) {
    ChooseMode(id - kFirstModeId);
    return;
  }
  // Row ids start right after the last mode link: 31242 to 31251 for slots 0 to 9.
  if (id >= ControlListItemGump::kFirstId && id < ControlListItemGump::kFirstId + kSlots) {
    FollowerItem& record = records[static_cast<size_t>(id - ControlListItemGump::kFirstId)];
    record.selected = record.selected != 0 ? 0 : 1;
    return;
  }
  switch (id) {
    case kOkId:
      SendFollowerModes();
      CloseGump();
      return;
    case kCancelId:
      CloseGump();
      return;
    case kSelectAllId:
    case kClearId:
      for (FollowerItem& record : records) record.selected = id == kSelectAllId ? 1 : 0;
      return;
    case kResetId:
      // Takes back the choices only; the selection stays as it is.
      for (FollowerItem& record : records) record.chosenMode = record.currentMode;
      return;
    default:
      return;
  }
}

// The window stays where it is: it is not dragged.
void ControlBoxGump::OnLeftButton(const GuiEvent&) {}
void ControlBoxGump::OnMouseMove(const GuiEvent&) {}

void ControlBoxGump::OnRightButton(const GuiEvent& event) {
  if (event.pressed == 0) CloseGump();
}

void ControlBoxGump::OnClose() {
  // Clears the pointer only if it is still this window's, so closing an older window cannot drop a
  // newer one.
  if (current == this) current = nullptr;
}

void ControlBoxGump::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(shape, x, y);
}
