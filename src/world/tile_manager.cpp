#include "world/tile_manager.h"

#include <cstring>

#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/format_constants.h"
#include "render/components.h"
#include "render/video_system.h"
#include "shell/system_services.h"

TileManager::TileManager() : table_(std::make_unique<std::array<TileRecord, kTileCount>>()) {
  std::memset(table_->data(), 0, sizeof(TileRecord) * kTileCount);
}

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
  std::memset(bytes, 0, kTableBytes);
  FileStream stream;
  if (path.empty() || !stream.Open(path, kFileModeRead)) {
    Trace("Tiles: cannot open %.*s", static_cast<int>(path.size()), path.data());
    return false;
  }
  int32_t count = 0;
  stream.Read(&count, sizeof count);
  const int32_t read = stream.Read(bytes, kTableBytes);
  // Only the bytes the file held are unmasked; the rest of the table stays blank.
  for (int32_t i = 0; i < read; ++i) bytes[i] ^= kTileTableXor;
  if (read != kTableBytes) {
    Trace("Tiles: %.*s holds %d of %d table bytes", static_cast<int>(path.size()), path.data(),
          static_cast<int>(read < 0 ? 0 : read), static_cast<int>(kTableBytes));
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

const TileRecord* TileManager::GetTile(int32_t tile) const {
  if (tile < 0 || tile >= kTileCount) return nullptr;
  return &(*table_)[static_cast<size_t>(tile)];
}

TileRecord* TileManager::GetTile(int32_t tile) {
  if (tile < 0 || tile >= kTileCount) return nullptr;
  return &(*table_)[static_cast<size_t>(tile)];
}

uint8_t* TileManager::Pixels(int32_t tile) {
  TileRecord* record = GetTile(tile);
  return record != nullptr ? record->pixels.data() : nullptr;
}
