#pragma once
// One figure choice of the character creation form: the figure of its object type, framed while
// the pointer is over it and filled with a pulsing colour while it is the highlighted choice. A
// click tells the form which figure was chosen.
#include "gui/button_gump.h"
#include "screens/character_image.h"

class ClassButtonGump : public ButtonGump {
public:
  static constexpr int32_t kId = 16384;

  ClassButtonGump(BaseGump* parent, int32_t figureIndex);

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void Draw(int32_t x, int32_t y) override;

  // The palette index the highlighted choice is filled with: steps between 128 and 159 and back,
  // one step per 0.1 s of frame time however many buttons are drawn.
  static uint8_t PulseColour();
  static void ResetPulse();

  CharacterImage image;
  int32_t hovered = 0;
  int32_t index = 0;

private:
  static void StepPulse();
};
