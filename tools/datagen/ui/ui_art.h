#pragma once
// The painting vocabulary of the window art: bronze panels with gilded bevelled frames, sunken
// wells for slots and lists, small bevelled buttons with icons, and outlines for pointers.
#include <cstdint>
#include <string_view>

#include "datagen/paint/canvas.h"

namespace datagen {

namespace ui {

// Textured panel fill (a faint grain in the panel ramp's middle entries).
void PanelFill(Canvas& c, int left, int top, int right, int bottom, uint32_t seed);
// The window frame: black outline, gilded bevel, dark groove; corners cut by one pixel.
void WindowFrame(Canvas& c, int left, int top, int right, int bottom);
// A whole window: panel fill, frame, small rivets in the corners.
void Window(Canvas& c, uint32_t seed);
// A caption strip across the top of a window, from y = top to bottom, optionally lettered.
void CaptionStrip(Canvas& c, int left, int top, int right, int bottom, std::string_view text);
// A sunken well (dark fill, shadow top-left, light bottom-right).
void Well(Canvas& c, int left, int top, int right, int bottom);
// A square item slot: a well with a faint inner grid.
void Slot(Canvas& c, int left, int top, int size);
// A thin gilded rule.
void Rule(Canvas& c, int left, int right, int y);

// Icons painted on small buttons.
enum class Icon {
  kNone,
  kCheck,
  kCross,
  kMinus,
  kPlus,
  kAll,
  kArrowUp,
  kArrowDown,
  kLockOpen,
  kLockClosed,
  kSpeech,
  kGuild,
  kCrown,
  kWhisper
};
// A square bevelled button of the given size; pressed draws it pushed in with the icon shifted.
Canvas Button(int size, Icon icon, bool pressed, int16_t face);
// The icon alone in a size x size box, offset by (dx, dy).
void PaintIcon(Canvas& c, Icon icon, int dx, int dy, int size, int16_t ink);

// Clear pixels next to opaque ones (4-neighbours) become colour: the black edge of pointers.
void AddOutline(Canvas& c, int16_t colour);

}  // namespace ui

}  // namespace datagen
