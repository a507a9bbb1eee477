#pragma once
// Icons of still object types and the frames of animated ones.
#include "datagen/world/pixel_art.h"
#include "datagen/world/type_catalogue.h"

namespace datagen {

TileCanvas PaintItemIcon(const TypeDesign& type);
// Frame 0 .. type.frames - 1 of an animated type.
TileCanvas PaintFigureFrame(const TypeDesign& type, int frame);
// The same colour darker by steps, staying inside its ramp.
uint8_t DarkerShade(uint8_t colour, int steps);

}  // namespace datagen
