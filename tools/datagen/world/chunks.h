#pragma once
// Cuts map designs into chunk designs, shares identical chunks, and writes the chunk files and the
// map files.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "datagen/world/map_design.h"

namespace datagen {

using ChunkCells = std::array<uint16_t, kChunkCells>;

class ChunkSet {
public:
  // Chunk 0 is the blank chunk (all tile 0): unexplored places on the automap stay black.
  ChunkSet();
  // The index of an identical chunk, or a new one; -1 when the set is full.
  int Intern(const ChunkCells& cells);
  int Count() const { return static_cast<int>(chunks_.size()); }
  const ChunkCells& Chunk(int index) const { return chunks_[index]; }
  // 2048 chunks of 256 little-endian uint16 tile numbers, each group of 32 words in the shared
  // stored order; unused chunks are zero.
  std::vector<uint8_t> Encode() const;

private:
  std::vector<ChunkCells> chunks_;
  std::map<ChunkCells, int> index_;
};

// The chunk id (set bit included) of every chunk position of the map, row by row (256 x 256).
// Fails (empty result) when the set overflows.
std::vector<int32_t> LayOutMap(const MapDesign& design, ChunkSet& set, int32_t setBit);

// The map file text (format in world_data_set.h).
std::string MapFileText(const MapDesign& design, const std::vector<int32_t>& layout);

}  // namespace datagen
