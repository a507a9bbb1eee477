// Hostile bytes as a chunk file: the set fills at most its 2048 chunks, and the automap colours of
// cells whose tile numbers lie past the tile table read as 0.
#include <cstdint>

#include "fuzz_support.h"
#include "world/chunk_database.h"
#include "world/tile_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("chunks");
  static TileManager tiles;
  static ChunkDatabase chunks;
  setup.NextRun();
  WriteFuzzInput("File05", data, size);
  chunks.LoadSet(false, "File05");
  chunks.LoadSet(true, "File05");
  chunks.BuildColours(&tiles);
  for (int32_t id : {0, 5, 2047, 0x2000, 0x2000 + 2047}) {
    const ChunkDatabase::Chunk* chunk = chunks.GetChunk(id);
    const ChunkDatabase::ChunkColours* colours = chunks.GetChunkColours(id);
    if (chunk == nullptr || colours == nullptr) abort();
    for (int cell = 0; cell < ChunkDatabase::kCells; ++cell) {
      if ((*chunk)[static_cast<size_t>(cell)] >= 6144 && (*colours)[static_cast<size_t>(cell)] != 0) abort();
    }
  }
  static_assert(sizeof(ChunkDatabase::Chunk::value_type) == 2, "tile numbers are the file's 16-bit words");
  if (chunks.GetChunk(2048) != nullptr || chunks.GetChunk(0x2800) != nullptr) abort();
  return 0;
}
