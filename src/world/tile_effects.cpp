/*
 * Rewrites a tile's pixels in place, one byte per pixel, by mask, by rotation or by random bits; a
 * null argument is refused before anything is written.
 */
#include "world/tile_effects.h"

#include <array>
#include <cstring>

#include "render/tile_blit.h"

void MaskedCopy(uint8_t* target, const uint8_t* mask, const uint8_t* source) {
  if (target == nullptr || mask == nullptr || source == nullptr) return;
  for (int i = 0; i < kTilePixels; ++i) {
    if (mask[i] != 0) target[i] = source[i];
  }
}

void ScrollDown(uint8_t* target) {
  if (target == nullptr) return;
  // The bottom row is saved first because the move overwrites it; memmove is needed since the two
  // ranges overlap.
  std::array<uint8_t, kTileSide> bottom;
  std::memcpy(bottom.data(), target + (kTileSide - 1) * kTileSide, kTileSide);
  std::memmove(target + kTileSide, target, (kTileSide - 1) * kTileSide);
  std::memcpy(target, bottom.data(), kTileSide);
}

void Sparkle(uint8_t* target, const uint8_t* glint, const uint8_t* base, uint32_t (*rowBits)()) {
  if (target == nullptr || glint == nullptr || base == nullptr) return;
  for (int row = 0; row < kTileSide; ++row) {
    const uint32_t bits = rowBits();
    for (int column = 0; column < kTileSide; ++column) {
      const int i = row * kTileSide + column;
      if (glint[i] == 0) continue;
      // Column 0 tests bit 15 and column 15 tests bit 0.
      target[i] = (bits >> (kTileSide - 1 - column)) & 1 ? glint[i] : base[i];
    }
  }
}
