/*
 * Decides whether a frame can be decoded without leaving its block. IsSoundFrame checks the
 * header, then the room for the row table, then has IsSoundRow walk each row, so nothing is read
 * before it is known to be present. DecodeShapeFrame depends on this, as its row loop has no
 * bounds tests.
 */
#include "files/shape_frame.h"

#include "shell/byte_order.h"

namespace {

// Walks one row's pairs; true when every byte read lies before end and no run passes width.
bool IsSoundRow(const uint8_t* row, const uint8_t* end, int width) {
  long long column = 0;
  while (row < end) {
    const int skip = *row++;
    if (skip == kShapeEndOfRow) return true;
    if (row >= end) return false;
    const int count = *row++;
    column += skip;
    // An empty run has no pixels to test against the width. At width 300 a lone pixel in column
    // 299 is stored as (254, 0), (45, 1), which ends at 300 and passes.
    if (count == 0) continue;
    if (column + count > width || count > end - row) return false;
    row += count;
    column += count;
  }
  return false;
}

}  // namespace

bool IsSoundFrame(const uint8_t* block, size_t size, size_t offset) {
  // The offset is compared first because size - offset would wrap for a larger one.
  if (block == nullptr || offset > size || size - offset < kShapeFrameHeaderBytes) return false;
  const uint8_t* frame = block + offset;
  const size_t available = size - offset;
  const int width = FrameWidth(frame);
  const int height = FrameHeight(frame);
  const int hotX = FrameHotX(frame);
  const int hotY = FrameHotY(frame);
  if (width < 0 || height < 0 || width > kShapeMaxFrameSide || height > kShapeMaxFrameSide) return false;
  if (hotX < -kShapeMaxHotSpot || hotX > kShapeMaxHotSpot || hotY < -kShapeMaxHotSpot || hotY > kShapeMaxHotSpot) {
    return false;
  }
  if (available < kShapeFrameHeaderBytes + 4 * static_cast<size_t>(height)) return false;
  for (int r = 0; r < height; ++r) {
    const int32_t rowOffset = ReadLittleInt(frame + kShapeFrameHeaderBytes + 4 * r);
    if (rowOffset < 0 || static_cast<size_t>(rowOffset) >= available) return false;
    if (!IsSoundRow(frame + rowOffset, frame + available, width)) return false;
  }
  return true;
}
