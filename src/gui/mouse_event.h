#pragma once
// The record the window procedure hands the GUI event dispatcher for each mouse message.
#include <cstdint>

enum MouseEventKind : uint8_t {
  kMouseEventMove = 1,
  kMouseEventLeftButton = 2,
  kMouseEventRightButton = 3,
};

struct MouseEvent {
  uint8_t kind = 0;  // MouseEventKind
  // The low and high 16 bits of the message's position word, client coordinates.
  int16_t x = 0;
  int16_t y = 0;
  int32_t pressed = 0;
  int32_t doubleClick = 0;
  // The key-state bits of the message (left 1, right 2, Shift 4, Ctrl 8): zero or non-zero.
  int32_t leftHeld = 0;
  int32_t rightHeld = 0;
  int32_t shiftHeld = 0;
  int32_t ctrlHeld = 0;
  int32_t reserved = 0;  // always 0
};
