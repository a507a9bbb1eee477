#pragma once
// Canvases into the client's shape records and back, through the shape frame codec of the file
// formats (files/shape_frame.h): transparent canvas pixels become skipped columns.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "datagen/paint/canvas.h"

namespace datagen {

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

}  // namespace datagen
