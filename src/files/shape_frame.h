#pragma once
// The frame format of the shapes file, for its readers and its writers alike. A frame is four
// little-endian int32 (width, height, hot spot x, y), one int32 offset per row from the frame's
// start, then per row pairs of (skip, count) each followed by count pixel bytes, the row ended by
// a skip byte of 255. A glyph set is 256 int32 frame offsets from the record's start (0 = no
// glyph), then the frames. The renderer draws checked frames straight from these bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/byte_order.h"

inline constexpr int kShapeFrameHeaderBytes = 16;
inline constexpr int kShapeEndOfRow = 255;
// Frames larger than this in either direction are treated as damaged.
inline constexpr int kShapeMaxFrameSide = 4096;
// Hot spots beyond this distance are treated as damage; it keeps every position sum in range.
inline constexpr int kShapeMaxHotSpot = 1 << 24;
inline constexpr int kShapeGlyphCount = 256;
inline constexpr size_t kShapeGlyphTableBytes = kShapeGlyphCount * 4;
// A transparent pixel in the pixel arrays handed to the encoder and filled by the decoder; every
// other value is a palette index 0..255.
inline constexpr int16_t kShapeClear = -1;

// Frame fields (little-endian int32 at the start of a frame); inline, as every draw reads them.
inline int FrameWidth(const uint8_t* frame) {
  return ReadLittleInt(frame);
}
inline int FrameHeight(const uint8_t* frame) {
  return ReadLittleInt(frame + 4);
}
inline int FrameHotX(const uint8_t* frame) {
  return ReadLittleInt(frame + 8);
}
inline int FrameHotY(const uint8_t* frame) {
  return ReadLittleInt(frame + 12);
}

// Whether frame bytes at offset within a block of size bytes form a frame every draw can decode
// without leaving the block or the frame's own width.
bool IsSoundFrame(const uint8_t* block, size_t size, size_t offset);

// The frame of width x height pixels (row-major, kShapeClear for transparent) with its hot spot.
// Transparent pixels become skipped columns; gaps and runs longer than a byte holds are split.
std::vector<uint8_t> EncodeShapeFrame(int width, int height, int hotX, int hotY, const int16_t* pixels);

// A glyph-set record from encoded frames in character-code order (an empty frame is no glyph).
std::vector<uint8_t> EncodeGlyphSet(const std::array<std::vector<uint8_t>, kShapeGlyphCount>& frames);

struct DecodedFrame {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<int16_t> pixels;  // row-major, kShapeClear where nothing is drawn
};
// Reads a sound frame at offset within the block back into pixels; false (out untouched) when the
// bytes are not a sound frame.
bool DecodeShapeFrame(const uint8_t* block, size_t size, size_t offset, DecodedFrame& out);
