#include "world/chunk_database.h"

#include <cstring>
#include <vector>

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

// Undoes the stored word order of one chunk record.
void DecodeChunk(const uint8_t* bytes, ChunkDatabase::Chunk& chunk) {
  for (int group = 0; group < ChunkDatabase::kCells; group += kGroupWords) {
    for (int j = 0; j < kGroupWords; ++j) {
      chunk[static_cast<size_t>(group + kChunkWordOrder[static_cast<size_t>(j)])] =
          static_cast<uint32_t>(ReadLittleShort(bytes + (group + j) * 2));
    }
  }
}

}  // namespace

ChunkDatabase::ChunkDatabase()
    : chunks_(std::make_unique<std::array<Chunk, kChunksPerSet * 2>>()),
      colours_(std::make_unique<std::array<ChunkColours, kChunksPerSet * 2>>()) {
  std::memset(chunks_->data(), 0, sizeof(Chunk) * chunks_->size());
  std::memset(colours_->data(), 0, sizeof(ChunkColours) * colours_->size());
}

ChunkDatabase::~ChunkDatabase() = default;

bool ChunkDatabase::Install() {
  bool loaded = LoadSet(false, DataFilePath("Chunks"));
  loaded = LoadSet(true, DataFilePath("CChunks")) && loaded;
  BuildColours(gTileManager);
  return loaded;
}

bool ChunkDatabase::LoadSet(bool setB, std::string_view path) {
  Chunk* first = chunks_->data() + (setB ? kChunksPerSet : 0);
  std::memset(first, 0, sizeof(Chunk) * kChunksPerSet);
  // A set the data set does not carry simply stays empty.
  if (path.empty() || gFileManager == nullptr || !gFileManager->Exists(path)) return false;
  FileStream stream;
  if (!stream.Open(path, kFileModeRead)) {
    Trace("Chunks: cannot open %.*s", static_cast<int>(path.size()), path.data());
    return false;
  }
  // One read for the whole set: the file is 1 MB and read once per install.
  std::vector<uint8_t> bytes(static_cast<size_t>(kChunksPerSet) * kChunkBytes);
  const int32_t read = stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  const int32_t whole = read > 0 ? read / kChunkBytes : 0;
  for (int32_t c = 0; c < whole; ++c) DecodeChunk(bytes.data() + static_cast<size_t>(c) * kChunkBytes, first[c]);
  if (whole < kChunksPerSet) {
    Trace("Chunks: %.*s ends at chunk %d of %d", static_cast<int>(path.size()), path.data(), static_cast<int>(whole),
          static_cast<int>(kChunksPerSet));
    return false;
  }
  return true;
}

void ChunkDatabase::BuildColours(const TileManager* tiles) {
  for (size_t c = 0; c < chunks_->size(); ++c) {
    const Chunk& chunk = (*chunks_)[c];
    ChunkColours& colours = (*colours_)[c];
    for (int cell = 0; cell < kCells; ++cell) {
      const uint32_t tile = chunk[static_cast<size_t>(cell)];
      const TileRecord* record = tiles != nullptr && tile < static_cast<uint32_t>(kTileCount)
                                     ? tiles->GetTile(static_cast<int32_t>(tile))
                                     : nullptr;
      colours[static_cast<size_t>(cell)] = record != nullptr ? record->automapColour : 0;
    }
  }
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
  return index >= 0 ? &(*colours_)[static_cast<size_t>(index)] : nullptr;
}
