/*
 * Draws rectangles, lines and single pixels straight into the memory behind gFrameBuffer.
 * FillRect, HLine, VLine and PutPixel fetch the clip from DrawableClip, test or cut their
 * coordinates against it, and only then form addresses with PixelAt, which checks nothing itself.
 * Line and FrameRect never touch memory directly but go through those routines.
 */
#include "render/primitives.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "render/frame_buffer.h"

namespace {

// The drawing clip as far as it lies on the frame; empty (right < left) when nothing can be drawn.
ClipRect DrawableClip() {
  if (gFrameBuffer == nullptr) return ClipRect{0, 0, -1, -1};
  return ClipToFrame(gClip);
}

uint8_t* PixelAt(int x, int y) {
  return gFrameBuffer + static_cast<ptrdiff_t>(y) * gFramePitch + x;
}

}  // namespace

void SetClip(int left, int top, int right, int bottom) {
  if (left == -1 && top == -1 && right == -1 && bottom == -1) {
    gClip = WholeFrame();
    return;
  }
  // The floor of 0 keeps the bounds of std::clamp in order while the frame has no size.
  const int maxX = std::max(gFrameWidth - 1, 0);
  const int maxY = std::max(gFrameHeight - 1, 0);
  gClip.left = std::clamp(left, 0, maxX);
  gClip.right = std::clamp(right, 0, maxX);
  gClip.top = std::clamp(top, 0, maxY);
  gClip.bottom = std::clamp(bottom, 0, maxY);
  // The result is never inverted: left 50 with right 20 becomes 20 to 20. On a 640-pixel frame,
  // 700 to 800 becomes the single column 639.
  gClip.left = std::min(gClip.left, gClip.right);
  gClip.top = std::min(gClip.top, gClip.bottom);
}

void FillRect(uint8_t colour, int left, int top, int right, int bottom) {
  const ClipRect clip = DrawableClip();
  if (left > clip.right || right < clip.left || top > clip.bottom || bottom < clip.top) return;
  left = std::max(left, clip.left);
  right = std::min(right, clip.right);
  top = std::max(top, clip.top);
  bottom = std::min(bottom, clip.bottom);
  // Corners in the wrong order, such as left 10 and right 5, can pass the clip test. The length
  // would then be -4, which memset would take as a huge size_t.
  if (left > right) return;
  for (int y = top; y <= bottom; ++y) std::memset(PixelAt(left, y), colour, static_cast<size_t>(right - left + 1));
}

void HLine(int x1, int y, int x2, uint8_t colour) {
  const ClipRect clip = DrawableClip();
  if (y < clip.top || y > clip.bottom || x2 < clip.left || x1 > clip.right) return;
  x1 = std::max(x1, clip.left);
  x2 = std::min(x2, clip.right);
  if (x1 > x2) return;
  std::memset(PixelAt(x1, y), colour, static_cast<size_t>(x2 - x1 + 1));
}

void VLine(int x, int y1, int y2, uint8_t colour) {
  const ClipRect clip = DrawableClip();
  if (x < clip.left || x > clip.right || y2 < clip.top || y1 > clip.bottom) return;
  y1 = std::max(y1, clip.top);
  y2 = std::min(y2, clip.bottom);
  // No order check is needed here, because the loop does not run when y1 is beyond y2.
  for (int y = y1; y <= y2; ++y) *PixelAt(x, y) = colour;
}

void PutPixel(int x, int y, uint8_t colour) {
  const ClipRect clip = DrawableClip();
  if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
  *PixelAt(x, y) = colour;
}

void Line(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (y1 == y2) {
    HLine(std::min(x1, x2), y1, std::max(x1, x2), colour);
    return;
  }
  if (x1 == x2) {
    VLine(x1, std::min(y1, y2), std::max(y1, y2), colour);
    return;
  }
  // Wide coordinates keep the error terms exact for any pair of int points.
  const long long adx = std::llabs(static_cast<long long>(x2) - x1);
  const long long ady = std::llabs(static_cast<long long>(y2) - y1);
  // Steps along the longer axis, so the line has no gaps. Exact diagonals come here with an error
  // of 0 and step on both axes each time.
  if (adx >= ady) {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const long long dx = static_cast<long long>(x2) - x1;
    const int ystep = y2 > y1 ? 1 : -1;
    // From (0, 0) to (4, 2) the error starts at 2 - 4 = -2 and then alternates between 2 and -2,
    // stepping y at x = 2 and x = 4. The pixels are (0,0), (1,0), (2,1), (3,1), (4,2).
    long long err = ady - dx;
    int y = y1;
    PutPixel(x1, y, colour);
    // The counter is wider than int so that the loop still ends when x2 is the largest int.
    for (long long x = static_cast<long long>(x1) + 1; x <= x2; ++x) {
      if (err >= 0) {
        y += ystep;
        err += 2 * (ady - dx);
      } else {
        err += 2 * ady;
      }
      PutPixel(static_cast<int>(x), y, colour);
    }
  } else {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const long long dy = static_cast<long long>(y2) - y1;
    const int xstep = x2 > x1 ? 1 : -1;
    // The start value is 2 * (adx - dy), twice the difference used in the flat branch. From (0, 0)
    // to (2, 4) it is -4, and x steps at y = 2 and y = 4.
    long long err = 2 * (adx - dy);
    int x = x1;
    PutPixel(x, y1, colour);
    for (long long y = static_cast<long long>(y1) + 1; y <= y2; ++y) {
      if (err >= 0) {
        x += xstep;
        err += 2 * (adx - dy);
      } else {
        err += 2 * adx;
      }
      PutPixel(x, static_cast<int>(y), colour);
    }
  }
}

void FrameRect(uint8_t colour, int left, int top, int right, int bottom) {
  // Four zeros are reserved for the whole frame, so the single pixel (0, 0) cannot be outlined
  // this way.
  if (left == 0 && top == 0 && right == 0 && bottom == 0) {
    right = gFrameWidth - 1;
    bottom = gFrameHeight - 1;
  }
  HLine(left, top, right, colour);
  HLine(left, bottom, right, colour);
  VLine(left, top, bottom, colour);
  VLine(right, top, bottom, colour);
}
