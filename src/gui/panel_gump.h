#pragma once
// A top-level window the player can drag with the left mouse button; it always stays wholly on the
// screen.
#include "gui/base_gump.h"

class PanelGump : public BaseGump {
public:
  PanelGump(BaseGump* parent, int32_t id, uint32_t eventMask);

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  // Moves the panel back wholly onto the screen (a saved place may lie off it).
  void KeepWhollyOnScreen();

  int32_t dragging = 0;
  int32_t grabX = 0;
  int32_t grabY = 0;
};
