/*
 * Holds the world's objects in a fixed pool of slots, found by id through a hash index. One doubly
 * linked list runs through the slots: objects in use come first, most recently moved at the head,
 * and free slots follow. AllocateSlot takes from the tail, DeleteObject returns slots there, and
 * the position and map setters move an object to the head, so a full pool gives up the object that
 * has been still the longest. Flags, index, list, lastInUse_ and count_ describe the same state
 * and must change together.
 */
#include "world/object_database_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "world/animation_system.h"
#include "world/components.h"
#include "world/object_iterators.h"
#include "world/object_type_manager.h"

namespace {

// Null both for an unknown type and while no type table is installed; callers treat the two alike.
const ObjectType* TypeOf(int32_t type) {
  return gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(type) : nullptr;
}

}  // namespace

ObjectDatabaseManager::ObjectDatabaseManager()
    : slots_(std::make_unique<std::array<WorldObject, kSlotCount>>()),
      buckets_(std::make_unique<std::array<int32_t, kIndexBuckets>>()),
      chain_(std::make_unique<std::array<int32_t, kSlotCount>>()) {
  Reset();
}

ObjectDatabaseManager::~ObjectDatabaseManager() {
  // Animation instances held by objects go back to the animation system while it still exists.
  for (WorldObject& object : *slots_) ReleaseFigure(object);
}

// Links slots 1 to kSlotCount - 1 in order as free. Slot 0 stays off the list, because 0 serves as
// "no slot" in the links, the buckets and the chains.
void ObjectDatabaseManager::Reset() {
  for (WorldObject& object : *slots_) {
    // Released before the object is overwritten, or the number of its animation instance would be
    // lost.
    ReleaseFigure(object);
    object = WorldObject{};
  }
  for (int32_t slot = 1; slot < kSlotCount; ++slot) {
    WorldObject& object = Slot(slot);
    object.prev = slot - 1;
    object.next = slot + 1 < kSlotCount ? slot + 1 : 0;
  }
  head_ = 1;
  tail_ = kSlotCount - 1;
  count_ = 0;
  lastInUse_ = 0;
  buckets_->fill(0);
  chain_->fill(0);
}

void ObjectDatabaseManager::SetPlayerObjects(int32_t character, int32_t body) {
  character_ = character;
  body_ = body;
}

int32_t ObjectDatabaseManager::BucketOf(int32_t id) {
  // Fibonacci hashing spreads consecutive ids (the common case) over all buckets.
  return static_cast<int32_t>((static_cast<uint32_t>(id) * 2654435769u) >> (32 - kIndexBits));
}

int32_t ObjectDatabaseManager::FindSlot(int32_t id) const {
  // Free slots carry id 0, so it can never name an object.
  if (id == 0) return 0;
  for (int32_t slot = (*buckets_)[static_cast<size_t>(BucketOf(id))]; slot != 0;
       slot = (*chain_)[static_cast<size_t>(slot)]) {
    if (Slot(slot).id == id) return slot;
  }
  return 0;
}

// The slot's id must already be set, since it selects the bucket. The slot becomes the first of
// its chain.
void ObjectDatabaseManager::IndexSlot(int32_t slot) {
  int32_t& first = (*buckets_)[static_cast<size_t>(BucketOf(Slot(slot).id))];
  (*chain_)[static_cast<size_t>(slot)] = first;
  first = slot;
}

void ObjectDatabaseManager::UnindexSlot(int32_t slot) {
  // Works on the link that leads to the slot, so the first entry of a bucket and one further down
  // are removed the same way. The object's id must still be in place to find the bucket.
  int32_t* link = &(*buckets_)[static_cast<size_t>(BucketOf(Slot(slot).id))];
  while (*link != 0 && *link != slot) link = &(*chain_)[static_cast<size_t>(*link)];
  if (*link == slot) *link = (*chain_)[static_cast<size_t>(slot)];
  (*chain_)[static_cast<size_t>(slot)] = 0;
}

