#pragma once
// The pictures of the shapes file, painted by code. Window backgrounds and controls are named;
// pointers and full-screen pictures sit in fixed slots that the client addresses by number.
#include <string>
#include <vector>

#include "datagen/paint/canvas.h"

namespace datagen {

struct ShapeArt {
  std::string name;  // empty for the fixed slots, which are found by number
  Canvas canvas;
  int hotX = 0;
  int hotY = 0;
};

// Window backgrounds (message box pieces, amount box, chat box, trade, shop, guild, options,
// book, conversation, skills, statistics, automap frames...).
void AddWindowArt(std::vector<ShapeArt>& out);
// Buttons, scroll bar pieces and experience bars.
void AddControlArt(std::vector<ShapeArt>& out);
// The look pointer, the eight projectile arrows and "Test".
void AddNamedPointerArt(std::vector<ShapeArt>& out);

// Fixed slots.
Canvas ContainerBackground();           // slot 1: 129 x 145
std::vector<ShapeArt> PointerFrames();  // slots 3..25: the 23 pointer frames in order
Canvas ConsoleBackground();             // slot 31: 640 x 480
Canvas TitlePicture();                  // slot 38: 640 x 480, painted for the title palette
Canvas CharacterBackground();           // slot 39: 640 x 480

}  // namespace datagen
