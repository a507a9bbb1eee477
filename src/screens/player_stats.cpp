/*
 * Runs the statistics window over a PlayerRecord: values, level bar, attributes with their raise
 * buttons, clock and worn objects. Input becomes requests to the server: a raise button asks for a
 * point to be spent, and a press on a worn object either targets it or starts dragging it off.
 * Drawing reads the record afresh, so changes show without a separate refresh. Slot presses, drops
 * and drawing share the same slot geometry, and a single static pointer tracks the open window.
 */
#include "screens/player_stats.h"

#include <cstdio>

#include "gui/gui_font.h"
#include "gui/shape_button.h"
#include "gui/shape_rect.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/font.h"
#include "render/primitives.h"
#include "render/shape_manager.h"
#include "screens/application_link.h"
#include "screens/game_gui.h"
#include "screens/player_record.h"
#include "screens/text_view_gump.h"
#include "world/camera.h"
#include "world/components.h"
#include "world/equipment_slots.h"
#include "world/experience_tables.h"
#include "world/object_database_manager.h"
#include "world/world_object.h"

PlayerStats* PlayerStats::current = nullptr;

namespace {

constexpr int kLabelColour = 24;
constexpr int kValueColour = 18;
constexpr uint8_t kLevelBarColour = 226;
constexpr uint8_t kBarFrameColour = 0;
constexpr uint8_t kDayColour = 14;
constexpr uint8_t kNightColour = 30;
// The values well on the left, the attributes and tally in the middle, the paperdoll on the right;
// the hour sits at the caption's right end.
constexpr int32_t kLabelLeft = 10;
constexpr int32_t kValueLeft = 76;
constexpr int32_t kFirstRowTop = 28;
constexpr int32_t kRowSpacing = 12;
constexpr int32_t kBarLeft = 10;
constexpr int32_t kBarRight = 148;
constexpr int32_t kBarTop = 117;
constexpr int32_t kBarHeight = 5;
constexpr int32_t kAttributeLeft = 159;
constexpr int32_t kAttributeTop = 28;
constexpr int32_t kAttributeRowSpacing = 16;
constexpr int32_t kAttributeValueOffset = 36;
constexpr int32_t kRaiseButtonLeft = 222;
constexpr int32_t kPointsTop = 92;
constexpr int32_t kKillsTop = 106;
constexpr int32_t kTallyRight = 238;
constexpr int32_t kClockTop = 9;
constexpr int32_t kSignLeft = 244;
constexpr int32_t kClockLeft = 254;

// Str, Int, Dex, Con, one under another, and where each one's value and bonus are in the
// record's attribute bytes.
struct AttributePlace {
  const char* label;
  // Index of the value byte; the bonus is the byte after it, so Dex has its value in 4 and its
  // bonus in 5.
  size_t value;
};
constexpr std::array<AttributePlace, PlayerStats::kAttributeCount> kAttributes = {{
    {"Str:", 0},
    {"Int:", 2},
    {"Dex:", 4},
    {"Con:", 6},
}};
constexpr size_t kStaminaByte = 8;
constexpr size_t kPointsByte = 9;
constexpr int32_t kMaxAttribute = 100;

void DrawLabel(int32_t x, int32_t y, const char* text) {
  FontHandle font = WindowFont(kLabelColour);
  DrawString(font, text, x, y);
}

// A small sun (a disc) or, by night, a moon in its colour.
void DrawSign(int32_t x, int32_t y, uint8_t colour) {
  // How far each row reaches either side of column 3: the top row covers columns 2 to 4, the
  // middle ones 0 to 6.
  static constexpr std::array<int32_t, 7> kHalfWidths = {1, 2, 3, 3, 3, 2, 1};
  for (size_t row = 0; row < kHalfWidths.size(); ++row) {
    const int32_t half = kHalfWidths[row];
    HLine(x + 3 - half, y + static_cast<int32_t>(row), x + 3 + half, colour);
  }
}

}  // namespace

