/*
 * Opens the window font afresh on each call and colours that handle.
 */
#include "gui/gui_font.h"

FontHandle WindowFont(int colour) {
  FontHandle font;
  font.Open("Font-yellow");
  font.colour = colour;
  return font;
}
