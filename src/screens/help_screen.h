#pragma once
// The help screen (F1 in the world): the whole screen over the console picture, listing the keys of
// the keyboard scheme the settings choose and the mouse actions. Any button or key closes it. It
// blocks play while open.
#include <cstdint>
#include <string>
#include <vector>

#include "gui/base_gump.h"

class HelpScreen : public BaseGump {
public:
  static constexpr int32_t kId = 260;
  static constexpr int32_t kBackgroundSlot = 31;
  static constexpr int32_t kKeyX = 10;
  static constexpr int32_t kMeaningX = 180;

  // One line of the list: the key's label and what it does at a height of the screen.
  struct HelpLine {
    int32_t y;
    const char* key;
    const char* meaning;
  };

  HelpScreen();

  void OnLeftButton(const GuiEvent& event) override;
  void OnRightButton(const GuiEvent& event) override;
  void OnKey(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static HelpScreen* Current() { return current; }

private:
  static HelpScreen* current;
};

// The lines the help screen lists for a keyboard scheme (the settings' "KeyboardScheme" values).
std::vector<HelpScreen::HelpLine> HelpLines(int32_t scheme);
// Creates the help screen.
void OpenHelp();