// An unknown object and a field that holds 0 give the same answer.
int32_t ObjectDatabaseManager::FieldOf(int32_t id, int32_t WorldObject::*field) const {
  const int32_t slot = FindSlot(id);
  return slot != 0 ? Slot(slot).*field : 0;
}

WorldObject* ObjectDatabaseManager::FindObject(int32_t id) {
  const int32_t slot = FindSlot(id);
  return slot != 0 ? &Slot(slot) : nullptr;
}

// Leaves lastInUse_ alone; MoveToFront and MoveToBack correct it beforehand, while prev is still
// intact.
void ObjectDatabaseManager::Unlink(int32_t slot) {
  WorldObject& object = Slot(slot);
  if (object.prev != 0)
    Slot(object.prev).next = object.next;
  else
    head_ = object.next;
  if (object.next != 0)
    Slot(object.next).prev = object.prev;
  else
    tail_ = object.prev;
  object.next = object.prev = 0;
}

void ObjectDatabaseManager::MoveToFront(int32_t slot) {
  // The last object in use moving to the front leaves its neighbour last; a free slot taken into
  // use (allocation) joins the front and is the last one only when it is the only one.
  if (slot == lastInUse_) lastInUse_ = Slot(slot).prev;
  // Reached with 0 when nothing was in use, or when the only object in use is itself being moved:
  // its prev is 0, so it becomes the last again.
  if (lastInUse_ == 0) lastInUse_ = slot;
  if (slot == head_) return;
  Unlink(slot);
  WorldObject& object = Slot(slot);
  object.next = head_;
  if (head_ != 0) Slot(head_).prev = slot;
  head_ = slot;
  if (tail_ == 0) tail_ = slot;
}

void ObjectDatabaseManager::MoveToBack(int32_t slot) {
  // Only a slot just freed goes to the back: the objects in use end before it.
  if (slot == lastInUse_) lastInUse_ = Slot(slot).prev;
  // In a full pool the last object in use is also the tail. It needs no relinking, but lastInUse_
  // has already stepped back above.
  if (slot == tail_) return;
  Unlink(slot);
  WorldObject& object = Slot(slot);
  object.prev = tail_;
  if (tail_ != 0) Slot(tail_).next = slot;
  tail_ = slot;
  if (head_ == 0) head_ = slot;
}

// Needs the type the display number was made for, so callers release first and change the type
// afterwards. For a type without anim the number is not an animation instance and is just cleared.
void ObjectDatabaseManager::ReleaseFigure(WorldObject& object) {
  const ObjectType* type = TypeOf(object.type);
  if (type != nullptr && type->anim != 0 && object.display > 0 && gAnimationSystem != nullptr) {
    gAnimationSystem->ReleaseInstance(object.display);
  }
  object.display = 0;
}

int32_t ObjectDatabaseManager::AllocateSlot() {
  // Free slots sit behind the used ones, so a tail in use means that no slot is free.
  if (Slot(tail_).flags & kObjectInUse) {
    // A full pool makes room: the least recently moved object that is not the player's goes. With
    // at most two protected objects among 4095 the loop ends within two moves.
    for (int guard = 0; guard < 2 && (Slot(tail_).id == character_ || Slot(tail_).id == body_) && Slot(tail_).id != 0;
         ++guard) {
      MoveToFront(tail_);
    }
    // A copy, because DeleteObject clears the id it is given by reference. Passing the slot's own
    // id would clear it before UnindexSlot needs it.
    int32_t evicted = Slot(tail_).id;
    DeleteObject(evicted);
  }
  // After an eviction this is the slot just freed, which MoveToBack has left at the tail.
  const int32_t slot = tail_;
  if (Slot(slot).flags & kObjectInUse) return 0;
  ++count_;
  MoveToFront(slot);
  Slot(slot).flags = kObjectInUse;
  return slot;
}

