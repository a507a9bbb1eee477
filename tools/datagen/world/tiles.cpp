#include "datagen/world/tiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "datagen/world/object_art.h"
#include "datagen/world/tile_art.h"
#include "datagen/world/type_catalogue.h"
#include "shell/byte_order.h"

namespace datagen {

namespace {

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

// Each field is written little-endian at its offset in TileRecord, so the table is the same on
// every machine.
std::vector<uint8_t> BuildTileTable() {
  std::vector<uint8_t> table(static_cast<size_t>(kTileCount) * sizeof(TileRecord), 0);
  for (const WorldTile& tile : AllTiles()) {
    if (tile.number <= 0 || tile.number >= kTileCount) continue;
    uint8_t* record = table.data() + static_cast<size_t>(tile.number) * sizeof(TileRecord);
    std::snprintf(reinterpret_cast<char*>(record + offsetof(TileRecord, name)), TileRecord::kNameSize, "%s",
                  tile.name.c_str());
    WriteLittleWord(record + offsetof(TileRecord, flags), tile.sightFlags);
    WriteLittleWord(record + offsetof(TileRecord, movement), tile.moveFlags);
    record[offsetof(TileRecord, automapColour)] = tile.mapColour != 0 ? tile.mapColour : DominantColour(tile.art);
    std::memcpy(record + offsetof(TileRecord, pixels), tile.art.Pixels().data(), kTilePixels);
  }
  return table;
}

std::vector<int> TilesInUse() {
  std::vector<int> numbers;
  for (const WorldTile& tile : AllTiles())
    if (tile.number > 0 && tile.number < kTileCount) numbers.push_back(tile.number);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace datagen
