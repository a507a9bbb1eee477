#pragma once
// The palette files: 256 entries of red, green, blue, each a 6-bit component 0..63, 768 bytes in
// all. The client's palettes and the data set's palette design share these numbers.
#include <cstddef>
#include <cstdint>

inline constexpr int kPaletteColours = 256;
inline constexpr int kPaletteBytes = kPaletteColours * 3;
inline constexpr uint8_t kPaletteMaxComponent = 63;