bool ObjectDatabaseManager::EnsureObject(int32_t id) {
  if (id <= 0) return false;
  // An existing object keeps its fields and its place in the list.
  if (FindSlot(id) != 0) return true;
  const int32_t slot = AllocateSlot();
  if (slot == 0) return false;
  WorldObject& object = Slot(slot);
  object.id = id;
  IndexSlot(slot);
  // The slot may have served another object, so its fields are set back to their starting values.
  object.type = 0;
  object.x = object.y = 0;
  object.map = -1;
  object.spare = -1;
  object.alignment = 0;
  object.display = 0;
  object.name.reset();
  object.title.fill(0);
  return true;
}

void ObjectDatabaseManager::DeleteObject(int32_t& id) {
  const int32_t slot = FindSlot(id);
  // The caller's id is cleared even when no such object exists, but only after the lookup has used
  // it.
  id = 0;
  if (slot == 0) return;
  WorldObject& object = Slot(slot);
  UnindexSlot(slot);
  object.name.reset();
  ReleaseFigure(object);
  --count_;
  object.flags = 0;
  object.id = 0;
  object.type = 0;
  object.map = -1;
  object.x = object.y = 0;
  object.titleValue = -1;
  // Keeps the free slots together behind the used ones, which AllocateSlot and ChangeMap rely on.
  MoveToBack(slot);
}

// Finds an object that is about to move and marks it as the most recent. Only the links change,
// not the slot's place in memory, so the pointer stays good.
WorldObject* ObjectDatabaseManager::Moved(int32_t id) {
  const int32_t slot = FindSlot(id);
  if (slot == 0) return nullptr;
  MoveToFront(slot);
  return &Slot(slot);
}

void ObjectDatabaseManager::SetObjectX(int32_t id, int32_t x) {
  if (WorldObject* object = Moved(id)) object->x = x;
}

void ObjectDatabaseManager::SetObjectY(int32_t id, int32_t y) {
  if (WorldObject* object = Moved(id)) object->y = y;
}

void ObjectDatabaseManager::SetObjectPosition(int32_t id, int32_t x, int32_t y) {
  if (WorldObject* object = Moved(id)) {
    object->x = x;
    object->y = y;
  }
}

void ObjectDatabaseManager::SetObjectMap(int32_t id, int32_t map) {
  if (WorldObject* object = Moved(id)) object->map = map;
}

void ObjectDatabaseManager::SetObjectType(int32_t id, int32_t type) {
  WorldObject* object = FindObject(id);
  if (object == nullptr) return;
  // The flag was earned with the old type and must not carry over to the new one.
  object->flags &= ~kObjectPrepared;
  ReleaseFigure(*object);
  object->type = type;
  // A type without a record leaves the former alignment in place.
  if (const ObjectType* record = TypeOf(type)) object->alignment = record->n_alng;
}

void ObjectDatabaseManager::SetObjectName(int32_t id, std::string_view name) {
  WorldObject* object = FindObject(id);
  if (object == nullptr) return;
  object->name = std::make_unique<char[]>(name.size() + 1);
  std::memcpy(object->name.get(), name.data(), name.size());
  object->name[name.size()] = '\0';
}

const char* ObjectDatabaseManager::GetObjectName(int32_t id) {
  const WorldObject* object = FindObject(id);
  return object != nullptr ? ObjectName(*object) : "";
}

// Only a mobile object shows its own name; others, and mobiles without one, show the name of their
// type. The text belongs to the object or the type table, so the caller must not free it.
const char* ObjectDatabaseManager::ObjectName(const WorldObject& object) {
  if ((object.flags & kObjectMobile) && object.name && object.name[0] != '\0') return object.name.get();
  const ObjectType* type = TypeOf(object.type);
  return type != nullptr ? type->name.data() : "";
}

void ObjectDatabaseManager::SetAlignment(int32_t id, int32_t value) {
  if (WorldObject* object = FindObject(id)) object->alignment = value;
}

int32_t ObjectDatabaseManager::GetAlignment(int32_t id) {
  return FieldOf(id, &WorldObject::alignment);
}

int32_t ObjectDatabaseManager::GetObjectType(int32_t id) {
  return FieldOf(id, &WorldObject::type);
}

