/*
 * Splits the GUI's host calls between three places: the wrapped host, the connection's flag and
 * the in-game screen. A missing target makes a call do nothing or answer null or false, so the GUI
 * can ask before a game is running.
 */
#include "screens/screens_gui_host.h"

#include "net/client_services.h"
#include "net/components.h"
#include "screens/game_gui.h"

void ScreensGuiHost::RunModalFrame() {
  if (inner_) inner_->RunModalFrame();
}

void ScreensGuiHost::SetDialogOpen(bool open) {
  if (gClientServices) gClientServices->dialogOpen = open ? 1 : 0;
}

void ScreensGuiHost::SetGameKeys(bool enabled) {
  if (inner_) inner_->SetGameKeys(enabled);
}

BaseGump* ScreensGuiHost::InGameScreen() {
  return GameGUI::Current();
}

bool ScreensGuiHost::IsDraggingItem() {
  return GameGUI::Current() != nullptr && GameGUI::Current()->dragging;
}

bool ScreensGuiHost::ViewTileHasObject(int32_t column, int32_t row) {
  return GameGUI::Current() != nullptr && GameGUI::Current()->ViewTileHasObject(column, row);
}
