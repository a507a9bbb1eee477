#pragma once
// Writes a canvas as an 8-bit uncompressed BMP with the given 6-bit palette (transparent pixels
// take a background index).
#include <cstdint>
#include <string>
#include <vector>

#include "datagen/paint/canvas.h"
#include "datagen/paint/palette_design.h"

namespace datagen {

std::vector<uint8_t> EncodeBmp(const Canvas& canvas, const palette::Palette& palette, uint8_t background);
bool WriteBmp(const std::string& path, const Canvas& canvas, const palette::Palette& palette, uint8_t background);

}  // namespace datagen
