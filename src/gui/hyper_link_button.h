#pragma once
// A text link: the label in one colour, highlighted and underlined while the pointer is over it.
#include "gui/button_gump.h"

class HyperLinkButton : public ButtonGump {
public:
  HyperLinkButton(BaseGump* parent, int32_t id, const char* label, uint8_t normal, uint8_t highlight);

  // Here pressed means the pointer is over the link.
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void Draw(int32_t x, int32_t y) override;

  uint8_t normalColour = 0;
  uint8_t highlightColour = 0;
};

HyperLinkButton* CreateHyperLink(int32_t x, int32_t y, BaseGump* parent, int32_t id, const char* label, uint8_t normal,
                                 uint8_t highlight);
