#pragma once
// The GUI event record and its kinds. Every event the dispatcher routes is one of these records:
// mouse buttons and moves, keys, the frame tick, commands between gumps and broadcasts.
#include <cstdint>

class BaseGump;

// Event kinds: one bit each, so that a gump's eventMask can accept any set of them.
enum GuiEventKind : uint32_t {
  EventTick = 0x01,
  EventLeftButton = 0x02,
  EventRightButton = 0x04,
  EventReserved = 0x08,  // has a handler slot, but nothing produces it
  EventMouseMove = 0x10,
  EventCommand = 0x20,
  EventKey = 0x40,
  EventBroadcast = 0x80,
};

// The twelve words of an event. Words that must carry an address (the command value of a text
// prompt's answer, the text of an edit box notification) are pointer-sized here, since an address
// does not fit a 32-bit word on this platform.
struct GuiEvent {
  uint32_t kind = 0;           // word 0: one GuiEventKind bit
  int32_t x = 0;               // word 1: pointer x (mouse kinds); new position of a scroll bar
  int32_t y = 0;               // word 2: pointer y (mouse kinds); decimal value of an edit box's text
  intptr_t value = 0;          // word 3: virtual-key code (keys); command value (commands)
  int32_t id = -1;             // word 4: -1 unless set; the sending control's id for commands
  int32_t pressed = 0;         // word 5: mouse buttons, 1 pressed and 0 released
  int32_t doubleClick = 0;     // word 6: 1 when the platform reported a double click
  int32_t shift = 0;           // word 7
  int32_t alt = 0;             // word 8
  int32_t ctrl = 0;            // word 9
  BaseGump* target = nullptr;  // word 10: command target; null makes the value the modal result
  BaseGump* source = nullptr;  // word 11: the gump that sent the command
  const char* text = nullptr;  // word 1 of an edit box notification: the box's text (x stays 0)
  uint8_t typed = 0;           // a key event: the character the platform translated from it (0 none)
};

// A command event from source to target (null target: a modal result) with value in word 3 and the
// sender's id in word 4.
GuiEvent MakeCommand(BaseGump* target, BaseGump* source, intptr_t value, int32_t id);
