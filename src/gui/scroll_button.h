#pragma once
// The arrow and thumb buttons of the horizontal ScrollBar: arrows step the position and repeat at
// the tick rate while held; the thumb is dragged along the bar.
#include "gui/button_gump.h"

class ScrollBar;

class ScrollButton : public ButtonGump {
public:
  enum Kind : uint8_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3, kThumb = 4 };
  static constexpr int32_t kExtent = 11;  // 12 x 12 pixels

  ScrollButton(ScrollBar* bar, int32_t id, uint8_t kind);

  void OnTick(const GuiEvent& event) override;
  void OnPress(int32_t x, int32_t y) override;
  void OnTrack(int32_t x, int32_t y) override;
  void Draw(int32_t x, int32_t y) override;

  uint8_t kind = kThumb;
  int32_t grabX = 0;
  int32_t grabY = 0;

private:
  ScrollBar* Bar() const;
  void DrawArrow(int32_t x, int32_t y) const;
};
