#pragma once
// The statistics window right of the world view: the player's name in its alignment colour,
// health, level, experience and its progress to the next level, armour, weight, stamina, the four
// attributes with their raise buttons, kills and deaths, the time of day, and the paperdoll of
// six equipment slots. It lives with the in-game screen and reads the screen's player record.
#include <array>
#include <cstdint>

#include "gui/image.h"
#include "gui/panel_gump.h"

struct PlayerRecord;
class ShapeButton;

class PlayerStats : public PanelGump {
public:
  static constexpr int32_t kId = 265;
  static constexpr int32_t kLeft = 344;
  static constexpr int32_t kTop = 0;
  static constexpr int32_t kRaiseButtonId = 31232;  // .. 31235: Str, Int, Dex, Con
  static constexpr int32_t kAttributeCount = 4;
  static constexpr int32_t kSlotCount = 6;
  // A click right of this column that is not on a slot tells how far the next level is.
  static constexpr int32_t kLevelClickColumn = 243;
  // The paperdoll's slots, inside the window: 20 x 20 boxes in two columns of three.
  static constexpr int32_t kSlotLeft = 248;
  static constexpr int32_t kSlotTop = 30;
  static constexpr int32_t kSlotColumnPitch = 20;
  static constexpr int32_t kSlotRowPitch = 35;
  static constexpr int32_t kSlotSize = 20;
  // Where slot 0..5 lies inside the window.
  static int32_t SlotLeft(int32_t slot) { return kSlotLeft + kSlotColumnPitch * (slot % 2); }
  static int32_t SlotTop(int32_t slot) { return kSlotTop + kSlotRowPitch * (slot / 2); }

  PlayerStats(BaseGump* parent, PlayerRecord& player);

  void OnLeftButton(const GuiEvent& event) override;
  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static PlayerStats* Current() { return current; }

  // The slot 0..5 under a point in the parent's coordinates, -1 for none.
  int32_t SlotAt(int32_t x, int32_t y) const;
  // An object the player picks up leaves the paperdoll at once, before the server says so.
  void DropObject(int32_t id);
  // The family of object a slot holds: a weapon, a shield or trinket, or a piece of armour.
  static int32_t SlotFamily(int32_t slot);
  // What a drop of an object of this family onto (x, y) does: true when the paperdoll takes it
  // (the server picks its slot), false when it is refused (not wearable, or held over a slot
  // of another family).
  bool TakesDrop(int32_t family, int32_t x, int32_t y) const;
  // The raise buttons are shown for an attribute below 100 while points are unspent.
  void UpdateRaiseButtons();
  bool RaiseButtonShown(int32_t attribute) const;
  // The object shown in a slot (0 for an empty slot).
  int32_t SlotObject(int32_t slot) const;

private:
  void DrawValues(int32_t x, int32_t y);
  void DrawAttributes(int32_t x, int32_t y);
  void DrawLevelBar(int32_t x, int32_t y) const;
  void DrawClock(int32_t x, int32_t y) const;
  void DrawSlots(int32_t x, int32_t y);
  void PressSlot(int32_t slot);
  void TellNextLevel() const;

  PlayerRecord& player;
  int32_t background = -1;
  std::array<ShapeButton*, kAttributeCount> raise{};
  std::array<Image, kSlotCount> slotImages;

  static PlayerStats* current;
};