PlayerStats::PlayerStats(BaseGump* parentGump, PlayerRecord& record)
    : PanelGump(parentGump, kId, EventLeftButton | EventCommand), player(record) {
  // An earlier window is closed before this one takes its place, so that at most one is current.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  background = FindShape("StatsBox");
  rect = ShapeRect(background, GumpRect{0, 0, 295, 143});
  MoveTo(kLeft, kTop);
  for (int32_t i = 0; i < kAttributeCount; ++i) {
    // The attribute's index is added to the base id, and OnCommand subtracts it again; ids and the
    // order of kAttributes must stay in step.
    raise[static_cast<size_t>(i)] = CreateShapeButton(kRaiseButtonLeft, kAttributeTop + kAttributeRowSpacing * i - 3,
                                                      this, kRaiseButtonId + i, "add_up", "add_down");
  }
  UpdateRaiseButtons();
}

void PlayerStats::OnClose() {
  // Cleared only while it still points here, so an older window that closes late does not wipe out
  // a newer one.
  if (current == this) current = nullptr;
}

int32_t PlayerStats::SlotFamily(int32_t slot) {
  return slot >= 0 && slot < kSlotCount ? kSlotFamilies[static_cast<size_t>(slot)] : 0;
}

int32_t PlayerStats::SlotObject(int32_t slot) const {
  // A slot outside the range reads as 0, the same as an empty one.
  return slot >= 0 && slot < kSlotCount ? player.worn[static_cast<size_t>(slot)] : 0;
}

// Slot under a point, or -1 between and outside them. The point is in the same coordinates as
// rect, not relative to the window. The right and bottom edges are exclusive, so adjoining slots
// never both match.
int32_t PlayerStats::SlotAt(int32_t x, int32_t y) const {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    const int32_t left = rect.left + SlotLeft(slot);
    const int32_t top = rect.top + SlotTop(slot);
    if (x >= left && x < left + kSlotSize && y >= top && y < top + kSlotSize) return slot;
  }
  return -1;
}

bool PlayerStats::TakesDrop(int32_t family, int32_t x, int32_t y) const {
  if (!IsWearableFamily(family)) return false;
  const int32_t slot = SlotAt(x, y);
  // A wearable object may be dropped anywhere off the slots, but on a slot its family must be that
  // slot's own.
  return slot < 0 || SlotFamily(slot) == family;
}

void PlayerStats::DropObject(int32_t id) {
  // 0 marks an empty slot, so it names no object to remove.
  if (id == 0) return;
  for (int32_t& worn : player.worn)
    if (worn == id) worn = 0;
}

bool PlayerStats::RaiseButtonShown(int32_t attribute) const {
  if (attribute < 0 || attribute >= kAttributeCount) return false;
  const size_t value = kAttributes[static_cast<size_t>(attribute)].value;
  // Needs a point left to spend and a value under 100. The bonus does not count: 98 with a bonus
  // of 5 can still be raised.
  return player.attributes[kPointsByte] > 0 && player.attributes[value] < kMaxAttribute;
}

void PlayerStats::UpdateRaiseButtons() {
  for (int32_t i = 0; i < kAttributeCount; ++i) {
    if (ShapeButton* button = raise[static_cast<size_t>(i)]) button->hidden = RaiseButtonShown(i) ? 0 : 1;
  }
}

// ---- input

void PlayerStats::OnCommand(const GuiEvent& event) {
  const int32_t attribute = event.id - kRaiseButtonId;
  // The test is repeated here because the points may have changed since the button was last shown
  // or hidden.
  if (attribute < 0 || attribute >= kAttributeCount || !RaiseButtonShown(attribute)) return;
  // The request slot is asked for last, so a press rejected by the checks above does not use one.
  if (gClientServices == nullptr || !gClientServices->TakeRequestSlot()) return;
  // Only the request goes out; the value and the points in the record are left as they are.
  WriteRaiseAttribute(gClientServices->Link(), static_cast<uint8_t>(attribute));
}

