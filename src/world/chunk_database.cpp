#include "world/chunk_database.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "files/components.h"
#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/format_constants.h"
#include "shell/byte_order.h"
#include "shell/system_services.h"
#include "world/components.h"
#include "world/tile_manager.h"

namespace {

constexpr int kGroupWords = static_cast<int>(kChunkWordOrder.size());
static_assert(ChunkDatabase::kCells % kGroupWords == 0, "a chunk is a whole number of word groups");
static_assert(std::endian::native == std::endian::little, "chunk words are read as stored, little-endian");

// Where each cell of a group finds its word: the stored order inverted.
constexpr std::array<uint8_t, kGroupWords> kWordOfCell = [] {
  std::array<uint8_t, kGroupWords> inverse{};
  for (int j = 0; j < kGroupWords; ++j) inverse[kChunkWordOrder[static_cast<size_t>(j)]] = static_cast<uint8_t>(j);
  return inverse;
}();

// Undoes the stored word order of one chunk record: the cells are written in order, each from
// its word, and the group's loop unrolls into 32 moves at fixed places.
void DecodeChunk(const uint8_t* bytes, ChunkDatabase::Chunk& chunk) {
  for (int group = 0; group < ChunkDatabase::kCells; group += kGroupWords) {
    uint16_t words[kGroupWords];
    std::memcpy(words, bytes + group * 2, sizeof words);
#pragma GCC unroll 32
    for (int cell = 0; cell < kGroupWords; ++cell)
      chunk[static_cast<size_t>(group + cell)] = words[kWordOfCell[static_cast<size_t>(cell)]];
  }
}

// Reads up to kChunksPerSet chunks straight into the set and decodes them where they lie (each
// group of words is taken out before it is written back); returns how many whole ones the file
// held. The bytes of a cut record stay behind for the caller to blank.
int32_t ReadChunks(FileStream& stream, ChunkDatabase::Chunk* first) {
  static_assert(sizeof(ChunkDatabase::Chunk) == ChunkDatabase::kChunkBytes, "a chunk lies as its record does");
  auto* bytes = reinterpret_cast<uint8_t*>(first);
  const int32_t read = stream.Read(bytes, ChunkDatabase::kChunksPerSet * ChunkDatabase::kChunkBytes);
  const int32_t whole = read > 0 ? read / ChunkDatabase::kChunkBytes : 0;
  for (int32_t c = 0; c < whole; ++c)
    DecodeChunk(bytes + static_cast<size_t>(c) * ChunkDatabase::kChunkBytes, first[c]);
  return whole;
}

}  // namespace

// Sets not loaded hold tile 0 and colour 0.
ChunkDatabase::ChunkDatabase()
    : chunks_(MakeZeroedBlock<std::array<Chunk, kChunkCount>>()),
      tileColours_(MakeZeroedBlock<std::array<uint8_t, 1 << 16>>()),
      colours_(MakeZeroedBlock<std::array<ChunkColours, kChunkCount>>()) {}

ChunkDatabase::~ChunkDatabase() = default;

bool ChunkDatabase::Install() {
  bool loaded = LoadSet(false, DataFilePath("Chunks"));
  loaded = LoadSet(true, DataFilePath("CChunks")) && loaded;
  BuildColours(gTileManager);
  return loaded;
}

bool ChunkDatabase::LoadSet(bool setB, std::string_view path) {
  Chunk* first = chunks_->data() + (setB ? kChunksPerSet : 0);
  // A set the data set does not carry simply stays empty.
  FileStream stream;
  const bool exists = !path.empty() && gFileManager != nullptr && gFileManager->Exists(path);
  if (exists && !stream.Open(path, kFileModeRead))
    Trace("Chunks: cannot open %.*s", static_cast<int>(path.size()), path.data());
  const int32_t whole = stream.IsOpen() ? ReadChunks(stream, first) : 0;
  // Chunks past what the file held are blank (a set loaded again may be shorter than before).
  std::memset(first + whole, 0, sizeof(Chunk) * static_cast<size_t>(kChunksPerSet - whole));
  ForgetColours();
  if (!stream.IsOpen()) return false;
  if (whole < kChunksPerSet) {
    Trace("Chunks: %.*s ends at chunk %d of %d", static_cast<int>(path.size()), path.data(), static_cast<int>(whole),
          static_cast<int>(kChunksPerSet));
    return false;
  }
  return true;
}

void ChunkDatabase::BuildColours(const TileManager* tiles) {
  for (int32_t tile = 0; tile < kTileCount; ++tile)
    (*tileColours_)[static_cast<size_t>(tile)] = tiles != nullptr ? tiles->GetTile(tile)->automapColour : 0;
  ForgetColours();
}

void ChunkDatabase::ForgetColours() {
  coloured_.reset();
}

int32_t ChunkDatabase::IndexOf(int32_t id) {
  if (id & kSetB) {
    // The low 13 bits name the chunk of set B; only 0..2047 exist.
    const int32_t index = id & 0x1FFF;
    return index < kChunksPerSet ? kChunksPerSet + index : -1;
  }
  return id >= 0 && id < kChunksPerSet ? id : -1;
}

const ChunkDatabase::Chunk* ChunkDatabase::GetChunk(int32_t id) const {
  const int32_t index = IndexOf(id);
  return index >= 0 ? &(*chunks_)[static_cast<size_t>(index)] : nullptr;
}

const ChunkDatabase::ChunkColours* ChunkDatabase::GetChunkColours(int32_t id) const {
  const int32_t index = IndexOf(id);
  if (index < 0) return nullptr;
  const auto at = static_cast<size_t>(index);
  ChunkColours& colours = (*colours_)[at];
  if (!coloured_[at]) {
    const Chunk& chunk = (*chunks_)[at];
    for (int cell = 0; cell < kCells; ++cell)
      colours[static_cast<size_t>(cell)] = (*tileColours_)[chunk[static_cast<size_t>(cell)]];
    coloured_.set(at);
  }
  return &colours;
}
