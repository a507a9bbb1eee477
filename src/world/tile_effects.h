#pragma once
// The in-place changes of animated ground tiles: each works on three tiles' pixels (the changed
// tile, a mask or source, and a second source). Null pixels change nothing.
#include <cstdint>

// Every pixel of target whose mask pixel is not 0 takes the source's pixel.
void MaskedCopy(uint8_t* target, const uint8_t* mask, const uint8_t* source);
// The 16 rows move down by one, the bottom row becoming the top row.
void ScrollDown(uint8_t* target);
// Where the glint tile is not 0, a pixel becomes the glint's (its row's random bit 1) or the
// base's (bit 0); rowBits gives the 16 random bits of each row, bit 15 for the leftmost pixel.
void Sparkle(uint8_t* target, const uint8_t* glint, const uint8_t* base, uint32_t (*rowBits)());
