#pragma once
// The arrow and thumb buttons of the vertical EPScrollBar, drawn with shapes.
#include "gui/button_gump.h"

class EPScrollBar;

class EPScrollButton : public ButtonGump {
public:
  enum Kind : int32_t { kUp = 0, kDown = 1, kThumb = 2 };

  // Sized to its normal image ("exp_sb_up_up", "exp_sb_down_up" or "exp_thumb").
  EPScrollButton(EPScrollBar* bar, int32_t id, int32_t kind);

  void OnTick(const GuiEvent& event) override;
  void OnPress(int32_t x, int32_t y) override;
  void OnTrack(int32_t x, int32_t y) override;
  void Draw(int32_t x, int32_t y) override;

  int32_t kind = kThumb;
  int32_t normalImage = -1;
  int32_t pushedImage = -1;
  int32_t grabX = 0;
  int32_t grabY = 0;

private:
  EPScrollBar* Bar() const;
};
