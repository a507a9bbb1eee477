#pragma once
// The component "Object Database Manager": the world objects the server shows, in a fixed pool of
// 4096 slots chained in one list that is also the most-recently-moved order. Moving an object
// brings it to the front, so recent objects are found first and drawn last; objects in use always
// lie nearer the head than free slots. Lookup by id walks from the head.
//
// Every operation takes the server's object id; an id that is not in the pool makes a setter do
// nothing and a getter return 0 unless said otherwise.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "world/world_object.h"

class ObjectDatabaseManager {
public:
  static constexpr int32_t kSlotCount = 4096;
  static constexpr int32_t kMaxObjects = kSlotCount - 1;  // slot 0 is never used
  static constexpr int32_t kNoFamily = 255;

  ObjectDatabaseManager();
  virtual ~ObjectDatabaseManager();
  ObjectDatabaseManager(const ObjectDatabaseManager&) = delete;
  ObjectDatabaseManager& operator=(const ObjectDatabaseManager&) = delete;

  // Empties the pool: every slot free, chained 1..4095 in slot order, count 0.
  void Reset();

  // The player's character and body are never evicted by a full pool (0 = none).
  void SetPlayerObjects(int32_t character, int32_t body);
  int32_t PlayerCharacter() const { return character_; }
  int32_t PlayerBody() const { return body_; }

  // id <= 0: false. An absent id gets a slot (a full pool evicts the least recently moved object
  // that is not the player's) reset to type 0, map -1, no name and no title.
  bool EnsureObject(int32_t id);
  // Frees the object's name and animation instance and its slot; clears the caller's id.
  void DeleteObject(int32_t& id);

  void SetObjectX(int32_t id, int32_t x);
  void SetObjectY(int32_t id, int32_t y);
  void SetObjectPosition(int32_t id, int32_t x, int32_t y);
  void SetObjectMap(int32_t id, int32_t map);
  // Releases the old figure; the alignment becomes the new type's n_alng when the type exists.
  void SetObjectType(int32_t id, int32_t type);
  void SetObjectName(int32_t id, std::string_view name);
  // A mobile's own non-empty name, else its type's name; "" for an absent id or an invalid type
  // (callers print it, so there is always a text).
  const char* GetObjectName(int32_t id);
  // The same for an object the caller already holds.
  static const char* ObjectName(const WorldObject& object);
  void SetAlignment(int32_t id, int32_t value);
  int32_t GetAlignment(int32_t id);
  int32_t GetObjectType(int32_t id);
  int32_t GetObjectX(int32_t id);
  int32_t GetObjectY(int32_t id);
  int32_t GetObjectMap(int32_t id);
  // 255 for id 0, an absent id or an object whose type does not exist.
  int32_t GetObjectFamily(int32_t id);
  uint32_t TestObjectFlags(int32_t id, uint32_t mask);
  void SetObjectFlags(int32_t id, uint32_t mask);
  void ClearObjectFlags(int32_t id, uint32_t mask);
  bool IsObjectInUse(int32_t id);
  // id when present (and not 0), else 0.
  int32_t CheckObject(int32_t id);
  // Direct access for the few callers that write the health values.
  WorldObject* FindObject(int32_t id);
  void SetTitleValue(int32_t id, int32_t value);
  // Stores the title text cut to 11 characters.
  void SetObjectTitle(int32_t id, std::string_view title);
  // Chebyshev distance; an absent object counts as (0, 0).
  int32_t ObjectDistance(int32_t a, int32_t b);
  // The first placed object on the tile, or 0.
  int32_t TopObjectAt(int32_t map, int32_t x, int32_t y);

  // A change to newMap drops every object except the player's character, contained objects and
  // objects already on newMap.
  void ChangeMap(int32_t newMap);

  int32_t Count() const { return count_; }
  // The list in order, for the iterators: slot 0 ends it.
  int32_t Head() const { return head_; }
  int32_t Tail() const { return tail_; }
  // The last object in use (0 for none): a walk from the tail can start here and skip the free
  // slots behind it.
  int32_t LastInUse() const { return lastInUse_; }
  const WorldObject& Slot(int32_t slot) const { return (*slots_)[static_cast<size_t>(slot)]; }
  WorldObject& Slot(int32_t slot) { return (*slots_)[static_cast<size_t>(slot)]; }

private:
  static constexpr int32_t kIndexBits = 13;
  static constexpr int32_t kIndexBuckets = 1 << kIndexBits;

  // The slot of an id in use, or 0.
  int32_t FindSlot(int32_t id) const;
  static int32_t BucketOf(int32_t id);
  void IndexSlot(int32_t slot);
  void UnindexSlot(int32_t slot);
  int32_t AllocateSlot();
  void Unlink(int32_t slot);
  void MoveToFront(int32_t slot);
  void MoveToBack(int32_t slot);
  void ReleaseFigure(WorldObject& object);
  WorldObject* Moved(int32_t id);
  // A field of the object, 0 when the id is absent.
  int32_t FieldOf(int32_t id, int32_t WorldObject::*field) const;

  std::unique_ptr<std::array<WorldObject, kSlotCount>> slots_;
  // The index: per bucket the first slot of its chain, per slot the next one in its bucket's
  // chain (0 ends a chain).
  std::unique_ptr<std::array<int32_t, kIndexBuckets>> buckets_;
  std::unique_ptr<std::array<int32_t, kSlotCount>> chain_;
  int32_t head_ = 0;
  int32_t tail_ = 0;
  int32_t count_ = 0;
  // The boundary between the objects in use and the free slots, kept as the list changes.
  int32_t lastInUse_ = 0;
  int32_t character_ = 0;
  int32_t body_ = 0;
};
