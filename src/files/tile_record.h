#pragma once
// The record of one tile in the tile table ("Tiles"), shared by the client's tile manager, the
// local server's walking rules and the data builder: 304 bytes, the same in the file (once its
// XOR is undone) and in memory, every multi-byte field little-endian.
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kTileSide = 16;
constexpr int kTilePixels = kTileSide * kTileSide;
// Tile numbers 0..kTileCount - 1 exist; tile 0 is the blank tile.
constexpr int kTileCount = 6144;

struct TileRecord {
  // Bits of flags, what the world view's line of sight reads.
  static constexpr uint32_t kBlocksSight = 0x02;
  // Doorways and windows: they block sight except from the four tiles beside the player.
  static constexpr uint32_t kBlocksSightUnlessAdjacent = 0x04;
  // Bits of movement, read by the local server only (the client skips the field).
  static constexpr uint32_t kBlocksWalking = 0x01;
  static constexpr uint32_t kWater = 0x02;  // crossed by ship only
  static constexpr size_t kNameSize = 32;

  // The tile's name, zero-terminated, for the builder's own listings; the client never reads it.
  std::array<char, kNameSize> name;
  uint32_t flags;
  // The server's movement field: walls, trees and water stop a walking player.
  uint32_t movement;
  // The palette index that stands for the tile on the automap.
  uint8_t automapColour;
  std::array<uint8_t, 7> reserved;
  // 16 x 16 palette indices, row by row; 254 is transparent in tiles drawn over others.
  std::array<uint8_t, kTilePixels> pixels;
};
static_assert(sizeof(TileRecord) == 304, "a tile record is 304 bytes in the file");
static_assert(offsetof(TileRecord, flags) == 32 && offsetof(TileRecord, movement) == 36 &&
                  offsetof(TileRecord, automapColour) == 40 && offsetof(TileRecord, pixels) == 48,
              "the fields sit where the file has them");
