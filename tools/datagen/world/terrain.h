#pragma once
// Turns a grid of ground materials at the corners of the tiles into tiles: plain variants where all
// four corners agree and blends where two materials meet. Used by both map designs.
#include <cstdint>
#include <vector>

#include "datagen/world/tile_numbers.h"

namespace datagen {

class CornerGrid {
public:
  // Corners of a region of width x height tiles: (width + 1) x (height + 1) materials.
  CornerGrid(int width, int height, tiles::Material fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  tiles::Material At(int x, int y) const;
  void Set(int x, int y, tiles::Material material);

  // Makes every two corners of one tile either equal or a pair that has blends, by moving the
  // offending neighbour one material closer (water next to grass becomes sand, and so on).
  void Reconcile();
  // The tile for the tile cell (x, y); plain variants picked from a fixed hash of (x, y).
  int TileAt(int x, int y) const;
  // True when all four corners of the tile hold the material.
  bool IsPlain(int x, int y, tiles::Material material) const;

private:
  int width_, height_;
  std::vector<uint8_t> corners_;
};

// Whether two materials may share a tile (equal, or one of the blends).
bool MaterialsBlend(tiles::Material a, tiles::Material b);
// The material one step from a towards b along the blend pairs.
tiles::Material StepToward(tiles::Material a, tiles::Material b);

}  // namespace datagen