int32_t ObjectDatabaseManager::GetObjectX(int32_t id) {
  return FieldOf(id, &WorldObject::x);
}

int32_t ObjectDatabaseManager::GetObjectY(int32_t id) {
  return FieldOf(id, &WorldObject::y);
}

// Gives 0 for an unknown object, but -1 for one that has not been put on a map yet.
int32_t ObjectDatabaseManager::GetObjectMap(int32_t id) {
  return FieldOf(id, &WorldObject::map);
}

int32_t ObjectDatabaseManager::GetObjectFamily(int32_t id) {
  const WorldObject* object = FindObject(id);
  const ObjectType* type = object != nullptr ? TypeOf(object->type) : nullptr;
  return type != nullptr ? type->fam : kNoFamily;
}

// Returns the matching bits themselves, not just 0 or 1.
uint32_t ObjectDatabaseManager::TestObjectFlags(int32_t id, uint32_t mask) {
  const WorldObject* object = FindObject(id);
  return object != nullptr ? object->flags & mask : 0;
}

// Not for kObjectInUse: that flag has to agree with the list and count_, which only AllocateSlot
// and DeleteObject keep in step.
void ObjectDatabaseManager::SetObjectFlags(int32_t id, uint32_t mask) {
  if (WorldObject* object = FindObject(id)) object->flags |= mask;
}

void ObjectDatabaseManager::ClearObjectFlags(int32_t id, uint32_t mask) {
  if (WorldObject* object = FindObject(id)) object->flags &= ~mask;
}

bool ObjectDatabaseManager::IsObjectInUse(int32_t id) {
  return FindObject(id) != nullptr;
}

// Turns a remembered id into 0 once its object is gone.
int32_t ObjectDatabaseManager::CheckObject(int32_t id) {
  return FindSlot(id) != 0 ? id : 0;
}

void ObjectDatabaseManager::SetTitleValue(int32_t id, int32_t value) {
  if (WorldObject* object = FindObject(id)) object->titleValue = value;
}

void ObjectDatabaseManager::SetObjectTitle(int32_t id, std::string_view title) {
  WorldObject* object = FindObject(id);
  if (object == nullptr) return;
  object->title.fill(0);
  // Cut to leave at least one of the zeros filled in above as the terminator.
  const size_t length = std::min(title.size(), object->title.size() - 1);
  std::memcpy(object->title.data(), title.data(), length);
}

// The larger of the two axis distances, so a diagonal step counts as one: (2,3) to (7,5) is 5. An
// unknown object counts as standing at (0,0), and maps are not compared. The 64-bit differences
// cannot overflow.
int32_t ObjectDatabaseManager::ObjectDistance(int32_t a, int32_t b) {
  const WorldObject* first = FindObject(a);
  const WorldObject* second = FindObject(b);
  const int64_t dx = static_cast<int64_t>(first ? first->x : 0) - (second ? second->x : 0);
  const int64_t dy = static_cast<int64_t>(first ? first->y : 0) - (second ? second->y : 0);
  return static_cast<int32_t>(std::min<int64_t>(std::max(std::llabs(dx), std::llabs(dy)), INT32_MAX));
}

int32_t ObjectDatabaseManager::TopObjectAt(int32_t map, int32_t x, int32_t y) {
  TileIterator objects(this, map, x, y);
  const WorldObject* object = objects.Next();
  return object != nullptr ? object->id : 0;
}

void ObjectDatabaseManager::ChangeMap(int32_t newMap) {
  int32_t slot = head_;
  while (slot != 0) {
    WorldObject& object = Slot(slot);
    // Read before the deletion, which moves the slot to the back and rewrites its links.
    const int32_t next = object.next;
    // The first free slot ends the objects in use.
    if (!(object.flags & kObjectInUse)) break;
    // Contained objects stay whatever map they carry.
    const bool kept = object.id == character_ || (object.flags & kObjectContained) || object.map == newMap;
    if (!kept) {
      int32_t id = object.id;
      DeleteObject(id);
    }
    slot = next;
  }
}
