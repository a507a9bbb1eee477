#pragma once
// The application's side of the GUI framework's host: the modal frame and the game-keys flag.
// The world and network layers derive from it and answer for their parts (the dialog-open flag,
// the dialog answers to the server, the in-game screen); until then those
// answer "nothing there" and no answer leaves for the server.
#include "gui/gui_host.h"

class AppGuiHost : public GuiHost {
public:
  void RunModalFrame() override;
  void SetGameKeys(bool enabled) override;

  void SetDialogOpen(bool) override {}
  BaseGump* InGameScreen() override { return nullptr; }
  bool IsDraggingItem() override { return false; }
  bool ViewTileHasObject(int32_t, int32_t) override { return false; }
};
