#pragma once
// Ground art: the plain materials and the blends between two of them.
#include "datagen/world/pixel_art.h"
#include "datagen/world/tile_numbers.h"

namespace datagen {

// Variant 0..3 of a material.
TileCanvas PaintMaterial(tiles::Material material, int variant);
// The blend of two materials for a corner mask 1..14 (bit 1 top left, 2 top right, 4 bottom right,
// 8 bottom left: the corners lying in the upper material).
TileCanvas PaintBlend(const tiles::Blend& blend, int mask);
// The palette index that stands for a material on the automap.
uint8_t MaterialMapColour(tiles::Material material);

}  // namespace datagen
