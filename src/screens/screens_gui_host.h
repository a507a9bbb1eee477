#pragma once
// The GUI's host once the screens run: the connection's dialog-open flag and the in-game screen's
// state for the pointer. The modal frame and the game keys stay with the host it wraps (the
// application's).
#include "gui/gui_host.h"

class ScreensGuiHost : public GuiHost {
public:
  explicit ScreensGuiHost(GuiHost* inner) : inner_(inner) {}

  void RunModalFrame() override;
  void SetDialogOpen(bool open) override;
  void SetGameKeys(bool enabled) override;
  BaseGump* InGameScreen() override;
  bool IsDraggingItem() override;
  bool ViewTileHasObject(int32_t column, int32_t row) override;

private:
  GuiHost* inner_;
};
