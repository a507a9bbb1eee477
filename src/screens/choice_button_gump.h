#pragma once
// One answer line of the conversation window. A press on an answer that is not empty hides all
// four answers and tells the window which was chosen; any right-button event closes the window
// without a word to the server. Hidden until the server offers an answer in its place.
#include <cstdint>

#include "gui/button_gump.h"

class ConversationBoxGump;

class ChoiceButtonGump : public ButtonGump {
public:
  static constexpr int32_t kLeft = 10;
  static constexpr int32_t kFirstTop = 290;
  static constexpr int32_t kSpacing = 20;
  static constexpr int32_t kHeight = 12;
  static constexpr uint8_t kColour = 24;
  static constexpr uint8_t kHoverColour = 241;

  ChoiceButtonGump(ConversationBoxGump* box, int32_t index);

  void OnLeftButton(const GuiEvent& event) override;
  void OnRightButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void Draw(int32_t x, int32_t y) override;

  int32_t index = 0;
  int32_t hovered = 0;

private:
  ConversationBoxGump* Box() const;
};
