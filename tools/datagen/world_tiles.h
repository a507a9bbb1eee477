#pragma once
// The tile table of the demo data set: ground, walls, object icons and creature frames, all drawn
// by code from the game palette.
#include <cstdint>
#include <vector>

constexpr int kWorldTileCount = 6144;
constexpr int kWorldTileRecordSize = 304;

// The 6144 tile records as the client holds them in memory (before the file's XOR): flags at 32,
// automap colour at 40, pixels at 48. Deterministic.
std::vector<uint8_t> BuildTileTable();

// The tile numbers that hold art, in ascending order (tile 0, the blank tile, is not listed).
std::vector<int> TilesInUse();
