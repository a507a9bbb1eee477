/*
 * Builds an 8-bit BMP in memory: file header, info header, colour table, then the pixel rows. The
 * first three are filled in place inside a zeroed prefix of pixelOffset bytes, and the rows are
 * appended behind it. WriteBmp passes the finished bytes to WriteBinaryFile.
 */
#include "datagen/paint/bmp_writer.h"

#include "datagen/output_file.h"
#include "files/bmp_format.h"

namespace datagen {

namespace {

// Bitmaps written for people to look at, at the usual 72 dots per inch.
constexpr int32_t kPixelsPerMetre = 2835;

// 6-bit palette component to 8 bits, full range (63 becomes 255).
uint8_t Widen(uint8_t v) {
  // Repeating the top two bits at the bottom stretches the range: 32 becomes 128 | 2 = 130, and 63
  // becomes 252 | 3 = 255.
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Canvas& canvas, const palette::Palette& palette, uint8_t background) {
  const int width = canvas.Width(), height = canvas.Height();
  // BMP rows are padded to a multiple of four bytes, so a row of 5 pixels takes 8.
  const auto stride = static_cast<int>(BmpRowBytes(width, 8));
  const int tableBytes = kPaletteColours * kBmpColourEntryBytes;
  const int pixelOffset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + tableBytes;
  const int imageBytes = stride * height;
  std::vector<uint8_t> out(static_cast<size_t>(pixelOffset), 0);
  out.reserve(static_cast<size_t>(pixelOffset) + static_cast<size_t>(imageBytes));
  WriteBmpFileHeader(out.data(), static_cast<uint32_t>(pixelOffset + imageBytes), static_cast<uint32_t>(pixelOffset));
  BmpInfo info;
  info.width = width;
  info.height = height;  // positive: bottom row first
  info.imageBytes = static_cast<uint32_t>(imageBytes);
  info.pixelsPerMetre = kPixelsPerMetre;
  info.coloursUsed = kPaletteColours;
  WriteBmpInfoHeader(out.data() + kBmpFileHeaderBytes, info);
  uint8_t* table = out.data() + kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
  for (int i = 0; i < kPaletteColours; ++i) {
    uint8_t* entry = table + i * kBmpColourEntryBytes;
    // The table stores blue first, so the palette's red, green, blue order is reversed here.
    entry[0] = Widen(palette[i * 3 + 2]);
    entry[1] = Widen(palette[i * 3 + 1]);
    entry[2] = Widen(palette[i * 3 + 0]);
  }
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < stride; ++x) {
      // Columns from width up to stride are row padding; they take the background index like
      // transparent pixels.
      const int16_t c = x < width ? canvas.At(x, y) : Canvas::kClear;
      out.push_back(c == Canvas::kClear ? background : static_cast<uint8_t>(c));
    }
  }
  return out;
}

bool WriteBmp(const std::string& path, const Canvas& canvas, const palette::Palette& palette, uint8_t background) {
  return WriteBinaryFile(path, EncodeBmp(canvas, palette, background));
}

}  // namespace datagen
