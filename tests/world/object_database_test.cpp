// The object pool: slots, the move-to-front order, eviction, names, map changes and the lookups
// by place.
#include <chrono>
#include <random>
#include <vector>

#include "files/keyed_record.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/object_iterators.h"
#include "world/object_type_manager.h"
#include "world_fixture.h"

namespace {

// Exercises the object pool through its public calls, with a type table in which three entries are
// filled in. The fixture publishes both managers through globals for the length of each pool test.
// Place builds a placed object, while WalkCount and WalkLast recompute from the slot links what
// the pool reports as Count and LastInUse. New and moved objects go to the head of the list, so
// the order of calls in a test decides who is evicted, which object is on top of a tile and how
// region walks are ordered.
constexpr int32_t kWolf = 1, kChest = 2, kWall = 3;

// A small type table (a creature with an alignment, a container, a wall) behind an empty pool.
class ObjectDatabaseTest : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The callback is given the entry number; numbers other than these three add no fields. The
    // chest has no n_alng, which the alignment test relies on to read 0.
    ASSERT_TRUE(WriteTable("Types", ObjectTypeManager::kTypeCount, [](int n, KeyedRecord& record) {
      if (n == kWolf) {
        record.AddString("name", "Wolf");
        record.AddInt("fam", kFamilyCreature);
        record.AddInt("n_alng", 9);
      } else if (n == kChest) {
        record.AddString("name", "Chest");
        record.AddInt("fam", 7);
        record.AddInt("flags", kTypeContainer);
      } else if (n == kWall) {
        record.AddString("name", "Wall");
        record.AddInt("flags", kTypeBlocksProjectiles);
      }
    }));
    gObjectTypeManager = &types;
    ASSERT_TRUE(types.Load("Types"));
    gObjectDatabaseManager = &objects;
  }
  // The globals point at members of this fixture, so they are cleared before the members are
  // destroyed.
  void TearDown() override {
    gObjectDatabaseManager = nullptr;
    gObjectTypeManager = nullptr;
    WorldTest::TearDown();
  }
  // The object has to exist before its fields are set, so EnsureObject comes first. A failed
  // assertion here returns from Place only, not from the calling test. Afterwards the id lies at
  // the head of the list, ahead of those placed earlier.
  void Place(int32_t id, int32_t x, int32_t y, int32_t map = 0) {
    ASSERT_TRUE(objects.EnsureObject(id));
    objects.SetObjectMap(id, map);
    objects.SetObjectPosition(id, x, y);
    objects.SetObjectFlags(id, kObjectPlaced);
  }
  // The number and the last of the objects in use, walked from the head.
  int32_t WalkCount() const {
    int32_t count = 0;
    // Slot 0 ends the chain, and a slot whose id is 0 is free. Since free slots follow those in
    // use, the first one ends the walk.
    for (int32_t slot = objects.Head(); slot != 0 && objects.Slot(slot).id != 0; slot = objects.Slot(slot).next)
      ++count;
    return count;
  }
  // Gives 0 for an empty pool, the same value LastInUse has after a Reset.
  int32_t WalkLast() const {
    int32_t last = 0;
    for (int32_t slot = objects.Head(); slot != 0 && objects.Slot(slot).id != 0; slot = objects.Slot(slot).next)
      last = slot;
    return last;
  }
  // Takes the iterator by value and runs it until Next returns null, so the ids come out in walk
  // order.
  static std::vector<int32_t> Ids(RegionIterator walk) {
    std::vector<int32_t> ids;
    while (const WorldObject* object = walk.Next()) ids.push_back(object->id);
    return ids;
  }

  ObjectTypeManager types;
  ObjectDatabaseManager objects;
};

}  // namespace

