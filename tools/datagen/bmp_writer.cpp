/*
 * Turns a palette-indexed canvas into an uncompressed 8-bit BMP in memory, then hands the bytes to
 * the file writer. Everything is appended strictly in file order: a 14-byte file header, a 40-byte
 * picture header, 256 four-byte colours and the pixel rows. The sizes and the pixel offset are
 * therefore computed up front and must match what the loops append.
 */
#include "datagen/bmp_writer.h"

#include "datagen/record_file_writer.h"

namespace {

void AppendInt16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// 6-bit palette component to 8 bits, full range (63 becomes 255).
uint8_t Widen(uint8_t v) {
  // The top two bits are repeated at the bottom: 32 becomes 128 | 2 = 130.
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Canvas& canvas, const palette::Palette& palette, uint8_t background) {
  const int width = canvas.Width(), height = canvas.Height();
  // BMP rows are padded to a multiple of four bytes: width 5 gives a stride of 8.
  const int stride = (width + 3) & ~3;
  const int pixelOffset = 14 + 40 + 256 * 4;
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(pixelOffset) + static_cast<size_t>(stride) * height);
  out.push_back('B');
  out.push_back('M');
  AppendInt32(out, pixelOffset + stride * height);
  AppendInt32(out, 0);
  AppendInt32(out, pixelOffset);
  AppendInt32(out, 40);
  AppendInt32(out, width);
  AppendInt32(out, height);  // positive: bottom row first
  AppendInt16(out, 1);
  AppendInt16(out, 8);
  AppendInt32(out, 0);
  AppendInt32(out, stride * height);
  AppendInt32(out, 2835);
  AppendInt32(out, 2835);
  AppendInt32(out, 256);
  AppendInt32(out, 0);
  for (int i = 0; i < 256; ++i) {
    // BMP stores each colour as blue, green, red and a spare byte, so the palette's triples are
    // read backwards.
    out.push_back(Widen(palette[i * 3 + 2]));
    out.push_back(Widen(palette[i * 3 + 1]));
    out.push_back(Widen(palette[i * 3 + 0]));
    out.push_back(0);
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < stride; ++x) {
      // Padding columns must not be looked up in the canvas; they get the background index, as
      // clear pixels do.
      const int16_t c = x < width ? canvas.At(x, y) : Canvas::kClear;
      out.push_back(c == Canvas::kClear ? background : static_cast<uint8_t>(c));
    }
  }
  return out;
}

bool WriteBmp(const std::string& path, const Canvas& canvas, const palette::Palette& palette, uint8_t background) {
  return WriteBinaryFile(path, EncodeBmp(canvas, palette, background));
}
