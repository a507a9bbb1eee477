#pragma once
// A map of the demo world as designed tile by tile: a region of tiles (whole chunks) somewhere on
// the 4096 x 4096 map, the tile that fills everything outside it, and the directives that tell the
// local server what stands where (see world_data_set.h for the directive format).
#include <cstdint>
#include <string>
#include <vector>

#include "datagen/world/tile_numbers.h"
#include "files/world_geometry.h"

namespace datagen {

class MapDesign {
public:
  MapDesign(int map, int originX, int originY, int width, int height, int background);

  int Map() const { return map_; }
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Background() const { return background_; }

  // Tiles by region coordinates; outside the region Tile gives the background and SetTile does
  // nothing.
  int Tile(int x, int y) const;
  void SetTile(int x, int y, int tile);
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Directives, with region coordinates turned into map coordinates.
  void SetStart(int x, int y);
  void AddLight(int x, int y, int type);
  void AddObject(int x, int y, int type);
  void AddCreature(int x, int y, int type, int wander);
  // Returns the shop number.
  int AddMerchant(int x, int y, int type, const std::string& name);
  // A stock of 0 is unlimited: the merchant never runs out.
  void AddWare(int shop, int type, int price, int stock = 0);
  // Returns the container number.
  int AddContainer(int x, int y, int type);
  void AddContent(int container, int type, int quantity);
  // The container opens each player's own bank.
  void MarkBank(int container);
  void AddBook(int x, int y, const std::string& title, const std::vector<std::string>& pages);
  void AddPortal(int x, int y, int toMap, int toX, int toY);

  const std::vector<std::string>& Directives() const { return directives_; }
  int StartX() const { return startX_; }
  int StartY() const { return startY_; }

private:
  void Directive(const char* format, ...) __attribute__((format(printf, 2, 3)));

  int map_;
  int originX_, originY_, width_, height_, background_;
  std::vector<uint16_t> tiles_;
  std::vector<std::string> directives_;
  int startX_ = 0, startY_ = 0;
  int shops_ = 0, containers_ = 0, books_ = 0;
};

// The surface world (map 0): an island with meadows, forests, coast, a snowfield in the north, a
// walled town in the middle, roads, a harbour and the cave that leads down.
MapDesign DesignSurfaceMap();
// The dungeon (map 1): caves and halls below the island.
MapDesign DesignDungeonMap();

// Where the two maps meet: the cave entrance on the surface and the stairs in the dungeon (map
// coordinates).
constexpr int kSurfaceOrigin = 1792;  // the surface region: 512 x 512 tiles from here
constexpr int kSurfaceSize = 512;
constexpr int kDungeonOrigin = 1920;  // the dungeon region: 256 x 256 tiles from here
constexpr int kDungeonSize = 256;
constexpr int kCaveEntranceX = 2056;
constexpr int kCaveEntranceY = 2198;
constexpr int kDungeonStairsX = 1960;
constexpr int kDungeonStairsY = 1960;

// Smooth value noise over the whole map, 0..1, on a lattice of the given cell size.
double WorldNoise(double x, double y, double cell, uint32_t seed);

}  // namespace datagen
