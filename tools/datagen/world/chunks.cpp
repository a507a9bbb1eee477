/*
 * Turns a map design into chunk ids and text. LayOutMap cuts the map into blocks of 16 by 16 tiles
 * and passes each through ChunkSet::Intern, which stores equal blocks once; Encode later writes
 * the stored blocks, and MapFileText prints the ids with the design's start point and directives.
 */
#include "datagen/world/chunks.h"

#include <cstdio>

#include "datagen/world/pixel_art.h"
#include "files/format_constants.h"
#include "shell/system_services.h"

namespace datagen {

ChunkSet::ChunkSet() {
  Intern(ChunkCells{});
}

int ChunkSet::Intern(const ChunkCells& cells) {
  const auto found = index_.find(cells);
  if (found != index_.end()) return found->second;
  // The lookup comes first, so a full set still returns the ids of chunks it already holds.
  if (Count() >= kChunksPerSet) return -1;
  chunks_.push_back(cells);
  index_.emplace(cells, Count() - 1);
  return Count() - 1;
}

std::vector<uint8_t> ChunkSet::Encode() const {
  // The buffer has its full size from the start, so the output length does not depend on Count().
  std::vector<uint8_t> out(static_cast<size_t>(kChunksPerSet) * kChunkCells * 2, 0);
  for (int c = 0; c < Count(); ++c) {
    uint8_t* chunk = out.data() + static_cast<size_t>(c) * kChunkCells * 2;
    for (int group = 0; group < kChunkCells / 32; ++group) {
      for (int j = 0; j < 32; ++j) {
        // File position j of a group holds the cell the shared order names.
        const uint16_t tile = chunks_[c][group * 32 + kChunkWordOrder[j]];
        chunk[(group * 32 + j) * 2] = static_cast<uint8_t>(tile);
        chunk[(group * 32 + j) * 2 + 1] = static_cast<uint8_t>(tile >> 8);
      }
    }
  }
  return out;
}

std::vector<int32_t> LayOutMap(const MapDesign& design, ChunkSet& set, int32_t setBit) {
  std::vector<int32_t> layout(static_cast<size_t>(kMapChunks) * kMapChunks, 0);
  // Everything outside the designed region is one chunk of the background in its four variants.
  ChunkCells background{};
  // The variant depends only on the cell's place within the chunk, so a single id serves the whole
  // background.
  for (int i = 0; i < kChunkCells; ++i)
    background[i] = static_cast<uint16_t>(design.Background() + ArtHash(i % 16, i / 16, 313) % tiles::kVariants);
  const int backgroundId = set.Intern(background);
  if (backgroundId < 0) return {};
  const int firstX = design.OriginX() / kChunkTiles, firstY = design.OriginY() / kChunkTiles;
  for (int cy = 0; cy < kMapChunks; ++cy) {
    for (int cx = 0; cx < kMapChunks; ++cx) {
      const int rx = (cx - firstX) * kChunkTiles, ry = (cy - firstY) * kChunkTiles;
      int id = backgroundId;
      // Only the chunk's top-left tile is tested, yet all 256 of its tiles are then read from the
      // design.
      if (design.Contains(rx, ry)) {
        ChunkCells cells{};
        for (int i = 0; i < kChunkCells; ++i) cells[i] = static_cast<uint16_t>(design.Tile(rx + i % 16, ry + i / 16));
        id = set.Intern(cells);
        if (id < 0) {
          Trace("morvane-data: map %d needs more than %d chunks", design.Map(), kChunksPerSet);
          return {};
        }
      }
      // The set bit is added after interning, so ids inside the set stay plain indices: chunk 5
      // with bit 0x2000 is stored as 0x2005.
      layout[static_cast<size_t>(cy) * kMapChunks + cx] = id | setBit;
    }
  }
  return layout;
}

// layout must hold kMapChunks * kMapChunks ids, since it is indexed unchecked; the empty result of
// a failed LayOutMap must not reach this point.
std::string MapFileText(const MapDesign& design, const std::vector<int32_t>& layout) {
  std::string text;
  char line[64];
  std::snprintf(line, sizeof line, "MORVANE-MAP 1\nmap %d\nsize %d %d\nchunks\n", design.Map(), kMapChunks, kMapChunks);
  text += line;
  for (int cy = 0; cy < kMapChunks; ++cy) {
    for (int cx = 0; cx < kMapChunks; ++cx) {
      std::snprintf(line, sizeof line, cx == 0 ? "%d" : " %d", layout[static_cast<size_t>(cy) * kMapChunks + cx]);
      text += line;
    }
    text += '\n';
  }
  std::snprintf(line, sizeof line, "start %d %d\n", design.StartX(), design.StartY());
  text += line;
  for (const std::string& directive : design.Directives()) {
    // Directives are appended directly, so the 64-byte line buffer does not limit their length.
    text += directive;
    text += '\n';
  }
  text += "end\n";
  return text;
}

}  // namespace datagen