void PlayerStats::OnLeftButton(const GuiEvent& event) {
  if (event.pressed != 0) {
    // Slots are tried before the level column, so a press on a slot, even an empty one, never
    // prints the level line. Releases and other presses go on to the panel.
    const int32_t slot = SlotAt(event.x, event.y);
    if (slot >= 0) {
      PressSlot(slot);
      return;
    }
    if (event.x - rect.left > kLevelClickColumn) {
      TellNextLevel();
      return;
    }
  }
  PanelGump::OnLeftButton(event);
}

void PlayerStats::PressSlot(int32_t slot) {
  const int32_t object = SlotObject(slot);
  GameGUI* screen = GameGUI::Current();
  if (object == 0 || screen == nullptr || gClientServices == nullptr) return;
  PacketStream& link = gClientServices->Link();
  // While a cursor that picks objects is active, the worn object becomes its target and stays on.
  if (screen->cursorActive &&
      (screen->cursorKind == GameGUI::kCursorObjectInReach || screen->cursorKind == GameGUI::kCursorAnyObject)) {
    WriteTargetObject(link, static_cast<uint32_t>(object));
    screen->DropTargetCursor();
    return;
  }
  // The slot is emptied only once the drag has begun; otherwise a refused drag would make the
  // object vanish from the window and still send the take-off.
  if (!screen->BeginDrag(object)) return;
  DropObject(object);
  WriteTakeOff(link, static_cast<uint8_t>(slot));
}

void PlayerStats::TellNextLevel() const {
  const int32_t next = player.level + 1;
  const int32_t needed = LevelExperience(next);
  // The last level has nothing after it to reach.
  if (needed < 0) return;
  GameGUI* screen = GameGUI::Current();
  if (screen != nullptr) AddText(screen->TextView(), "Level %d: %d experience required.\n", next, needed);
}

// ---- drawing

void PlayerStats::Draw(int32_t x, int32_t y) {
  // Points can arrive or run out while the window is open, so the buttons are brought up to date
  // before each draw.
  UpdateRaiseButtons();
  DrawShapeNumber(background, x, y);
  FontHandle name = WindowFont(NameColour(player.alignment));
  const std::string_view own = gApplicationLink != nullptr ? gApplicationLink->CharacterName() : std::string_view();
  // The length is given because a string view need not end in a zero; without a link the name is
  // empty.
  DrawAligned(name, 2, x + (rect.right - rect.left) / 2, y + 10, "%.*s", static_cast<int>(own.size()), own.data());
  DrawValues(x, y);
  DrawLevelBar(x, y);
  DrawAttributes(x, y);
  DrawClock(x, y);
  DrawSlots(x, y);
}

void PlayerStats::DrawValues(int32_t x, int32_t y) {
  // The order must match the row numbers used below: label 6, "Sta:", belongs to row(6), whose
  // value comes from the attribute bytes.
  static constexpr std::array<const char*, 7> kLabels = {
      "Health:", " Level:", "Exp:", "Exp Pool:", "Armor:", "Weight:", "Sta:"};
  for (size_t i = 0; i < kLabels.size(); ++i)
    DrawLabel(x + kLabelLeft, y + kFirstRowTop + kRowSpacing * static_cast<int32_t>(i), kLabels[i]);
  FontHandle font = WindowFont(kValueColour);
  const int32_t left = x + kValueLeft;
  auto row = [&](int32_t i) { return y + kFirstRowTop + kRowSpacing * i; };
  // The second health value is the maximum; no message carries a maximum weight, so the weight
  // stands alone rather than over a made-up figure.
  DrawFormatted(font, left, row(0), "%d/%d", player.health, player.secondHealth);
  DrawFormatted(font, left, row(1), "%d", player.level);
  DrawFormatted(font, left, row(2), "%d", player.experience);
  DrawFormatted(font, left, row(3), "%d", player.experiencePool);
  DrawFormatted(font, left, row(4), "%d", player.armour);
  DrawFormatted(font, left, row(5), "%d", player.weight);
  DrawFormatted(font, left, row(6), "%d", player.attributes[kStaminaByte]);
  DrawLabel(x + kAttributeLeft, y + kKillsTop, "Kills:");
  DrawLabel(x + kAttributeLeft, y + kKillsTop + kRowSpacing, "Deaths:");
  DrawAligned(font, 1, x + kTallyRight, y + kKillsTop, "%d", player.kills);
  DrawAligned(font, 1, x + kTallyRight, y + kKillsTop + kRowSpacing, "%d", player.deaths);
}

