#pragma once
// Walks over the placed objects of the object database by place. Each Next() returns the next
// matching object or null at the end. The database must outlive the iterator and not change
// while it walks.
#include <cstdint>

class ObjectDatabaseManager;
struct WorldObject;

// Placed objects inside an inclusive rectangle of tiles (clamped to 0..4095), from the head of the
// list (direction 0) or from its tail (direction 1). The map is not tested.
class RegionIterator {
public:
  RegionIterator(const ObjectDatabaseManager* database, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                 int32_t direction);
  const WorldObject* Next();

private:
  const ObjectDatabaseManager* database_;
  int32_t slot_ = 0;
  int32_t x0_, x1_, y0_, y1_;
  bool backward_;
};

// Placed objects on one tile, from the head; the position is clamped to the map's size.
class TileIterator {
public:
  TileIterator(const ObjectDatabaseManager* database, int32_t map, int32_t x, int32_t y);
  const WorldObject* Next();

private:
  const ObjectDatabaseManager* database_;
  int32_t slot_ = 0;
  int32_t x_, y_;
};
