/*
 * Paints palette indexes into a row-by-row pixel array. Lines, discs, rings, polygons and pastes
 * go pixel by pixel through Set, which drops whatever falls outside, while rectangles and straight
 * edges go through FillRect, which clips once and then writes directly. Darken uses RampOf to move
 * a painted pixel along its own colour ramp.
 */
#include "datagen/paint/canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "datagen/paint/line_walk.h"

namespace datagen {

Canvas::Canvas(int width, int height, int16_t fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

int16_t Canvas::At(int x, int y) const {
  return Inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : kClear;
}

void Canvas::Set(int x, int y, int16_t colour) {
  if (Inside(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

void Canvas::Fill(int16_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
}

// Clipping the corners first lets the loops index the array without a check per pixel. A rectangle
// wholly outside ends up with left > right or top > bottom, so nothing is painted.
void Canvas::FillRect(int left, int top, int right, int bottom, int16_t colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_ - 1);
  bottom = std::min(bottom, height_ - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = colour;
  }
}

void Canvas::Outline(int left, int top, int right, int bottom, int16_t colour) {
  HLine(left, right, top, colour);
  HLine(left, right, bottom, colour);
  VLine(left, top, bottom, colour);
  VLine(right, top, bottom, colour);
}

void Canvas::HLine(int x0, int x1, int y, int16_t colour) {
  // The ends may come in either order; FillRect would paint nothing for a reversed pair.
  FillRect(std::min(x0, x1), y, std::max(x0, x1), y, colour);
}

void Canvas::VLine(int x, int y0, int y1, int16_t colour) {
  FillRect(x, std::min(y0, y1), x, std::max(y0, y1), colour);
}

void Canvas::Line(int x0, int y0, int x1, int y1, int16_t colour) {
  WalkLine(x0, y0, x1, y1, [this, colour](int x, int y) { Set(x, y, colour); });
}

void Canvas::Disc(int cx, int cy, int radius, int16_t colour) {
  for (int y = -radius; y <= radius; ++y) {
    for (int x = -radius; x <= radius; ++x) {
      // The extra radius puts the limit close to (radius + 0.5) squared, which rounds the edge.
      // For radius 2 the limit is 6, so (2, 1) with 5 is painted and (2, 2) with 8 is not.
      if (x * x + y * y <= radius * radius + radius) Set(cx + x, cy + y, colour);
    }
  }
}

void Canvas::Ring(int cx, int cy, int radius, int16_t colour) {
  const int outer = radius * radius + radius;
  // This is Disc's limit for the next smaller radius, so a ring fits around that disc without gap
  // or overlap. Radius 2 paints squared distances 3 to 6; radius 0 makes both limits 0 and paints
  // nothing.
  const int inner = (radius - 1) * (radius - 1) + (radius - 1);
  for (int y = -radius; y <= radius; ++y) {
    for (int x = -radius; x <= radius; ++x) {
      const int d = x * x + y * y;
      if (d <= outer && d > inner) Set(cx + x, cy + y, colour);
    }
  }
}

void Canvas::Polygon(const std::vector<int>& xy, int16_t colour) {
  const size_t n = xy.size() / 2;
  if (n < 3) return;
  for (int y = 0; y < height_; ++y) {
    // Corners have whole coordinates, so a scanline at y + 0.5 never passes through one. Each row
    // therefore meets the closed outline an even number of times, and horizontal edges never
    // count, which keeps yb - ya from being zero below.
    const double py = y + 0.5;
    std::vector<double> crossings;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const double ya = xy[2 * i + 1], yb = xy[2 * j + 1];
      if ((ya <= py && yb > py) || (yb <= py && ya > py)) {
        const double xa = xy[2 * i], xb = xy[2 * j];
        // For an edge from (0, 0) to (4, 8), row 1 has py = 1.5 and crosses at x = 0.75, so pixel
        // 1 is the first whose centre lies to the right.
        crossings.push_back(xa + (py - ya) * (xb - xa) / (yb - ya));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      for (int x = 0; x < width_; ++x) {
        const double px = x + 0.5;
        if (px >= crossings[k] && px < crossings[k + 1]) Set(x, y, colour);
      }
    }
  }
}

void Canvas::Paste(const Canvas& source, int x, int y) {
  for (int sy = 0; sy < source.Height(); ++sy) {
    for (int sx = 0; sx < source.Width(); ++sx) {
      const int16_t c = source.At(sx, sy);
      if (c != kClear) Set(x + sx, y + sy, c);
    }
  }
}

void Canvas::Darken(int left, int top, int right, int bottom, int steps) {
  for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y) {
    for (int x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) {
      const int16_t c = At(x, y);
      if (c == kClear) continue;
      const palette::Ramp* ramp = RampOf(c);
      // The pixel's depth in its ramp plus steps picks the new entry, and At clamps it: index 165
      // in kGrass with 3 steps becomes 168, with 20 steps 175. Colours outside the ramps stay as
      // they are.
      if (ramp != nullptr) Set(x, y, ramp->At(c - ramp->start + steps));
    }
  }
}

uint8_t Noise(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<uint8_t>(h >> 7);
}

const palette::Ramp* RampOf(int index) {
  using namespace palette;
  static constexpr std::array<Ramp, 17> kRamps = {kGold,      kPanel, kSnow,    kMetal,     kSkin, kWood,
                                                  kParchment, kRed,   kWater,   kDeepWater, kGlow, kGrass,
                                                  kEarth,     kSand,  kFoliage, kStone,     kGrey};
  // The ramps don't overlap, so their order here doesn't affect the result. The array is static,
  // so the returned pointer stays valid.
  for (const Ramp& ramp : kRamps) {
    if (index >= ramp.start && index <= ramp.Last()) return &ramp;
  }
  return nullptr;
}

}  // namespace datagen
