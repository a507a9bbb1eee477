#pragma once
// The presentation's conversion of the 8-bit frame to 32-bit ARGB pixels for the screen.
#include <cstdint>

// 256 ARGB8888 colours from a palette of 6-bit red, green, blue (each x 4, as the display's
// palette registers take them); alpha is opaque.
void BuildExpandTable(const uint8_t* palette, uint32_t lut[256]);
// Converts w x h palette indexes (rows pitch bytes apart) into dst (rows dstPitchPixels apart).
void ExpandFrame(const uint8_t* src, int pitch, int w, int h, const uint32_t lut[256], uint32_t* dst,
                 int dstPitchPixels);
