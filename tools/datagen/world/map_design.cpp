/*
 * Stores a map as a grid of tiles plus a list of text directives kept in call order, and supplies
 * the noise for shaping terrain. Callers work in region coordinates, and the methods add the
 * origin when they write a position. Merchants and containers return a number that later calls for
 * wares, contents and banks must pass back, so the owner is added first.
 */
#include "datagen/world/map_design.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "datagen/world/pixel_art.h"
#include "datagen/world/type_catalogue.h"

namespace datagen {

MapDesign::MapDesign(int map, int originX, int originY, int width, int height, int background)
    : map_(map),
      originX_(originX),
      originY_(originY),
      width_(width),
      height_(height),
      background_(background),
      tiles_(static_cast<size_t>(width) * height, static_cast<uint16_t>(background)) {}

int MapDesign::Tile(int x, int y) const {
  return Contains(x, y) ? tiles_[static_cast<size_t>(y) * width_ + x] : background_;
}

void MapDesign::SetTile(int x, int y, int tile) {
  if (Contains(x, y)) tiles_[static_cast<size_t>(y) * width_ + x] = static_cast<uint16_t>(tile);
}

// The buffer holds 511 characters and the terminator; vsnprintf cuts a longer line, so a page's
// keyword, number and text share that room.
void MapDesign::Directive(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  directives_.emplace_back(line);
}

// The start is kept in fields for StartX and StartY and adds no directive.
void MapDesign::SetStart(int x, int y) {
  startX_ = originX_ + x;
  startY_ = originY_ + y;
}

void MapDesign::AddLight(int x, int y, int type) {
  Directive("light %d %d %d", originX_ + x, originY_ + y, type);
}

void MapDesign::AddObject(int x, int y, int type) {
  Directive("object %d %d %d", originX_ + x, originY_ + y, type);
}

void MapDesign::AddCreature(int x, int y, int type, int wander) {
  Directive("creature %d %d %d %d", originX_ + x, originY_ + y, type, wander);
}

// Numbers are raised before use, so the first shop is 1. Containers and books count the same way,
// each on their own counter.
int MapDesign::AddMerchant(int x, int y, int type, const std::string& name) {
  const int shop = ++shops_;
  Directive("merchant %d %d %d %d %s", originX_ + x, originY_ + y, type, shop, name.c_str());
  return shop;
}

void MapDesign::AddWare(int shop, int type, int price, int stock) {
  if (stock > 0) {
    Directive("sells %d %d %d %d", shop, type, price, stock);
    return;
  }
  Directive("sells %d %d %d", shop, type, price);
}

int MapDesign::AddContainer(int x, int y, int type) {
  const int id = ++containers_;
  Directive("container %d %d %d %d", id, originX_ + x, originY_ + y, type);
  return id;
}

void MapDesign::AddContent(int container, int type, int quantity) {
  Directive("holds %d %d %d", container, type, quantity);
}

void MapDesign::MarkBank(int container) {
  Directive("bank %d", container);
}

void MapDesign::AddBook(int x, int y, const std::string& title, const std::vector<std::string>& pages) {
  const int id = ++books_;
  Directive("book %d %d %d %d %s", id, originX_ + x, originY_ + y, types::kBook, title.c_str());
  for (const std::string& page : pages) Directive("page %d %s", id, page.c_str());
}

// Only the portal's own position is shifted. The target belongs to another region, so it must
// already be in map coordinates.
void MapDesign::AddPortal(int x, int y, int toMap, int toX, int toY) {
  Directive("portal %d %d %d %d %d", originX_ + x, originY_ + y, toMap, toX, toY);
}

// Blends the hashes of the four surrounding lattice points. With x = 12 and cell = 8, gx is 1 and
// fx 0.5, halfway between points 1 and 2. Using floor keeps fx in 0..1 for negative input too;
// cell must not be zero.
double WorldNoise(double x, double y, double cell, uint32_t seed) {
  const double gx = std::floor(x / cell), gy = std::floor(y / cell);
  const double fx = x / cell - gx, fy = y / cell - gy;
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto lattice = [&](double ix, double iy) {
    return ArtHash(static_cast<int>(ix), static_cast<int>(iy), seed) / 65535.0;
  };
  const double top = lattice(gx, gy) + (lattice(gx + 1, gy) - lattice(gx, gy)) * sx;
  const double bottom = lattice(gx, gy + 1) + (lattice(gx + 1, gy + 1) - lattice(gx, gy + 1)) * sx;
  return top + (bottom - top) * sy;
}

}  // namespace datagen
