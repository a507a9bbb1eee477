#pragma once
// The art of every tile in use, gathered by the tile table builder. Each painter appends finished
// tiles: number, name (kept in the record's first 32 bytes for the server's tools), the sight flags
// the client reads, the movement flags the local server reads, and the pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "datagen/world/pixel_art.h"

namespace datagen {

struct WorldTile {
  int number = 0;
  std::string name;
  uint32_t sightFlags = 0;
  uint32_t moveFlags = 0;
  TileCanvas art{palette::kBlack};
  // Automap colour; 0 means "the most common colour of the art".
  uint8_t mapColour = 0;
};

void AddGroundTiles(std::vector<WorldTile>& out);
void AddStructureTiles(std::vector<WorldTile>& out);
void AddEffectTiles(std::vector<WorldTile>& out);

// The patterns the tile effects copy from (never placed in the world).
namespace effect_sources {
constexpr int kWaterMask = 2048;      // 4: which pixels of each water variant shimmer
constexpr int kWaterPattern = 2052;   // the moving shimmer, scrolled by its own effect
constexpr int kFountainGlint = 2053;  // sparkle colours of the fountain's water
constexpr int kFountainBase = 2054;   // the fountain as painted
constexpr int kSnowGlint = 2055;
constexpr int kSnowBase = 2056;
constexpr int kLavaGlint = 2057;
constexpr int kLavaBase = 2058;
}  // namespace effect_sources

}  // namespace datagen