TEST_F(ObjectDatabaseTest, EnsureRefusesIdsBelowOneAndKeepsPresentObjects) {
  EXPECT_FALSE(objects.EnsureObject(0));
  EXPECT_FALSE(objects.EnsureObject(-4));
  ASSERT_TRUE(objects.EnsureObject(50));
  // A new object starts on map -1, which is no real map, until SetObjectMap is called.
  EXPECT_EQ(objects.GetObjectMap(50), -1);
  EXPECT_EQ(objects.FindObject(50)->spare, -1);
  objects.SetObjectType(50, kWolf);
  // Ensuring an id that is already present succeeds without resetting it: the type set above
  // survives and the count stays 1.
  EXPECT_TRUE(objects.EnsureObject(50));
  EXPECT_EQ(objects.GetObjectType(50), kWolf);
  EXPECT_EQ(objects.Count(), 1);
  // DeleteObject takes its argument by reference and sets it to 0, so it needs a variable and the
  // later checks spell out 50.
  int32_t id = 50;
  objects.DeleteObject(id);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(objects.Count(), 0);
  EXPECT_FALSE(objects.IsObjectInUse(50));
  // CheckObject gives back the id of a present object and 0 for an absent one.
  EXPECT_EQ(objects.CheckObject(50), 0);
  EXPECT_EQ(objects.GetObjectFamily(50), ObjectDatabaseManager::kNoFamily);
}

TEST_F(ObjectDatabaseTest, AFullPoolEvictsTheLeastRecentlyMovedObjectThatIsNotThePlayers) {
  // Ids 1 and 2 are the player's and were moved first, so they lie at the tail.
  objects.SetPlayerObjects(1, 2);
  // Each new id goes to the head, so the full list reads 4095 down to 1. An eviction starts from
  // the tail, passes over 1 and 2 and takes 3.
  for (int32_t id = 1; id <= ObjectDatabaseManager::kMaxObjects; ++id) ASSERT_TRUE(objects.EnsureObject(id));
  ASSERT_EQ(objects.Count(), 4095);
  ASSERT_TRUE(objects.EnsureObject(9000));
  EXPECT_EQ(objects.Count(), 4095);
  EXPECT_TRUE(objects.IsObjectInUse(1));
  EXPECT_TRUE(objects.IsObjectInUse(2));
  EXPECT_FALSE(objects.IsObjectInUse(3));
  EXPECT_TRUE(objects.IsObjectInUse(9000));
  // Moving id 4 makes id 5 the next to go.
  objects.SetObjectX(4, 1);
  // With 3 gone and 4 moved to the head, the tail reads 5, 2, 1, so one more id pushes out 5.
  ASSERT_TRUE(objects.EnsureObject(9001));
  EXPECT_TRUE(objects.IsObjectInUse(4));
  EXPECT_FALSE(objects.IsObjectInUse(5));
}