void PlayerStats::DrawLevelBar(int32_t x, int32_t y) const {
  const int32_t left = x + kBarLeft;
  const int32_t right = x + kBarRight;
  const int32_t top = y + kBarTop;
  FrameRect(kBarFrameColour, left, top, right, top + kBarHeight);
  const int32_t current = LevelExperience(player.level);
  const int32_t next = LevelExperience(player.level + 1);
  // The last level is reached for good: its bar is full.
  const float done =
      next < 0 && player.level >= PlayerRecord::kMaxLevel ? 1.0f : ExperienceProgress(player.experience, current, next);
  // The space between the frame's side lines, 148 - 10 - 1 = 137. Half done gives 68 after
  // truncation, and a full bar ends one pixel short of the right line.
  const int32_t inner = right - left - 1;
  const auto width = static_cast<int32_t>(done * static_cast<float>(inner));
  // At zero width the right edge would lie left of the start, so nothing is filled.
  if (width > 0) FillRect(kLevelBarColour, left + 1, top + 1, left + width, top + kBarHeight - 1);
}

void PlayerStats::DrawAttributes(int32_t x, int32_t y) {
  FontHandle font = WindowFont(kValueColour);
  for (size_t i = 0; i < kAttributes.size(); ++i) {
    const AttributePlace& place = kAttributes[i];
    const int32_t left = x + kAttributeLeft;
    const int32_t top = y + kAttributeTop + kAttributeRowSpacing * static_cast<int32_t>(i);
    DrawLabel(left, top, place.label);
    const int value = player.attributes[place.value];
    const int bonus = player.attributes[place.value + 1];
    // A bonus of zero is left out, so the value stands alone without "(0)".
    if (bonus != 0)
      DrawFormatted(font, left + kAttributeValueOffset, top, "%d@58(%d)@E2", value, bonus);
    else
      DrawFormatted(font, left + kAttributeValueOffset, top, "%d", value);
  }
  DrawLabel(x + kAttributeLeft, y + kPointsTop, "Points:");
  // Set again so the points get the value colour whatever the rows above left in the font.
  font.colour = kValueColour;
  DrawAligned(font, 1, x + kTallyRight, y + kPointsTop, "%d", player.attributes[kPointsByte]);
}

void PlayerStats::DrawClock(int32_t x, int32_t y) const {
  const int32_t hour = gCamera != nullptr ? gCamera->Hour() : 0;
  // Hours 4 to 22 inclusive show the sun, 23 to 3 the moon. With no camera the hour is 0, which
  // gives the moon and "00:00".
  DrawSign(x + kSignLeft, y + kClockTop + 2, hour >= 4 && hour <= 22 ? kDayColour : kNightColour);
  FontHandle font = WindowFont(kValueColour);
  DrawFormatted(font, x + kClockLeft, y + kClockTop, "%02i:%02i", hour, 0);
}

void PlayerStats::DrawSlots(int32_t x, int32_t y) {
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    Image& image = slotImages[static_cast<size_t>(slot)];
    const int32_t object = SlotObject(slot);
    const int32_t type =
        object != 0 && gObjectDatabaseManager != nullptr ? gObjectDatabaseManager->GetObjectType(object) : -1;
    // The image is set only when the type changes, not at each draw. An emptied slot gives -1, so
    // its old picture is dropped as well.
    if (type != image.type) image.SetType(type);
    // An object whose type is negative is skipped for now; the lookup runs again at the next draw.
    if (object == 0 || type < 0) continue;
    image.Draw(x + SlotLeft(slot) + 2, y + SlotTop(slot) + 2);
  }
}
