#pragma once
// Drawing helpers for the 16 x 16 tile art of the world: a canvas of palette indexes, a fixed-seed
// noise source that repeats every 16 pixels (so neighbouring tiles join without seams) and a few
// shapes. Everything is integer or fixed-order floating point, so the output is the same on every
// run and machine.
#include <array>
#include <cstdint>

#include "datagen/paint/palette_design.h"
#include "files/tile_record.h"

namespace datagen {

class TileCanvas {
public:
  explicit TileCanvas(uint8_t fill = palette::kTransparent) { pixels_.fill(fill); }

  uint8_t At(int x, int y) const;
  // Writes inside the tile only.
  void Set(int x, int y, uint8_t colour);
  // Writes only where the pixel is not transparent yet / where it is.
  void SetIfOpaque(int x, int y, uint8_t colour);
  void FillRect(int x0, int y0, int x1, int y1, uint8_t colour);
  void Line(int x0, int y0, int x1, int y1, uint8_t colour);
  // Filled ellipse centred at (cx, cy) with radii rx, ry (halves allowed through the doubled
  // centre: cx2 = 2 cx).
  void Ellipse(int cx2, int cy2, int rx2, int ry2, uint8_t colour);
  // Shades each opaque pixel by a ramp entry chosen from the pixel's distance to a light from the
  // top left, used for rounded bodies.
  void ShadeEllipse(int cx2, int cy2, int rx2, int ry2, palette::Ramp ramp, int lightest, int darkest);
  // Surrounds the opaque pixels with an outline in colour where the neighbour is transparent.
  void Outline(uint8_t colour);
  // Clears the three pixels at each corner, so an object drawn up to the tile's edges still lets
  // the ground show at its corners (call before Outline).
  void RoundCorners();
  // Copies the opaque pixels of other on top.
  void Overlay(const TileCanvas& other);
  void MirrorX();

  const std::array<uint8_t, kTilePixels>& Pixels() const { return pixels_; }
  std::array<uint8_t, kTilePixels>& Pixels() { return pixels_; }

private:
  std::array<uint8_t, kTilePixels> pixels_;
};

// Hash of (x, y, seed) to 0..65535: white noise, deterministic.
uint32_t ArtHash(int x, int y, uint32_t seed);
// Smooth value noise in 0..1 on a lattice of cell pixels, repeating every 16 pixels (cell must
// divide 16).
double TiledNoise(int x, int y, int cell, uint32_t seed);
// Two octaves of tiled noise, 0..1.
double TiledTexture(int x, int y, uint32_t seed);

// Fills the canvas with a ramp texture: entries from first to last chosen by noise.
void PaintRampTexture(TileCanvas& canvas, palette::Ramp ramp, int first, int last, uint32_t seed);
// Scatters single pixels of colour with the given chance in 1/256.
void Speckle(TileCanvas& canvas, uint8_t colour, int chance, uint32_t seed);

}  // namespace datagen
