#pragma once
// The tile table of the demo data set: ground, walls, object icons and creature frames, all drawn
// by code from the game palette.
#include <cstdint>
#include <vector>

namespace datagen {

constexpr int kWorldTileCount = 6144;
constexpr int kWorldTileRecordSize = 304;

// The 6144 tile records as the client holds them in memory (before the file's XOR): flags at 32,
// automap colour at 40, pixels at 48. Deterministic.
std::vector<uint8_t> BuildTileTable();

// The tile numbers that hold art, in ascending order (tile 0, the blank tile, is not listed).
std::vector<int> TilesInUse();

// Tile flags the client reads (offset 32).
constexpr uint32_t kTileBlocksSight = 0x02;
constexpr uint32_t kTileBlocksSightBeyond = 0x04;  // doorways and windows: seen through from beside
// Movement flags at offset 36, read only by morvane-server (the client skips these bytes).
constexpr uint32_t kTileBlocksWalking = 0x01;
constexpr uint32_t kTileWater = 0x02;  // passable by ship only
// Offset 0 holds the tile's name, zero-terminated (also unread by the client).

}  // namespace datagen
