// The skill tree from the marked file: records in any order, the children's display order and
// the skill total.
#include <cstring>
#include <string>
#include <vector>

#include "files/keyed_record.h"
#include "world/skill_manager.h"
#include "world_fixture.h"

namespace {

// One skill as a test writes it. Its place in the list is only its place in the file; the id
// decides which table entry it fills.
struct SkillRow {
  int32_t id;
  const char* name;
  int32_t sort, tbl, cls, notCounted;
  std::vector<int32_t> kids;
};

void Fill(const SkillRow& row, KeyedRecord& record) {
  record.AddInt("id", row.id);
  record.AddString("name", row.name);
  record.AddInt("sort", row.sort);
  record.AddInt("tbl", row.tbl);
  record.AddInt("cls", row.cls);
  record.AddInt("bool", row.notCounted);
  record.AddInt("numc", static_cast<int32_t>(row.kids.size()));
  // The children go in as one block of 4-byte integers, with numc giving their number. A skill
  // without children has numc 0 and no kids key at all.
  if (!row.kids.empty()) record.AddValue("kids", row.kids.data(), static_cast<uint32_t>(row.kids.size() * 4));
}

class SkillsTest : public WorldTest {
protected:
  bool Write(const std::vector<SkillRow>& rows) {
    return WriteSkillFile("Skills", static_cast<int>(rows.size()),
                          [&](int n, KeyedRecord& record) { Fill(rows[static_cast<size_t>(n)], record); });
  }
  // Only the first numc entries of the fixed array count, so the rest is left out of comparisons.
  // The id must be in the table, as the record is used without a null check.
  std::vector<int32_t> Kids(const SkillManager& manager, int32_t id) {
    const SkillRecord* record = manager.GetSkill(id);
    return std::vector<int32_t>(record->kids.begin(), record->kids.begin() + record->numc);
  }
  SkillManager skills;
};

// Root 0 sorts by name: Mining (34) and Alchemy (27) under it; category 40 sorts by tbl.
const std::vector<SkillRow> kTree = {
    {0, "Skills", 0, 0, 0, 0, {34, 40, 27}},
    {27, "Alchemy", 0, 2, 0, 0, {}},
    {34, "Mining", 0, 1, 0, 0, {}},
    {40, "Crafts", 1, 0, 1, 0, {34, 27}},
};

}  // namespace

TEST_F(SkillsTest, ChildrenInNameOrderOrInTblOrder) {
  std::vector<SkillRow> tree = kTree;
  tree[3].kids = {27, 34};  // tbl order puts Mining (1) before Alchemy (2)
  ASSERT_TRUE(Write(tree));
  ASSERT_TRUE(skills.Load("Skills"));
  // The file lists 34, 40, 27; by name that becomes Alchemy, Crafts, Mining.
  EXPECT_EQ(Kids(skills, 0), (std::vector<int32_t>{27, 40, 34}));
  EXPECT_EQ(Kids(skills, 40), (std::vector<int32_t>{34, 27}));
  EXPECT_STREQ(skills.GetSkill(27)->name.data(), "Alchemy");
  // Loading leaves parent at -1, even though both 0 and 40 list this skill as a child.
  EXPECT_EQ(skills.GetSkill(27)->parent, -1);
  // Entries the file never mentions still know their own index.
  EXPECT_EQ(skills.GetSkill(100)->index, 100);
  EXPECT_EQ(skills.GetSkill(256), nullptr);
  EXPECT_EQ(skills.GetSkill(-1), nullptr);
}

TEST_F(SkillsTest, RecordsInReverseOrderLoadTheSameTable) {
  ASSERT_TRUE(Write(kTree));
  ASSERT_TRUE(skills.Load("Skills"));
  SkillManager reversed;
  // The same file is overwritten, which is harmless because the first manager has already loaded
  // it. Sorting has to wait until all records are read: in the first order the root comes before
  // the children whose names it is sorted by, in this one category 40 comes before its children.
  ASSERT_TRUE(Write(std::vector<SkillRow>(kTree.rbegin(), kTree.rend())));
  ASSERT_TRUE(reversed.Load("Skills"));
  for (int32_t id = 0; id < SkillManager::kSkillCount; ++id) {
    const SkillRecord& a = *skills.GetSkill(id);
    const SkillRecord& b = *reversed.GetSkill(id);
    // This compares raw bytes, so unused array entries and any padding must match too, not just
    // the fields in use.
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << id;
  }
}

TEST_F(SkillsTest, SkillsLeftOutOfTheTotal) {
  ASSERT_TRUE(Write(kTree));
  ASSERT_TRUE(skills.Load("Skills"));
  int32_t total = 0;
  // The total is passed by reference and grows from call to call. Skill 27 adds 30; skill 40
  // stores its 20 but adds nothing because its cls is 1.
  skills.SetSkillValues(27, 30, 100, 5, total);
  skills.SetSkillValues(40, 20, 100, 5, total);  // cls 1
  EXPECT_EQ(total, 30);
  EXPECT_EQ(skills.GetSkill(40)->value, 20);
  EXPECT_EQ(skills.GetSkill(40)->experience, 5);
  // The mark is set on the loaded record, so it is read when values are set, not fixed at load. Id
  // 300 is outside the table and changes nothing.
  skills.GetSkill(34)->notCounted = 1;
  skills.SetSkillValues(34, 7, 0, 0, total);
  skills.SetSkillValues(300, 7, 0, 0, total);
  EXPECT_EQ(total, 30);
}

TEST_F(SkillsTest, DamagedFilesLeaveTheTableAsCreatedOrStayInsideIt) {
  ASSERT_TRUE(WriteBytes("Plain", "NOT A SKILL FILE AT ALL"));
  EXPECT_FALSE(skills.Load("Plain"));
  EXPECT_FALSE(platform.traces.empty());
  EXPECT_EQ(skills.GetSkill(0)->numc, 0);
  // Ids out of range are skipped, too many children are cut, and children that lead back up
  // still end the sort.
  std::vector<int32_t> wide(70, 0);
  // The ids -3 and 256 sit just outside the valid 0 to 255. The root lists itself and skill 5, and
  // skill 5 lists the root 70 times, so a sort that followed children without a stop would never
  // return.
  ASSERT_TRUE(Write({{-3, "Below", 0, 0, 0, 0, {}},
                     {256, "Above", 0, 0, 0, 0, {}},
                     {0, "Root", 0, 0, 0, 0, {5, 0, 5}},
                     {5, "Loop", 0, 0, 0, 0, wide}}));
  // Bad rows don't fail the load: the usable ones are still stored, and the 70 children are cut to
  // the 64 that fit.
  ASSERT_TRUE(skills.Load("Skills"));
  EXPECT_EQ(skills.GetSkill(5)->numc, 64);
  EXPECT_STREQ(skills.GetSkill(0)->name.data(), "Root");
}

TEST(BuiltInSkillsTest, ThirtyNineNamesEndingWithAnEmptyOne) {
  EXPECT_STREQ(kBuiltInSkills[0].name.data(), "None");
  EXPECT_STREQ(kBuiltInSkills[4].name.data(), "Identify Item");
  EXPECT_EQ(kBuiltInSkills[7].flag, 1);
  EXPECT_EQ(kBuiltInSkills[8].flag, 0);
  EXPECT_STREQ(kBuiltInSkills[38].name.data(), "Masonry");
  // The empty name at index 39 closes the list, so a walk can stop there without knowing the
  // count.
  EXPECT_EQ(kBuiltInSkills[39].name[0], '\0');
}
