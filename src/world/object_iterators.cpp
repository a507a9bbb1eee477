/*
 * Finds placed objects by position, walking the object database's list slot by slot. The
 * constructors fix the bounds and the starting slot; each Next() resumes where the last one
 * stopped, so an iterator serves a single pass. Both walks end at slot 0 or at the first slot not
 * in use.
 */
#include "world/object_iterators.h"

#include <algorithm>

#include "files/world_geometry.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/world_maps.h"

namespace {

constexpr int32_t kLastTile = kMapTiles - 1;

// The last tile of a map along one side (chunks x 16 - 1); the full world while no map is known.
int32_t LastTileOf(int32_t map, bool vertical) {
  const MapDescriptor* descriptor = gWorldMaps != nullptr ? gWorldMaps->GetMap(map) : nullptr;
  const int32_t chunks = descriptor != nullptr && descriptor->loaded
                             ? (vertical ? descriptor->height : descriptor->width)
                             : WorldMaps::kMapChunks;
  // Four chunks give 63; zero chunks would give -1, which the max lifts to 0 so that std::clamp's
  // upper bound stays at or above its lower one.
  return std::max(0, chunks * kChunkTiles - 1);
}

}  // namespace

RegionIterator::RegionIterator(const ObjectDatabaseManager* database, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                               int32_t direction)
    : database_(database),
      x0_(std::max(x0, 0)),
      x1_(std::min(x1, kLastTile)),
      y0_(std::max(y0, 0)),
      y1_(std::min(y1, kLastTile)),
      backward_(direction == 1) {
  // Objects in use come before every free slot, so both walks cover only them.
  if (database_ != nullptr) slot_ = backward_ ? database_->LastInUse() : database_->Head();
}

const WorldObject* RegionIterator::Next() {
  while (database_ != nullptr && slot_ != 0) {
    const WorldObject& object = database_->Slot(slot_);
    if (!(object.flags & kObjectInUse)) break;
    // Stepping before the test leaves the cursor past a match when it is returned.
    slot_ = backward_ ? object.prev : object.next;
    if ((object.flags & kObjectPlaced) && object.x >= x0_ && object.x <= x1_ && object.y >= y0_ && object.y <= y1_) {
      return &object;
    }
  }
  return nullptr;
}

// The map only sets the clamp and is not compared with the objects' maps; a position off the map
// finds the edge tile's objects.
TileIterator::TileIterator(const ObjectDatabaseManager* database, int32_t map, int32_t x, int32_t y)
    : database_(database), x_(std::clamp(x, 0, LastTileOf(map, false))), y_(std::clamp(y, 0, LastTileOf(map, true))) {
  if (database_ != nullptr) slot_ = database_->Head();
}

const WorldObject* TileIterator::Next() {
  while (database_ != nullptr && slot_ != 0) {
    const WorldObject& object = database_->Slot(slot_);
    if (!(object.flags & kObjectInUse)) break;
    slot_ = object.next;
    if ((object.flags & kObjectPlaced) && object.x == x_ && object.y == y_) return &object;
  }
  return nullptr;
}
