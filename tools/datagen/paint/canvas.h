#pragma once
// A paletted picture being painted by the data set builder: every pixel is a palette index or
// transparent. Shapes are encoded from canvases, so transparency here becomes skipped columns.
#include <cstdint>
#include <vector>

#include "datagen/paint/palette_design.h"

namespace datagen {

class Canvas {
public:
  static constexpr int16_t kClear = -1;

  Canvas() = default;
  Canvas(int width, int height, int16_t fill = kClear);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // kClear outside the canvas.
  int16_t At(int x, int y) const;
  // Ignored outside the canvas.
  void Set(int x, int y, int16_t colour);

  void Fill(int16_t colour);
  // Inclusive corners, clipped to the canvas.
  void FillRect(int left, int top, int right, int bottom, int16_t colour);
  void Outline(int left, int top, int right, int bottom, int16_t colour);
  void HLine(int x0, int x1, int y, int16_t colour);
  void VLine(int x, int y0, int y1, int16_t colour);
  void Line(int x0, int y0, int x1, int y1, int16_t colour);
  void Disc(int cx, int cy, int radius, int16_t colour);
  void Ring(int cx, int cy, int radius, int16_t colour);
  // Filled polygon (even-odd rule on pixel centres).
  void Polygon(const std::vector<int>& xy, int16_t colour);
  // Copies the opaque pixels of source with its top-left at (x, y).
  void Paste(const Canvas& source, int x, int y);
  // Replaces every opaque pixel of the rectangle by the entry of ramp at the same depth, darker by
  // steps (for shading a painted area).
  void Darken(int left, int top, int right, int bottom, int steps);

  const std::vector<int16_t>& Pixels() const { return pixels_; }

private:
  int width_ = 0;
  int height_ = 0;
  std::vector<int16_t> pixels_;
};

// A deterministic hash noise in 0..255 for texture work (no global random state).
uint8_t Noise(uint32_t x, uint32_t y, uint32_t seed);

// The ramp that holds index, or nullptr when the index is a single named colour.
const palette::Ramp* RampOf(int index);

}  // namespace datagen
