#include "datagen/world/tiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "datagen/world/object_art.h"
#include "datagen/world/tile_art.h"
#include "datagen/world/type_catalogue.h"

namespace datagen {

namespace {

constexpr int kNameOffset = 0;
constexpr int kNameCapacity = 32;
constexpr int kFlagsOffset = 32;
constexpr int kMoveOffset = 36;
constexpr int kMapColourOffset = 40;
constexpr int kPixelOffset = 48;

void PutUint32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The most common colour of the art, transparency aside; ties go to the lower index.
uint8_t DominantColour(const TileCanvas& art) {
  std::array<int, 256> counts{};
  for (uint8_t p : art.Pixels())
    if (p != palette::kTransparent) ++counts[p];
  int best = 0;
  for (int i = 1; i < 256; ++i)
    if (counts[i] > counts[best]) best = i;
  return static_cast<uint8_t>(best);
}

void AddObjectArt(std::vector<WorldTile>& out) {
  for (const TypeDesign& type : TypeCatalogue()) {
    for (int f = 0; f < type.frames; ++f) {
      WorldTile t;
      t.number = type.tile + f;
      t.name = type.name;
      t.art = type.animated ? PaintFigureFrame(type, f) : PaintItemIcon(type);
      out.push_back(t);
    }
  }
}

std::vector<WorldTile> AllTiles() {
  std::vector<WorldTile> tiles;
  AddGroundTiles(tiles);
  AddStructureTiles(tiles);
  AddObjectArt(tiles);
  // Effects last: their sparkle patterns copy tiles painted above.
  AddEffectTiles(tiles);
  return tiles;
}

}  // namespace

std::vector<uint8_t> BuildTileTable() {
  std::vector<uint8_t> table(static_cast<size_t>(kWorldTileCount) * kWorldTileRecordSize, 0);
  for (const WorldTile& tile : AllTiles()) {
    if (tile.number <= 0 || tile.number >= kWorldTileCount) continue;
    uint8_t* record = table.data() + static_cast<size_t>(tile.number) * kWorldTileRecordSize;
    std::snprintf(reinterpret_cast<char*>(record + kNameOffset), kNameCapacity, "%s", tile.name.c_str());
    PutUint32(record + kFlagsOffset, tile.sightFlags);
    PutUint32(record + kMoveOffset, tile.moveFlags);
    record[kMapColourOffset] = tile.mapColour != 0 ? tile.mapColour : DominantColour(tile.art);
    std::memcpy(record + kPixelOffset, tile.art.Pixels().data(), kTilePixels);
  }
  return table;
}

std::vector<int> TilesInUse() {
  std::vector<int> numbers;
  for (const WorldTile& tile : AllTiles())
    if (tile.number > 0 && tile.number < kWorldTileCount) numbers.push_back(tile.number);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace datagen
