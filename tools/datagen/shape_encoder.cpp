/*
 * Encodes canvases as frames of skip and count runs, and decodes them again. A frame holds width,
 * height and hot spot, a table of row offsets, then the rows, each closed by an end byte. A glyph
 * set puts a table of 256 offsets in front of such frames. DecodeFrame checks sizes and offsets
 * before it reads or paints.
 */
#include "datagen/shape_encoder.h"

#include <algorithm>

#include "datagen/record_file_writer.h"

namespace {

constexpr int kEndOfRow = 255;
constexpr int kMaxSkip = 254;  // 255 would end the row
constexpr int kMaxCount = 255;

// Each run is a skip, a count and that many colour bytes. The row clear, clear, 7, 7, clear, 9
// becomes 2, 2, 7, 7, 1, 1, 9, 255, and a fully transparent row is just 255.
void EncodeRow(const Canvas& canvas, int y, std::vector<uint8_t>& out) {
  const int width = canvas.Width();
  int x = 0;
  for (;;) {
    int skip = 0;
    while (x + skip < width && canvas.At(x + skip, y) == Canvas::kClear) ++skip;
    if (x + skip >= width) break;  // only transparency left: the row ends here
    // Skips longer than one byte holds are split by empty runs.
    while (skip > kMaxSkip) {
      // 300 clear pixels before a painted one become 254, 0 and then a skip of 46.
      out.push_back(kMaxSkip);
      out.push_back(0);
      skip -= kMaxSkip;
      x += kMaxSkip;
    }
    x += skip;
    int count = 0;
    while (x + count < width && count < kMaxCount && canvas.At(x + count, y) != Canvas::kClear) ++count;
    // The loop above has brought skip down to 254 or less, so it can't be taken for the end of the
    // row. A painted run longer than 255 goes on in another run with skip 0.
    out.push_back(static_cast<uint8_t>(skip));
    out.push_back(static_cast<uint8_t>(count));
    for (int k = 0; k < count; ++k) out.push_back(static_cast<uint8_t>(canvas.At(x + k, y)));
    x += count;
  }
  out.push_back(kEndOfRow);
}

int32_t ReadInt32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<uint8_t> EncodeFrame(const Canvas& canvas, int hotX, int hotY) {
  const int height = canvas.Height();
  std::vector<uint8_t> out;
  AppendInt32(out, canvas.Width());
  AppendInt32(out, height);
  AppendInt32(out, hotX);
  AppendInt32(out, hotY);
  out.resize(16 + 4 * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    // Row offsets count from the start of the frame. With height 2 the table fills bytes 16 to 23
    // and row 0 starts at 24.
    PutInt32(out, 16 + 4 * static_cast<size_t>(y), static_cast<int32_t>(out.size()));
    EncodeRow(canvas, y, out);
  }
  return out;
}

std::vector<uint8_t> EncodeGlyphSet(const std::array<std::optional<GlyphFrame>, 256>& glyphs) {
  std::vector<uint8_t> out(256 * 4, 0);
  for (size_t c = 0; c < glyphs.size(); ++c) {
    if (!glyphs[c]) continue;
    // The first frame starts at 1024, behind the table, so a real offset is never 0, the mark of a
    // missing glyph.
    PutInt32(out, 4 * c, static_cast<int32_t>(out.size()));
    const std::vector<uint8_t> frame = EncodeFrame(glyphs[c]->canvas, glyphs[c]->hotX, glyphs[c]->hotY);
    out.insert(out.end(), frame.begin(), frame.end());
  }
  return out;
}

bool DecodeFrame(const uint8_t* bytes, size_t size, Canvas& out, int& hotX, int& hotY) {
  if (bytes == nullptr || size < 16) return false;
  const int width = ReadInt32(bytes), height = ReadInt32(bytes + 4);
  // The upper limit also bounds the memory a damaged header can make the canvas claim.
  if (width < 0 || height < 0 || width > 4096 || height > 4096) return false;
  if (16 + 4 * static_cast<size_t>(height) > size) return false;
  // From here on the outputs are written, so a later false return can leave them partly filled.
  hotX = ReadInt32(bytes + 8);
  hotY = ReadInt32(bytes + 12);
  out = Canvas(width, height);
  for (int y = 0; y < height; ++y) {
    const int32_t rowOffset = ReadInt32(bytes + 16 + 4 * static_cast<size_t>(y));
    if (rowOffset < 0) return false;
    size_t p = static_cast<size_t>(rowOffset);
    int x = 0;
    for (;;) {
      if (p >= size) return false;
      const int skip = bytes[p++];
      if (skip == kEndOfRow) break;
      if (p >= size) return false;
      const int count = bytes[p++];
      x += skip;
      // This one test covers the skip as well, since x already includes it, and it must come
      // before the loop reads count bytes.
      if (x + count > width || p + count > size) return false;
      for (int k = 0; k < count; ++k) out.Set(x + k, y, bytes[p + k]);
      p += count;
      x += count;
    }
  }
  return true;
}
