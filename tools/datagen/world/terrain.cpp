/*
 * Holds ground materials at tile corners and turns them into tile numbers. The grid is filled
 * through Set, then Reconcile moves clashing corners, and TileAt reads the result cell by cell.
 * All of it rests on the adjacency table derived from tiles::kBlends: MaterialsBlend looks a pair
 * up, StepToward searches for the shortest path, and Reconcile uses both.
 */
#include "datagen/world/terrain.h"

#include <array>
#include <cstddef>

#include "datagen/world/pixel_art.h"

namespace datagen {

namespace {

// The blend pairs as an adjacency table.
std::array<std::array<bool, tiles::kMaterialCount>, tiles::kMaterialCount> Adjacency() {
  std::array<std::array<bool, tiles::kMaterialCount>, tiles::kMaterialCount> adjacent{};
  for (const tiles::Blend& b : tiles::kBlends) {
    adjacent[b.lower][b.upper] = true;
    adjacent[b.upper][b.lower] = true;
  }
  return adjacent;
}

const auto kAdjacent = Adjacency();

}  // namespace

bool MaterialsBlend(tiles::Material a, tiles::Material b) {
  return a == b || kAdjacent[a][b];
}

// Expects two different materials, as Reconcile passes; for equal ones it would return a
// neighbour. From water to grass, sand and snow both lie one step from grass, and the lower
// number, sand, wins.
tiles::Material StepToward(tiles::Material a, tiles::Material b) {
  // Breadth-first search from b; the neighbour of a that is nearest to b is the step.
  std::array<int, tiles::kMaterialCount> distance;
  distance.fill(-1);
  std::array<int, tiles::kMaterialCount> queue{};
  int head = 0, tail = 0;
  distance[b] = 0;
  queue[tail++] = b;
  while (head < tail) {
    const int m = queue[head++];
    for (int n = 0; n < tiles::kMaterialCount; ++n) {
      if (!kAdjacent[m][n] || distance[n] >= 0) continue;
      distance[n] = distance[m] + 1;
      queue[tail++] = n;
    }
  }
  int best = a;
  for (int n = 0; n < tiles::kMaterialCount; ++n)
    if (kAdjacent[a][n] && distance[n] >= 0 && (best == a || distance[n] < distance[best])) best = n;
  return static_cast<tiles::Material>(best);
}

CornerGrid::CornerGrid(int width, int height, tiles::Material fill)
    : width_(width), height_(height), corners_(static_cast<size_t>(width + 1) * (height + 1), fill) {}

// Coordinates outside the grid read the nearest edge corner, so a cell past the last column still
// gets four materials. Set drops such writes instead.
tiles::Material CornerGrid::At(int x, int y) const {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x > width_) x = width_;
  if (y > height_) y = height_;
  return static_cast<tiles::Material>(corners_[static_cast<size_t>(y) * (width_ + 1) + x]);
}

void CornerGrid::Set(int x, int y, tiles::Material material) {
  if (x < 0 || y < 0 || x > width_ || y > height_) return;
  corners_[static_cast<size_t>(y) * (width_ + 1) + x] = static_cast<uint8_t>(material);
}

void CornerGrid::Reconcile() {
  // Each pass moves offending corners one step; a few passes settle every border.
  for (int pass = 0; pass < 8; ++pass) {
    bool changed = false;
    for (int y = 0; y <= height_; ++y) {
      for (int x = 0; x <= width_; ++x) {
        const tiles::Material here = At(x, y);
        // Looks only to the right and at the three corners below, so each pair is met once per
        // pass. The corner further on is the one that changes, which can upset a pair already
        // checked; hence the repeated passes.
        for (int dy = 0; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (dy == 0 && dx <= 0) continue;
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || nx > width_ || ny > height_) continue;
            const tiles::Material there = At(nx, ny);
            if (MaterialsBlend(here, there)) continue;
            Set(nx, ny, StepToward(there, here));
            changed = true;
          }
        }
      }
    }
    if (!changed) break;
  }
}

bool CornerGrid::IsPlain(int x, int y, tiles::Material material) const {
  return At(x, y) == material && At(x + 1, y) == material && At(x + 1, y + 1) == material && At(x, y + 1) == material;
}

int CornerGrid::TileAt(int x, int y) const {
  const std::array<tiles::Material, 4> corner = {At(x, y), At(x + 1, y), At(x + 1, y + 1), At(x, y + 1)};
  if (corner[0] == corner[1] && corner[1] == corner[2] && corner[2] == corner[3]) {
    // Variant 3 (grass with flowers, sand with a shell) is the rare one.
    const uint32_t h = ArtHash(x, y, 4242);
    const int variant = (h % 16 == 0) ? 3 : static_cast<int>(h % 3);
    return tiles::kMaterialBase[corner[0]] + variant;
  }
  // No three materials in kBlends all blend with one another, and a new blend that closed such a
  // triangle would let three share a tile. Sand on the left with grass on the right sets bits 2
  // and 4, giving 64 + 6 = 70.
  for (const tiles::Blend& b : tiles::kBlends) {
    int mask = 0;
    bool pair = true;
    for (int i = 0; i < 4; ++i) {
      if (corner[i] == b.upper)
        mask |= 1 << i;
      else if (corner[i] != b.lower)
        pair = false;
    }
    if (pair && mask != 0 && mask != 15) return b.base + mask;
  }
  // Three materials in one tile cannot survive Reconcile; fall back to the first corner.
  return tiles::kMaterialBase[corner[0]];
}

}  // namespace datagen
