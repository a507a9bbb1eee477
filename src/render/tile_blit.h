#pragma once
// The 16 x 16 tile blitters of the world view with light shading through the shade tables.
#include <array>
#include <cstdint>

#include "files/tile_record.h"

constexpr int kShadeLevels = 64;
// Palette index that is transparent in tiles drawn over other things.
constexpr uint8_t kTileTransparent = 254;

// Where tiles are drawn. Users set the clip to (0, 0, width - 1, height - 1).
struct TileTarget {
  int pitch = 0;
  int height = 0;
  int width = 0;
  int clipLeft = 0;
  int clipTop = 0;
  int clipRight = -1;
  int clipBottom = -1;
  uint8_t* pixels = nullptr;
};

// ShadeTables[level][colour]: the colour darkened to light level 0..63 (63 = nearly unchanged).
using ShadeTable = std::array<uint8_t, 256>;
extern std::array<ShadeTable, kShadeLevels> ShadeTables;
// Builds the 64 tables from a 768-byte palette of 6-bit components: level L - 1 maps colour c to
// the nearest of entries 0..253 to c's components x L / 64 (distance 3|dR| + 4|dG| + 2|dB|,
// lowest index on a tie).
void BuildShadeTables(const uint8_t* palette);

// The tile manager's drawing target and its tile images. The tile manager points gTileImages at
// its table while installed; DrawTileTransparent draws nothing while it is null.
struct TileImageTable {
  const uint8_t* records = nullptr;  // tile 0's record
  int count = 0;                     // tiles in the table
  int recordSize = 0;                // bytes from one tile's record to the next
  int pixelOffset = 0;               // where the 16 x 16 pixels start inside a record
};
extern TileTarget gTileTarget;
extern TileImageTable gTileImages;
// Refreshes gTileTarget from the frame buffer: the frame's size, clip (0, 0, width - 1,
// height - 1), the locked pointer and pitch.
void RefreshTileTarget();
// The whole frame as a target of its own, for drawing that must leave gTileTarget as it is.
TileTarget FrameTileTarget();
// The pixels of a tile number (null outside the table or while none is installed).
const uint8_t* TilePixels(int tileNumber);

// 16 x 16 copy with one light level (0 = unchanged); a tile that is not wholly inside the clip
// has its overlapping part copied unshaded.
void DrawTileOpaque(const TileTarget& target, const uint8_t* pixels, int level, int x, int y);
// The tile number's pixels with 254 transparent, into gTileTarget; only when the whole tile lies
// on the target. Level 0 or 63 and above: unchanged.
void DrawTileTransparent(int tileNumber, int x, int y, int level);
// The same from pixels of the caller's into a target of the caller's.
void DrawTileTransparentPixels(const TileTarget& target, const uint8_t* pixels, int x, int y, int level);
// 16 x 16 copy with four corner light levels in 16.16 fixed point.
void DrawTileLit(const TileTarget& target, const uint8_t* pixels, int topLeft, int x, int y, int topRight,
                 int bottomLeft, int bottomRight);
