#pragma once
// The shape font every window writes with.
#include "render/font.h"

// "Font-yellow" in the given colour (an unusable handle when the shape is missing).
FontHandle WindowFont(int colour);
