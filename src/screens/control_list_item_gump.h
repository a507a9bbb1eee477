#pragma once
// One row of the pet control window: the follower's figure in a small frame with its health bar,
// its name, its mode and, when the player has chosen another, the chosen one. A press toggles the
// row's selection (the window does it); hovering outlines it.
#include <cstdint>

#include "gui/button_gump.h"
#include "gui/image.h"
#include "screens/follower_item.h"

class ControlListItemGump : public ButtonGump {
public:
  static constexpr int32_t kFirstId = 31242;
  static constexpr int32_t kLeft = 8;
  static constexpr int32_t kSpacing = 25;
  static constexpr int32_t kHealthBarPixels = 17;
  static constexpr uint8_t kFrameColour = 227;
  static constexpr uint8_t kHealthColour = 15;
  static constexpr uint8_t kEmptyColour = 0;
  static constexpr uint8_t kHoverColour = 119;
  static constexpr uint8_t kSelectedColour = 103;
  static constexpr uint8_t kNameColour = 24;
  static constexpr uint8_t kModeColour = 69;
  static constexpr uint8_t kChosenColour = 241;

  ControlListItemGump(BaseGump* window, FollowerItem& record);

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void Draw(int32_t x, int32_t y) override;

  // The figure follows the record's type.
  void ShowType(int32_t type) { image.SetType(type); }

  FollowerItem* record = nullptr;
  Image image;
  int32_t hovered = 0;
};

// The filled part of the 17-pixel health bar: none for a follower without a maximum.
int32_t HealthBarPixels(int32_t health, int32_t maximum);
// The text of a mode: the current one's (any unknown mode is "Pet Mode"), or a chosen one's,
// which may also be "Release".
const char* CurrentModeText(int32_t mode);
const char* ChosenModeText(int32_t mode);
