#pragma once
// The tile table of the demo data set: ground, walls, object icons and creature frames, all drawn
// by code from the game palette.
#include <cstdint>
#include <vector>

#include "files/tile_record.h"

namespace datagen {

// The 6144 tile records (TileRecord) as the client holds them in memory, before the file's XOR.
// Deterministic.
std::vector<uint8_t> BuildTileTable();

// The tile numbers that hold art, in ascending order (tile 0, the blank tile, is not listed).
std::vector<int> TilesInUse();

// The flags of each record (TileRecord::kBlocksSight and the rest) are those of
// files/tile_record.h; offset 0 holds the tile's name.

}  // namespace datagen
