#pragma once
// The component "Tile Manager": the graphics of the 6144 ground and object tiles, read once from
// the Tiles file. While installed it publishes its table to the tile blitters (gTileImages), and
// animated tiles change its pixels in place, so every place that shows a tile shows the change.
#include <array>
#include <cstdint>
#include <string_view>

#include "files/tile_record.h"
#include "render/tile_blit.h"
#include "world/zeroed_block.h"

class TileManager {
public:
  static constexpr int32_t kTileCount = ::kTileCount;
  static constexpr int32_t kTableBytes = kTileCount * static_cast<int32_t>(sizeof(TileRecord));

  TileManager();
  // Withdraws the table from the blitters when it is the published one.
  virtual ~TileManager();
  TileManager(const TileManager&) = delete;
  TileManager& operator=(const TileManager&) = delete;

  // Loads the data set's "Tiles" file, publishes the table and builds the shade tables from the
  // palette the video system holds (when there is one).
  bool Install();
  // Reads the 4-byte count, then the XOR-masked table. A file that ends early keeps the tiles it
  // held, the rest stay zero; returns false (and traces) for a missing or short file.
  bool Load(std::string_view path);
  // Points the tile blitters at this table.
  void Publish() const;

  // None outside 0..6143. Inline: the loaders and the view ask for a tile per cell.
  const TileRecord* GetTile(int32_t tile) const {
    return tile >= 0 && tile < kTileCount ? &(*table_)[static_cast<size_t>(tile)] : nullptr;
  }
  TileRecord* GetTile(int32_t tile) {
    return tile >= 0 && tile < kTileCount ? &(*table_)[static_cast<size_t>(tile)] : nullptr;
  }
  // The pixels of a tile, or null.
  uint8_t* Pixels(int32_t tile);

  // The blitters' drawing target, refreshed from the frame before drawing tiles.
  TileTarget& Target() { return gTileTarget; }
  void RefreshTarget() { RefreshTileTarget(); }

private:
  ZeroedBlock<std::array<TileRecord, kTileCount>> table_;
};
