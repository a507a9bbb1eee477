#pragma once
// The pet control window over the right of the in-game screen: one row per follower the server
// lists, the five modes, selection links, and OK / Cancel. The player selects pets, picks a mode
// for them, and OK tells the server of every pet whose chosen mode differs from its mode. At most
// one exists (Current()).
#include <array>
#include <cstdint>

#include "gui/panel_gump.h"
#include "screens/follower_item.h"

class ControlListItemGump;

class ControlBoxGump : public PanelGump {
public:
  static constexpr int32_t kId = 273;
  static constexpr int32_t kSlots = 10;
  static constexpr int32_t kLeft = 344;
  static constexpr int32_t kTop = 0;
  static constexpr int32_t kOkId = 31232;
  static constexpr int32_t kCancelId = 31233;
  static constexpr int32_t kSelectAllId = 31234;
  static constexpr int32_t kClearId = 31235;
  static constexpr int32_t kResetId = 31236;
  static constexpr int32_t kFirstModeId = 31237;  // Heel; then Command, Protect, Obliterate, Release
  static constexpr int32_t kLastModeId = 31241;

  explicit ControlBoxGump(BaseGump* parent);
  ~ControlBoxGump() override;

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnRightButton(const GuiEvent& event) override;
  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // The server's row for a pet it knows: only an object in use, in a slot 0..9. A slot already
  // shown keeps its row, which shows the new values.
  void AddFollower(int32_t objectId, int32_t slot, int32_t mode, int32_t health, int32_t maximum);
  // Command 177 for every pet whose chosen mode differs from its mode, slots in order.
  void SendFollowerModes() const;

  static ControlBoxGump* Current() { return current; }
  const FollowerItem& Record(int32_t slot) const { return records[static_cast<size_t>(slot)]; }
  ControlListItemGump* Row(int32_t slot) const;

private:
  void AddModeLinks();
  void ChooseMode(int32_t mode);

  int32_t shape = -1;
  std::array<FollowerItem, kSlots> records{};

  static ControlBoxGump* current;
};
