#include "world/tile_manager.h"

#include <algorithm>
#include <cstring>

#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/format_constants.h"
#include "render/components.h"
#include "render/video_system.h"
#include "shell/system_services.h"

namespace {

// Undoes the table's mask eight bytes at a time (a byte loop is not vectorised at this build's
// optimisation level, and the table is 1.8 MB).
void Unmask(uint8_t* bytes, size_t size) {
  constexpr uint64_t kMask = 0x0101010101010101ull * kTileTableXor;
  size_t i = 0;
  for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    word ^= kMask;
    std::memcpy(bytes + i, &word, sizeof word);
  }
  for (; i < size; ++i) bytes[i] ^= kTileTableXor;
}

}  // namespace

// A table not yet loaded is all zero.
TileManager::TileManager() : table_(MakeZeroedBlock<std::array<TileRecord, kTileCount>>()) {}

TileManager::~TileManager() {
  if (gTileImages.records == reinterpret_cast<const uint8_t*>(table_->data())) gTileImages = TileImageTable{};
}

bool TileManager::Install() {
  const bool loaded = Load(DataFilePath("Tiles"));
  Publish();
  if (gVideoSystem != nullptr) BuildShadeTables(gVideoSystem->Palette());
  return loaded;
}

bool TileManager::Load(std::string_view path) {
  uint8_t* bytes = reinterpret_cast<uint8_t*>(table_->data());
  FileStream stream;
  if (path.empty() || !stream.Open(path, kFileModeRead)) {
    std::memset(bytes, 0, kTableBytes);
    Trace("Tiles: cannot open %.*s", static_cast<int>(path.size()), path.data());
    return false;
  }
  int32_t count = 0;
  stream.Read(&count, sizeof count);
  const int32_t read = std::max<int32_t>(stream.Read(bytes, kTableBytes), 0);
  // Only the bytes the file held are unmasked; the rest of the table is blanked.
  Unmask(bytes, static_cast<size_t>(read));
  std::memset(bytes + read, 0, static_cast<size_t>(kTableBytes - read));
  if (read != kTableBytes) {
    Trace("Tiles: %.*s holds %d of %d table bytes", static_cast<int>(path.size()), path.data(), static_cast<int>(read),
          static_cast<int>(kTableBytes));
    return false;
  }
  return true;
}

void TileManager::Publish() const {
  gTileImages.records = reinterpret_cast<const uint8_t*>(table_->data());
  gTileImages.count = kTileCount;
  gTileImages.recordSize = static_cast<int>(sizeof(TileRecord));
  gTileImages.pixelOffset = static_cast<int>(offsetof(TileRecord, pixels));
}

uint8_t* TileManager::Pixels(int32_t tile) {
  TileRecord* record = GetTile(tile);
  return record != nullptr ? record->pixels.data() : nullptr;
}
