#pragma once
// The pixels of a straight line, shared by the builder's two kinds of canvas.
#include <cstdlib>

namespace datagen {

// Calls plot(x, y) for every pixel of the line from (x0, y0) to (x1, y1), both ends included,
// walking from the first end (Bresenham).
template <typename Plot>
void WalkLine(int x0, int y0, int x1, int y1, Plot plot) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

}  // namespace datagen
