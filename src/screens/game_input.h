#pragma once
// What the in-game screen reads of the keyboard and mouse state that the application's window
// procedure keeps: the stack of key commands (at most 32, last pushed first), the held keys and
// the held right button. The application installs one implementation in gGameInput; while it is
// null the screen sees no keys.
#include <cstdint>

class GameInput {
public:
  virtual ~GameInput() = default;

  // The last pushed command code; false when the stack is empty.
  virtual bool PopKeyCommand(int32_t& code) = 0;
  virtual int32_t QueuedKeyCommands() = 0;
  virtual void ClearKeyCommands() = 0;
  // A virtual key is held down now.
  virtual bool KeyHeld(uint32_t virtualKey) = 0;
  virtual bool RightButtonHeld() = 0;
};

extern GameInput* gGameInput;
