#pragma once
// The GUI's host once the screens run: the connection's dialog-open flag and the figures of
// object types from the world's type table and animations. The modal frame and the game keys
// stay with the host it wraps (the application's).
#include "gui/gui_host.h"

class ScreensGuiHost : public GuiHost {
public:
  explicit ScreensGuiHost(GuiHost* inner) : inner_(inner) {}

  void RunModalFrame() override;
  void SetDialogOpen(bool open) override;
  void SetGameKeys(bool enabled) override;
  BaseGump* InGameScreen() override { return nullptr; }
  bool IsDraggingItem() override { return false; }
  bool ViewTileHasObject(int32_t, int32_t) override { return false; }
  bool TypeFigure(int32_t type, bool& animated, int32_t& icon) override;
  int32_t CreateAnimationInstance(int32_t definition) override;
  void ReleaseAnimationInstance(int32_t instance) override;
  int32_t AnimationInstanceTile(int32_t instance) override;

private:
  GuiHost* inner_;
};
