#pragma once
// The first screen after start-up: the title picture on the title palette, with the title song.
// A key, a released click or three seconds on it (counted by the main loop) lead on to the
// connecting screen.
#include <array>

#include "gui/base_gump.h"

class TitleScreen : public BaseGump {
public:
  static constexpr int32_t kId = 256;
  static constexpr int32_t kPictureShape = 38;
  static constexpr int kPaletteBytes = 768;

  TitleScreen();

  void OnLeftButton(const GuiEvent& event) override;
  void OnKey(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // Closes the title screen and opens the connecting screen.
  void Advance();

private:
  // The palette that was current when the title screen opened: the game's, put back on close.
  std::array<uint8_t, kPaletteBytes> gamePalette{};
};

// Draws an image of the shape table centred on the frame and answers its rectangle there (an
// empty one when the shape is missing).
GumpRect DrawCentredShape(int32_t number);
