#pragma once
// What the GUI framework reaches outside itself: the application's frame for modal loops, the
// flags of the dialog convention and the in-game screen's state that the pointer shows (an Image
// asks the world's type table and animation system itself). The application installs one
// implementation in gGuiHost; while it is null the framework runs on its own: a modal loop closes
// its box unanswered and no flag outside the GUI changes. Answers for the server go to the box's
// opener, not through here.
#include <cstdint>

class BaseGump;

class GuiHost {
public:
  virtual ~GuiHost() = default;

  // One frame of a modal loop: update the system timer, step the world animations when the world
  // is loaded, draw the frame and pump the platform's pending window messages. Server messages are
  // not read.
  virtual void RunModalFrame() = 0;

  // The connection's dialog-open flag (untouched when there is no connection).
  virtual void SetDialogOpen(bool open) = 0;
  // The application's game-keys flag.
  virtual void SetGameKeys(bool enabled) = 0;

  // The in-game screen's gump, or null when it does not exist.
  virtual BaseGump* InGameScreen() = 0;
  // The in-game screen is dragging an item.
  virtual bool IsDraggingItem() = 0;
  // The world view shows an object on the view tile (column, row), 0..20 each.
  virtual bool ViewTileHasObject(int32_t column, int32_t row) = 0;

};

extern GuiHost* gGuiHost;
