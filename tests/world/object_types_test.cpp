// The type table: what a record keeps, the light maps and the limits of the fixed fields.
#include <cstring>
#include <string>

#include "files/keyed_record.h"
#include "world/object_type_manager.h"
#include "world_fixture.h"

namespace {

// Each test gets its own fixture object, so types starts newly built and reads a file written in
// that test's own folder.
class ObjectTypesTest : public WorldTest {
protected:
  // A Types file of 2048 records where fill may fill some.
  bool WriteTypes(const std::function<void(int, KeyedRecord&)>& fill) {
    // The file has exactly as many records as Load expects, so a test that names two or three of
    // them still gets a successful load, with the rest left empty.
    return WriteTable("Types", ObjectTypeManager::kTypeCount, fill);
  }
  ObjectTypeManager types;
};

void Light(KeyedRecord& record, int32_t value, int32_t radius) {
  record.AddInt("flags", kTypeLightSource);
  record.AddInt("li_v", value);
  record.AddInt("li_r", radius);
}

}  // namespace

TEST_F(ObjectTypesTest, AlignmentIsKeptOnlyForCreatures) {
  // Both records carry the same n_alng of 7, so only the family can explain why record 1 keeps it
  // and record 2 reads back 0.
  ASSERT_TRUE(WriteTypes([](int n, KeyedRecord& record) {
    if (n == 1 || n == 2) {
      record.AddString("name", n == 1 ? "Wolf" : "Sword");
      record.AddInt("fam", n == 1 ? kFamilyCreature : kFamilyWeapon);
      record.AddInt("n_alng", 7);
      record.AddInt("anim", 1);
      record.AddInt("icon", 33);
    }
  }));
  ASSERT_TRUE(types.Load("Types"));
  EXPECT_STREQ(types.GetType(1)->name.data(), "Wolf");
  EXPECT_EQ(types.GetType(1)->n_alng, 7);
  EXPECT_EQ(types.GetType(1)->anim, 1);
  EXPECT_EQ(types.GetType(1)->icon, 33);
  EXPECT_EQ(types.GetType(2)->n_alng, 0);
  EXPECT_EQ(types.GetType(2)->fam, kFamilyWeapon);
  // A record without keys is all zero and has no light map.
  EXPECT_EQ(types.GetType(3)->name[0], '\0');
  EXPECT_EQ(types.GetType(3)->lightMap, nullptr);
}

TEST_F(ObjectTypesTest, LookupOutsideTheTableFindsNothing) {
  // The last valid index is one below the record count: 2047 is found and 2048 is not.
  ASSERT_TRUE(WriteTypes([](int, KeyedRecord&) {}));
  ASSERT_TRUE(types.Load("Types"));
  EXPECT_NE(types.GetType(0), nullptr);
  EXPECT_NE(types.GetType(2047), nullptr);
  EXPECT_EQ(types.GetType(2048), nullptr);
  EXPECT_EQ(types.GetType(-1), nullptr);
}

TEST(LightMapTest, ValueSixtyThreeRadiusFour) {
  LightMap map;
  BuildLightMap(map, 63, 4);
  // At the centre the light is value * (1 - 1 / radius) with the fraction dropped: 63 * (1 - 1/4)
  // = 47.25, kept as 47.
  EXPECT_EQ(map.At(10, 10), 47);
  EXPECT_EQ(map.At(10, 13), 11);
  EXPECT_EQ(map.At(10, 7), 11);
  // The fall-off differs between the axes: three columns from the centre still has 11, but three
  // rows away is already dark. Swapping row and column in At or in the builder would fail here.
  for (int column = 0; column < LightMap::kSide; ++column) {
    EXPECT_EQ(map.At(13, column), 0) << column;
    EXPECT_EQ(map.At(7, column), 0) << column;
  }
  for (int row = 0; row < LightMap::kSide; ++row) {
    for (int column = 0; column < LightMap::kSide; ++column) {
      if (std::abs(row - 10) > 3 || std::abs(column - 10) > 3) {
        EXPECT_EQ(map.At(row, column), 0) << row << "," << column;
      }
    }
  }
}

TEST(LightMapTest, RadiiThatLightNothingOrReachPastTheGrid) {
  struct Case {
    int32_t value, radius;
  };
  for (const Case c : {Case{63, 0}, Case{63, 1}, Case{63, -5}, Case{0, 6}}) {
    LightMap map;
    // The grid is filled with 9 first to prove that BuildLightMap clears all cells itself, even
    // when there is nothing to light. Radius 1 gives 63 * (1 - 1/1) = 0 at the centre, and radius
    // 0 must be caught because the fall-off divides by it.
    map.cells.fill(9);
    BuildLightMap(map, c.value, c.radius);
    for (int32_t cell : map.cells) ASSERT_EQ(cell, 0) << c.value << " " << c.radius;
  }
  // A radius past the grid keeps its fall-off inside it and writes nothing outside.
  LightMap wide;
  BuildLightMap(wide, 63, 40);
  EXPECT_EQ(wide.At(10, 10), static_cast<int32_t>(63.0 * (1 - 1.0 / 40)));
  EXPECT_GT(wide.At(0, 0), 0);
  LightMap bright;
  BuildLightMap(bright, 1000000, 3);
  // Uncapped, the centre would be 1000000 * (1 - 1/3), about 666666; cells stop at 63.
  EXPECT_EQ(bright.At(10, 10), 63);
}

TEST_F(ObjectTypesTest, LightSourcesGetTheirMapAndOverlongNamesAreCut) {
  const std::string longName(40, 'n');
  ASSERT_TRUE(WriteTypes([&](int n, KeyedRecord& record) {
    if (n == 5) Light(record, 63, 4);
    // Radius 0 lights nothing, yet the record still gets a map, so code that finds the light
    // source flag can count on a non-null lightMap here too.
    if (n == 6) Light(record, 63, 0);
    if (n == 7) Light(record, 63, 12);
    if (n == 8) record.AddString("name", longName);
  }));
  ASSERT_TRUE(types.Load("Types"));
  ASSERT_NE(types.GetType(5)->lightMap, nullptr);
  EXPECT_EQ(types.GetType(5)->lightMap->At(10, 10), 47);
  ASSERT_NE(types.GetType(6)->lightMap, nullptr);
  EXPECT_EQ(types.GetType(6)->lightMap->At(10, 10), 0);
  ASSERT_NE(types.GetType(7)->lightMap, nullptr);
  EXPECT_EQ(types.GetType(7)->li_r, 12);
  // The field keeps 31 characters and a closing zero, so 40 letters become 31 and data() still
  // reads as a C string.
  EXPECT_EQ(std::string(types.GetType(8)->name.data()), longName.substr(0, 31));
}

TEST_F(ObjectTypesTest, AShortOrMissingFileIsTracedAndLeavesTheRestZero) {
  // The icon is n + 1 so that even record 0 differs from a cleared one. Load fails for want of
  // records but keeps the ten it read: record 9 holds 10 and record 10 stays 0.
  ASSERT_TRUE(WriteTable("Short", 10, [](int n, KeyedRecord& record) { record.AddInt("icon", n + 1); }));
  EXPECT_FALSE(types.Load("Short"));
  EXPECT_EQ(types.GetType(9)->icon, 10);
  EXPECT_EQ(types.GetType(10)->icon, 0);
  EXPECT_FALSE(platform.traces.empty());
  // A second load starts from a clear table.
  EXPECT_FALSE(types.Load("Missing"));
  EXPECT_EQ(types.GetType(9)->icon, 0);
}