TEST_F(ObjectDatabaseTest, AFloodOfDistinctIdsCostsTheSameForEachAndKeepsThePoolWhole) {
  // A hostile server shows 524,000 objects one after the other; each makes a full pool evict. The
  // lookups and evictions must not grow with the pool (they walked all 4095 objects before).
  objects.SetPlayerObjects(7, 8);
  // The player's two objects are never touched again, so they sink to the tail and every eviction
  // has to pass over them.
  Place(7, 100, 100);
  Place(8, 100, 100);
  constexpr int32_t kFlood = 524000;
  const auto start = std::chrono::steady_clock::now();
  for (int32_t id = 1000; id < 1000 + kFlood; ++id) {
    ASSERT_TRUE(objects.EnsureObject(id));
    objects.SetObjectType(id, kWolf);
    objects.SetObjectMap(id, 0);
    objects.SetObjectPosition(id, id % 64, id % 61);
    objects.SetObjectFlags(id, kObjectPlaced | kObjectMobile);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // About 0.1 s here; a walk per lookup took about 30 s.
  EXPECT_LT(seconds, 5.0);
  EXPECT_EQ(objects.Count(), ObjectDatabaseManager::kMaxObjects);
  EXPECT_TRUE(objects.IsObjectInUse(7));
  EXPECT_TRUE(objects.IsObjectInUse(8));
  const int32_t last = 1000 + kFlood - 1;
  // The player's two objects leave 4093 slots for the flood. The last id is 524999, so 520907 to
  // 524999 must remain, and 520906 is the newest id that must be gone.
  for (int32_t id = last; id > last - (ObjectDatabaseManager::kMaxObjects - 2); --id) {
    ASSERT_EQ(objects.CheckObject(id), id);
    ASSERT_EQ(objects.GetObjectX(id), id % 64);
  }
  EXPECT_FALSE(objects.IsObjectInUse(last - (ObjectDatabaseManager::kMaxObjects - 2)));
  EXPECT_FALSE(objects.IsObjectInUse(1000));
  // The list still holds every object in use once, ahead of the free slots, and the kept end of
  // the objects in use is the walk's.
  EXPECT_EQ(WalkCount(), objects.Count());
  // LastInUse is kept up to date by the pool rather than searched for, so it is compared with a
  // real walk.
  EXPECT_EQ(objects.LastInUse(), WalkLast());
  // Deleting and showing again goes through the same index.
  int32_t gone = last;
  objects.DeleteObject(gone);
  EXPECT_FALSE(objects.IsObjectInUse(last));
  EXPECT_EQ(objects.Count(), ObjectDatabaseManager::kMaxObjects - 1);
  EXPECT_EQ(objects.LastInUse(), WalkLast());
  ASSERT_TRUE(objects.EnsureObject(last));
  EXPECT_EQ(objects.LastInUse(), WalkLast());
  // The id comes back as a fresh object: map -1, not the map 0 it had before the delete.
  EXPECT_EQ(objects.GetObjectMap(last), -1);
  EXPECT_STREQ(objects.GetObjectName(last - 1), "Wolf");
}

TEST_F(ObjectDatabaseTest, TheEndOfTheObjectsInUseFollowsEveryChangeOfTheList) {
  // The fixed seed repeats the same sequence on each run, so a failing step number can be
  // reproduced.
  std::mt19937 random(29);
  objects.SetPlayerObjects(3, 4);
  for (int step = 0; step < 40000; ++step) {
    // Ids run from 1 to 6000, more than the pool can hold, so many calls name an id that is
    // absent. Those must leave the end of the list correct too.
    int32_t id = 1 + static_cast<int32_t>(random() % 6000);
    switch (random() % 6) {
      case 0:
      case 1:
        objects.EnsureObject(id);
        break;
      case 2:
        objects.SetObjectX(id, step % 50);
        break;
      case 3:
        objects.DeleteObject(id);
        break;
      case 4:
        objects.SetObjectMap(id, static_cast<int32_t>(random() % 3));
        break;
      default:
        // Reached about once in 3000 steps, some 13 times in the run. More frequent map changes
        // would keep the pool nearly empty.
        if (random() % 500 == 0) objects.ChangeMap(static_cast<int32_t>(random() % 3));
        break;
    }
    // Checked after every step, so a failure points at the very call that broke the end of the
    // list.
    ASSERT_EQ(objects.LastInUse(), WalkLast()) << step;
  }
  EXPECT_EQ(WalkCount(), objects.Count());
  objects.Reset();
  EXPECT_EQ(objects.LastInUse(), 0);
}

TEST_F(ObjectDatabaseTest, NamesComeFromTheMobileOrItsType) {
  ASSERT_TRUE(objects.EnsureObject(10));
  objects.SetObjectType(10, kWolf);
  objects.SetObjectFlags(10, kObjectMobile);
  // An empty own name counts as none, so the type's name shows.
  objects.SetObjectName(10, "");
  EXPECT_STREQ(objects.GetObjectName(10), "Wolf");
  objects.SetObjectName(10, "Grey Fang");
  EXPECT_STREQ(objects.GetObjectName(10), "Grey Fang");
  // Not a mobile: the own name does not show.
  objects.ClearObjectFlags(10, kObjectMobile);
  EXPECT_STREQ(objects.GetObjectName(10), "Wolf");
  // Id 11 was never created; the lookup gives an empty string, not null.
  EXPECT_STREQ(objects.GetObjectName(11), "");
  objects.SetObjectType(10, 5000);
  EXPECT_STREQ(objects.GetObjectName(10), "");
}

TEST_F(ObjectDatabaseTest, TheTypeSetsTheAlignmentAndTheTitleIsCut) {
  ASSERT_TRUE(objects.EnsureObject(10));
  // Setting the type overwrites this 100 with the wolf's 9, so an alignment meant to last has to
  // be set after the type.
  objects.SetAlignment(10, 100);
  objects.SetObjectType(10, kWolf);
  EXPECT_EQ(objects.GetAlignment(10), 9);
  objects.SetObjectType(10, kChest);
  EXPECT_EQ(objects.GetAlignment(10), 0);
  // An invalid type leaves the alignment as it was.
  objects.SetAlignment(10, 4);
  objects.SetObjectType(10, -1);
  EXPECT_EQ(objects.GetAlignment(10), 4);
  objects.SetObjectTitle(10, "Lord of the Northern Reach");
  // The title keeps its first 11 characters.
  EXPECT_STREQ(objects.FindObject(10)->title.data(), "Lord of the");
}

TEST_F(ObjectDatabaseTest, AMapChangeKeepsThePlayerContainedObjectsAndTheNewMap) {
  objects.SetPlayerObjects(1, 2);
  Place(1, 5, 5, 0);
  Place(2, 5, 5, 0);
  Place(3, 6, 6, 0);
  Place(4, 7, 7, 1);
  ASSERT_TRUE(objects.EnsureObject(5));
  // Object 5 is still on map -1, so only its contained flag can keep it through the change.
  objects.SetObjectFlags(5, kObjectPlaced | kObjectContained);
  objects.ChangeMap(1);
  EXPECT_TRUE(objects.IsObjectInUse(1));
  // Only the first of the player's two ids survives a map change; the second, on map 0, goes
  // although eviction would spare it.
  EXPECT_FALSE(objects.IsObjectInUse(2));
  EXPECT_FALSE(objects.IsObjectInUse(3));
  EXPECT_TRUE(objects.IsObjectInUse(4));
  EXPECT_TRUE(objects.IsObjectInUse(5));
  EXPECT_EQ(objects.Count(), 3);
}

TEST_F(ObjectDatabaseTest, RegionWalksGoInListOrderEitherWayAndClampToTheWorld) {
  Place(1, 0, 0);
  Place(2, 10, 10);
  Place(3, 4095, 4095);
  Place(4, 11, 10);
  ASSERT_TRUE(objects.EnsureObject(5));  // not placed
  objects.SetObjectPosition(5, 10, 10);
  // Bounds are inclusive: object 2 at (10, 10) is found and object 4 at x 11 is not. The last
  // argument picks the direction, 0 from the newest and 1 from the oldest.
  EXPECT_EQ(Ids(RegionIterator(&objects, -50, 10, -50, 10, 0)), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(Ids(RegionIterator(&objects, 0, 9999, 0, 9999, 0)), (std::vector<int32_t>{4, 3, 2, 1}));
  EXPECT_EQ(Ids(RegionIterator(&objects, 0, 9999, 0, 9999, 1)), (std::vector<int32_t>{1, 2, 3, 4}));
  // A lower bound above the upper one gives an empty walk; the two are not swapped.
  EXPECT_TRUE(Ids(RegionIterator(&objects, 20, 10, 0, 4095, 0)).empty());
}

TEST_F(ObjectDatabaseTest, TheTopObjectOfATileIsTheMostRecentlyMoved) {
  Place(1, 8, 9);
  Place(2, 8, 9);
  Place(3, 9, 9);
  EXPECT_EQ(objects.TopObjectAt(0, 8, 9), 2);
  // Object 1 is already on map 0, yet setting the same map again still moves it to the head and so
  // to the top of its tile.
  objects.SetObjectMap(1, 0);
  EXPECT_EQ(objects.TopObjectAt(0, 8, 9), 1);
  EXPECT_EQ(objects.TopObjectAt(0, 10, 9), 0);
  // Positions outside the map are clamped to its edge.
  Place(4, 0, 0);
  EXPECT_EQ(objects.TopObjectAt(0, -3, -3), 4);
  EXPECT_EQ(objects.ObjectDistance(1, 3), 1);
  // Id 99 does not exist; the result 9 equals the larger coordinate of object 3 at (9, 9).
  EXPECT_EQ(objects.ObjectDistance(3, 99), 9);
}

TEST(NameColourTest, AlignmentsPickTheirLabelColour) {
  struct Case {
    int32_t alignment;
    uint8_t colour;
  };
  // The values -1 and 99 have no colour of their own and get 15, the same as alignment 15, while
  // 100 has its own.
  for (const Case c : {Case{0, 241}, Case{12, 253}, Case{13, 29}, Case{14, 132}, Case{15, 15}, Case{100, 115},
                       Case{-1, 15}, Case{99, 15}}) {
    EXPECT_EQ(NameColour(c.alignment), c.colour) << c.alignment;
  }
}
