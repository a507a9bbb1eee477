// Hostile bytes as the Tiles file: a short or long file fills at most the 6144 records and the
// tile lookups stay inside the table.
#include <cstdint>

#include "fuzz_support.h"
#include "world/tile_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("tiles");
  static TileManager tiles;
  setup.NextRun();
  WriteFuzzInput("File02", data, size);
  tiles.Load("File02");
  uint32_t sum = 0;
  for (int32_t t = -1; t <= TileManager::kTileCount; t += 97) {
    if (const TileRecord* record = tiles.GetTile(t)) sum += record->automapColour + record->pixels[255];
  }
  if (tiles.GetTile(TileManager::kTileCount) != nullptr) abort();
  return static_cast<int>(sum & 0);
}
