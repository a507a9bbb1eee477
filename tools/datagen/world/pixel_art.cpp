/*
 * Draws small tiles of palette indexes and makes the repeatable noise that textures them. The
 * shapes write through Set, which ignores positions outside the tile, so callers may draw past the
 * edges. ArtHash feeds TiledNoise, TiledTexture layers two of those, and PaintRampTexture turns
 * the result into ramp entries, while Speckle uses the hash directly.
 */
#include "datagen/world/pixel_art.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "datagen/paint/line_walk.h"

namespace datagen {

namespace {

bool Inside(int x, int y) {
  return x >= 0 && y >= 0 && x < kTileSide && y < kTileSide;
}

double Smooth(double t) {
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace

uint8_t TileCanvas::At(int x, int y) const {
  return Inside(x, y) ? pixels_[y * kTileSide + x] : palette::kTransparent;
}

void TileCanvas::Set(int x, int y, uint8_t colour) {
  if (Inside(x, y)) pixels_[y * kTileSide + x] = colour;
}

// Recolours what is already drawn and never enlarges the shape.
void TileCanvas::SetIfOpaque(int x, int y, uint8_t colour) {
  if (Inside(x, y) && pixels_[y * kTileSide + x] != palette::kTransparent) pixels_[y * kTileSide + x] = colour;
}

void TileCanvas::FillRect(int x0, int y0, int x1, int y1, uint8_t colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Set(x, y, colour);
}

void TileCanvas::Line(int x0, int y0, int x1, int y1, uint8_t colour) {
  WalkLine(x0, y0, x1, y1, [this, colour](int x, int y) { Set(x, y, colour); });
}

// Both centre and radii are in half pixels, and 2x + 1 is the middle of column x. With cx2 = 16
// and rx2 = 6 the centre lies between columns 7 and 8 and the ellipse spans columns 5 to 10. A
// radius of zero or less draws nothing, which also avoids the division.
void TileCanvas::Ellipse(int cx2, int cy2, int rx2, int ry2, uint8_t colour) {
  if (rx2 <= 0 || ry2 <= 0) return;
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      const double dx = (2.0 * x + 1.0 - cx2) / rx2;
      const double dy = (2.0 * y + 1.0 - cy2) / ry2;
      if (dx * dx + dy * dy <= 1.0) Set(x, y, colour);
    }
  }
}

void TileCanvas::ShadeEllipse(int cx2, int cy2, int rx2, int ry2, palette::Ramp ramp, int lightest, int darkest) {
  if (rx2 <= 0 || ry2 <= 0) return;
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      const double dx = (2.0 * x + 1.0 - cx2) / rx2;
      const double dy = (2.0 * y + 1.0 - cy2) / ry2;
      if (dx * dx + dy * dy > 1.0) continue;
      // Light from the upper left: distance from a highlight point inside the body.
      const double lx = dx + 0.45, ly = dy + 0.45;
      // The rim farthest from the highlight is about 1.64 away, so t peaks near 0.86. For entries
      // 0 to 5 that gives 4.3 + 0.5, cut to entry 4.
      double t = std::sqrt(lx * lx + ly * ly) / 1.9;
      if (t > 1.0) t = 1.0;
      const int k = lightest + static_cast<int>(t * (darkest - lightest) + 0.5);
      Set(x, y, ramp.At(k));
    }
  }
}

void TileCanvas::Outline(uint8_t colour) {
  // Neighbours are tested on a copy; otherwise fresh outline pixels would count as opaque and the
  // outline would spread across the tile. Diagonal neighbours do not count.
  const auto source = pixels_;
  auto opaque = [&](int x, int y) { return Inside(x, y) && source[y * kTileSide + x] != palette::kTransparent; };
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      if (opaque(x, y)) continue;
      if (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)) Set(x, y, colour);
    }
  }
}

void TileCanvas::RoundCorners() {
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x + y < 2; ++x) {
      Set(x, y, palette::kTransparent);
      Set(kTileSide - 1 - x, y, palette::kTransparent);
      Set(x, kTileSide - 1 - y, palette::kTransparent);
      Set(kTileSide - 1 - x, kTileSide - 1 - y, palette::kTransparent);
    }
  }
}

void TileCanvas::Overlay(const TileCanvas& other) {
  for (int i = 0; i < kTilePixels; ++i)
    if (other.pixels_[i] != palette::kTransparent) pixels_[i] = other.pixels_[i];
}

void TileCanvas::MirrorX() {
  for (int y = 0; y < kTileSide; ++y)
    for (int x = 0; x < kTileSide / 2; ++x)
      std::swap(pixels_[y * kTileSide + x], pixels_[y * kTileSide + kTileSide - 1 - x]);
}

// Unsigned arithmetic wraps by definition, so negative coordinates and overflow give the same
// value on every machine.
uint32_t ArtHash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h *= 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x165667B1u;
  h ^= h >> 16;
  return h & 0xFFFFu;
}

double TiledNoise(int x, int y, int cell, uint32_t seed) {
  // A cell that does not divide the tile side would break the seam, so 4 replaces it.
  if (cell <= 0 || kTileSide % cell != 0) cell = 4;
  const int period = kTileSide / cell;
  const int gx = x / cell, gy = y / cell;
  const double fx = Smooth((x % cell + 0.5) / cell), fy = Smooth((y % cell + 0.5) / cell);
  auto lattice = [&](int ix, int iy) {
    // Wrapping the index makes the tile repeat: with cell 8 the period is 2, so pixel 15 blends
    // from point 1 towards point 2, which is point 0 again.
    return ArtHash(((ix % period) + period) % period, ((iy % period) + period) % period, seed) / 65535.0;
  };
  const double top = lattice(gx, gy) + (lattice(gx + 1, gy) - lattice(gx, gy)) * fx;
  const double bottom = lattice(gx, gy + 1) + (lattice(gx + 1, gy + 1) - lattice(gx, gy + 1)) * fx;
  return top + (bottom - top) * fy;
}

double TiledTexture(int x, int y, uint32_t seed) {
  // The weights add up to 1, keeping the sum in 0..1, and the shifted seed makes the fine layer
  // differ from the coarse one.
  return 0.6 * TiledNoise(x, y, 8, seed) + 0.4 * TiledNoise(x, y, 2, seed + 17);
}

void PaintRampTexture(TileCanvas& canvas, palette::Ramp ramp, int first, int last, uint32_t seed) {
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      const double t = TiledTexture(x, y, seed);
      // The + 1 gives each entry an equal share of the noise range: for entries 3 to 5, t = 0.5
      // gives 3 + int(1.5) = 4.
      canvas.Set(x, y, ramp.At(first + static_cast<int>(t * (last - first + 1))));
    }
  }
}

// Compares the hash's low byte with chance: 0 paints nothing, 64 about a quarter of the pixels,
// 256 all of them. Transparent pixels are painted too.
void Speckle(TileCanvas& canvas, uint8_t colour, int chance, uint32_t seed) {
  for (int y = 0; y < kTileSide; ++y)
    for (int x = 0; x < kTileSide; ++x)
      if (static_cast<int>(ArtHash(x, y, seed) & 0xFF) < chance) canvas.Set(x, y, colour);
}

}  // namespace datagen
