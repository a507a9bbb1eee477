#pragma once
// The component "Chunk Database": the designs of the chunks (16 x 16 cells, the tile number of
// each) in two sets of 2048, and the automap colour of every cell. Chunk ids are what the server
// sends: bit 0x2000 selects set B, the low 13 bits the chunk; only 0..2047 are valid in both sets.
#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "files/world_geometry.h"
#include "world/zeroed_block.h"

class TileManager;

class ChunkDatabase {
public:
  static constexpr int32_t kChunksPerSet = ::kChunksPerSet;
  static constexpr int32_t kCells = kChunkCells;
  static constexpr int32_t kSetB = kChunkSetB;
  static constexpr int32_t kChunkBytes = kCells * 2;

  // Tile numbers are 16-bit in the file; kept so, the two sets are 2 MB instead of 4.
  using Chunk = std::array<uint16_t, kCells>;
  using ChunkColours = std::array<uint8_t, kCells>;

  ChunkDatabase();
  virtual ~ChunkDatabase();
  ChunkDatabase(const ChunkDatabase&) = delete;
  ChunkDatabase& operator=(const ChunkDatabase&) = delete;

  // Loads "Chunks" and "CChunks" and the automap colours from the installed tile manager.
  bool Install();
  // One set from a chunk file: 2048 records of 256 little-endian uint16, each group of 32 words
  // in the data format's stored order. A missing file leaves the set empty without a word; a
  // short one keeps the chunks it held and is traced. Returns false for either.
  bool LoadSet(bool setB, std::string_view path);
  // Takes the automap colour of every tile (tile numbers outside the table give 0). A chunk's
  // colours are made from it when first asked for: the automap shows a few dozen chunks of the
  // 4096, so an install does not colour a million cells nobody looks at.
  void BuildColours(const TileManager* tiles);

  // The 256 tile numbers of a chunk id in cell order, or none.
  const Chunk* GetChunk(int32_t id) const;
  // The automap colour of each of its cells, as of the chunk's design and the last BuildColours.
  const ChunkColours* GetChunkColours(int32_t id) const;

private:
  static constexpr int32_t kChunkCount = kChunksPerSet * 2;

  // The index into the two-set arrays (set B after set A), or -1 for no chunk.
  static int32_t IndexOf(int32_t id);
  void ForgetColours();

  ZeroedBlock<std::array<Chunk, kChunkCount>> chunks_;
  // Indexed by any 16-bit tile number, so a cell needs no range check.
  ZeroedBlock<std::array<uint8_t, 1 << 16>> tileColours_;
  // Filled per chunk on first request; a chunk's flag says its colours are there.
  mutable ZeroedBlock<std::array<ChunkColours, kChunkCount>> colours_;
  mutable std::bitset<kChunkCount> coloured_;
};
