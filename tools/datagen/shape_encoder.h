#pragma once
// Encodes canvases into the client's shape records: a frame is width, height, hot spot and one
// offset per row, then per row pairs of (skip, count) followed by count pixel bytes, ended by a
// skip byte of 255. Transparent canvas pixels become skipped columns.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "datagen/canvas.h"

// The frame bytes of a canvas with its hot spot.
std::vector<uint8_t> EncodeFrame(const Canvas& canvas, int hotX, int hotY);

struct GlyphFrame {
  Canvas canvas;
  int hotX = 0;
  int hotY = 0;
};

// A glyph-set record: 256 int32 frame offsets from the record's start (0 = no glyph), then the
// frames in character-code order.
std::vector<uint8_t> EncodeGlyphSet(const std::array<std::optional<GlyphFrame>, 256>& glyphs);

// Reads a frame back into a canvas (for previews and checks); false when the bytes are not a
// well-formed frame. hotX / hotY receive the hot spot.
bool DecodeFrame(const uint8_t* bytes, size_t size, Canvas& out, int& hotX, int& hotY);
