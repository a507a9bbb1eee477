// The writers' half of the frame format (and its decoder for checks and previews); the client
// itself only checks and draws frames, so it does not link this file.
#include <utility>

#include "files/shape_frame.h"
#include "shell/byte_order.h"

namespace {

constexpr int kMaxSkip = kShapeEndOfRow - 1;  // a skip of 255 would end the row
constexpr int kMaxCount = 255;

void EncodeRow(const int16_t* row, int width, std::vector<uint8_t>& out) {
  int x = 0;
  for (;;) {
    int skip = 0;
    while (x + skip < width && row[x + skip] == kShapeClear) ++skip;
    if (x + skip >= width) break;  // only transparency left: the row ends here
    // Skips longer than one byte holds are split by empty runs.
    while (skip > kMaxSkip) {
      out.push_back(kMaxSkip);
      out.push_back(0);
      skip -= kMaxSkip;
      x += kMaxSkip;
    }
    x += skip;
    int count = 0;
    while (x + count < width && count < kMaxCount && row[x + count] != kShapeClear) ++count;
    out.push_back(static_cast<uint8_t>(skip));
    out.push_back(static_cast<uint8_t>(count));
    for (int k = 0; k < count; ++k) out.push_back(static_cast<uint8_t>(row[x + k]));
    x += count;
  }
  out.push_back(kShapeEndOfRow);
}

// Decodes one row of a sound frame into its pixel row.
void DecodeRow(const uint8_t* row, int16_t* pixels) {
  int column = 0;
  for (;;) {
    const int skip = *row++;
    if (skip == kShapeEndOfRow) return;
    column += skip;
    const int count = *row++;
    for (int k = 0; k < count; ++k) pixels[column + k] = row[k];
    row += count;
    column += count;
  }
}

}  // namespace

std::vector<uint8_t> EncodeShapeFrame(int width, int height, int hotX, int hotY, const int16_t* pixels) {
  std::vector<uint8_t> out;
  AppendInt32(out, width);
  AppendInt32(out, height);
  AppendInt32(out, hotX);
  AppendInt32(out, hotY);
  out.resize(kShapeFrameHeaderBytes + 4 * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    PutInt32(out, kShapeFrameHeaderBytes + 4 * static_cast<size_t>(y), static_cast<int32_t>(out.size()));
    EncodeRow(pixels + static_cast<size_t>(y) * static_cast<size_t>(width), width, out);
  }
  return out;
}

std::vector<uint8_t> EncodeGlyphSet(const std::array<std::vector<uint8_t>, kShapeGlyphCount>& frames) {
  std::vector<uint8_t> out(kShapeGlyphTableBytes, 0);
  for (size_t c = 0; c < frames.size(); ++c) {
    if (frames[c].empty()) continue;
    PutInt32(out, 4 * c, static_cast<int32_t>(out.size()));
    out.insert(out.end(), frames[c].begin(), frames[c].end());
  }
  return out;
}

bool DecodeShapeFrame(const uint8_t* block, size_t size, size_t offset, DecodedFrame& out) {
  if (!IsSoundFrame(block, size, offset)) return false;
  const uint8_t* frame = block + offset;
  DecodedFrame decoded;
  decoded.width = FrameWidth(frame);
  decoded.height = FrameHeight(frame);
  decoded.hotX = FrameHotX(frame);
  decoded.hotY = FrameHotY(frame);
  const auto width = static_cast<size_t>(decoded.width);
  decoded.pixels.assign(width * static_cast<size_t>(decoded.height), kShapeClear);
  for (int r = 0; r < decoded.height; ++r) {
    const int32_t rowOffset = ReadLittleInt(frame + kShapeFrameHeaderBytes + 4 * r);
    DecodeRow(frame + rowOffset, decoded.pixels.data() + static_cast<size_t>(r) * width);
  }
  out = std::move(decoded);
  return true;
}
