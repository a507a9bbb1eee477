#pragma once
// The tiny font file: 256 glyphs of 4 x 6 bytes, top row first, 0 = background and any other
// value ink. Characters 32..126 are designed on a 3 x 5 grid with a descender row and one blank
// column for spacing; every other code is blank.
#include <cstdint>
#include <vector>

namespace datagen {

constexpr int kTinyGlyphWidth = 4;
constexpr int kTinyGlyphHeight = 6;
constexpr int kTinyFontBytes = 256 * kTinyGlyphWidth * kTinyGlyphHeight;

// The 6144 bytes of the font; ink bytes hold the white palette index.
std::vector<uint8_t> BuildTinyFont();

}  // namespace datagen
