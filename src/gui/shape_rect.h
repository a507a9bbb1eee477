#pragma once
// The rectangle a window takes from its background image: the image's size at (0, 0), or the
// fallback when the image is missing, so a window without its art still has a sensible size.
#include <cstdint>

#include "gui/base_gump.h"

GumpRect ShapeRect(int32_t shape, GumpRect fallback);
