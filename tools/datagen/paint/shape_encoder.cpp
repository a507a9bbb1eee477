/*
 * Connects canvases to the shape frame codec. Encoding passes the canvas's pixel array on
 * directly, and decoding copies the codec's pixels into a new canvas.
 */
#include "datagen/paint/shape_encoder.h"

#include "files/shape_frame.h"

namespace datagen {

// Pixel values cross over untranslated in both directions, so both sides must mark transparency
// with the same number.
static_assert(Canvas::kClear == kShapeClear, "a canvas's transparency is the codec's");

std::vector<uint8_t> EncodeFrame(const Canvas& canvas, int hotX, int hotY) {
  return EncodeShapeFrame(canvas.Width(), canvas.Height(), hotX, hotY, canvas.Pixels().data());
}

std::vector<uint8_t> EncodeGlyphSet(const std::array<std::optional<GlyphFrame>, 256>& glyphs) {
  std::array<std::vector<uint8_t>, kShapeGlyphCount> frames;
  for (size_t c = 0; c < glyphs.size(); ++c) {
    if (glyphs[c]) frames[c] = EncodeFrame(glyphs[c]->canvas, glyphs[c]->hotX, glyphs[c]->hotY);
  }
  // The leading :: selects the global function; the plain name would find this one.
  return ::EncodeGlyphSet(frames);
}

bool DecodeFrame(const uint8_t* bytes, size_t size, Canvas& out, int& hotX, int& hotY) {
  DecodedFrame frame;
  // The caller's canvas and hot spot are left alone when decoding fails.
  if (!DecodeShapeFrame(bytes, size, 0, frame)) return false;
  out = Canvas(frame.width, frame.height);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) out.Set(x, y, frame.pixels[static_cast<size_t>(y) * frame.width + x]);
  }
  hotX = frame.hotX;
  hotY = frame.hotY;
  return true;
}

}  // namespace datagen
