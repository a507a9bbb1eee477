#pragma once
// The component "Morvane Maps": what the client has learned of the layout of the two maps (256 x
// 256 chunks each), one chunk id per chunk position, for the automap. The grid is kept with a
// masked shadow copy so a change made to one of them from outside the program shows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/world_geometry.h"

struct MapDescriptor {
  int32_t width = 0;   // chunks
  int32_t height = 0;  // chunks
  int32_t loaded = 0;
  int32_t noRecord = 0;         // set: nothing is recorded (map 1 is never on the automap)
  std::vector<int32_t> chunks;  // row-major, 0 where nothing was learned
  std::vector<int32_t> shadow;  // chunks, masked
};

class WorldMaps {
public:
  static constexpr int32_t kMapCount = 8;
  static constexpr int32_t kMapChunks = ::kMapChunks;

  // Maps 0 and 1 get their empty grids; map 1 records nothing.
  WorldMaps();
  virtual ~WorldMaps() = default;
  WorldMaps(const WorldMaps&) = delete;
  WorldMaps& operator=(const WorldMaps&) = delete;

  // None for a number outside 0..7.
  MapDescriptor* GetMap(int32_t map);
  const MapDescriptor* GetMap(int32_t map) const;
  // Stores the id (and its shadow) when the map is loaded, records and the position is inside.
  void RecordChunk(int32_t map, int32_t chunkX, int32_t chunkY, int32_t chunkId);
  // 0 for a map that is not loaded or a position outside it.
  int32_t ReadRecordedChunk(int32_t map, int32_t chunkX, int32_t chunkY) const;
  // The same, checked against the shadow: false when the two disagree (id then 0).
  bool ReadCheckedChunk(int32_t map, int32_t chunkX, int32_t chunkY, int32_t& id) const;
  // Records the 3 x 3 chunk block around the player's tile (x, y), row by row from the upper
  // left; each id comes from blockIds[row * 3 + column].
  void RecordBlock(int32_t map, int32_t x, int32_t y, const std::array<int32_t, 9>& blockIds);

  // Sets every cell of a loaded map's grid (and shadow) at once, whatever its no-record field
  // says: a whole layout known beforehand (the local server's map files, a tool's picture).
  bool SetLayout(int32_t map, const std::vector<int32_t>& chunkIds);
  // The shadow agrees with the grid.
  bool ShadowMatches(int32_t map) const;
  // Makes the shadow agree with the grid (after the grid was read back from a file).
  void RefreshShadow(int32_t map);
  // Empties a loaded map's grid and shadow.
  void ClearGrid(int32_t map);

  // The name digest of the character whose reveal file map 0's grid belongs to; empty until the
  // character is known (world entry), and then nothing is saved.
  std::string revealOwner;
  // The digest of the grid the owner's file holds now (empty when unknown): a grid that has not
  // changed since is not written again, however often the server ends a reveal.
  std::string revealSaved;

private:
  std::array<MapDescriptor, kMapCount> maps_;
};
