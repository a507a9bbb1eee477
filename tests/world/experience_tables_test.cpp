// The experience tables shared by the client's windows and the server's rules.
#include "world/experience_tables.h"

#include <gtest/gtest.h>

namespace {

TEST(ExperienceTablesTest, TheLevelTableRisesFromItsGivenHeadToItsLastEntryAndHasNothingAfter) {
  const int32_t head[] = {0, 0, 2000, 4000, 6000, 8000, 10000};
  for (int32_t n = 0; n < 7; ++n) EXPECT_EQ(LevelExperience(n), head[n]) << n;
  EXPECT_EQ(LevelExperience(100), 281870000);
  for (int32_t n = 2; n <= 100; ++n) EXPECT_GT(LevelExperience(n), LevelExperience(n - 1)) << n;
  // Past the last level there is nothing to reach, and the table is never read past its end.
  EXPECT_EQ(LevelExperience(101), -1);
  EXPECT_EQ(LevelExperience(1000), -1);
  EXPECT_EQ(LevelExperience(-3), 0);
}

TEST(ExperienceTablesTest, SkillTablesAreTheBaseDividedByDifficulty) {
  const int32_t head[] = {0, 100, 250, 500, 1000, 1500};
  for (int32_t n = 0; n < 6; ++n) EXPECT_EQ(SkillExperienceBase(n), head[n]) << n;
  EXPECT_EQ(SkillExperienceBase(99), 45000000);
  EXPECT_EQ(SkillExperienceBase(100), 50000000);
  for (int32_t n = 2; n <= 100; ++n) EXPECT_GT(SkillExperienceBase(n), SkillExperienceBase(n - 1)) << n;
  const int32_t divisors[] = {10, 8, 6, 4, 2, 1};
  for (int32_t tbl = 0; tbl < 6; ++tbl) EXPECT_EQ(ExperienceForSkillLevel(tbl, 4), 1000 / divisors[tbl]) << tbl;
  EXPECT_EQ(ExperienceForSkillLevel(9, 4), 1000);  // held to the nearest table
  EXPECT_EQ(ExperienceForSkillLevel(2, -1), 0);
  EXPECT_EQ(ExperienceForSkillLevel(2, 101), -1);
}

TEST(ExperienceTablesTest, ProgressIsDrawnOnlyOverAPositiveSpanAndHeldToItsEnds) {
  struct Case {
    int32_t experience, current, next;
    float done;
  };
  const Case cases[] = {
      {500, 0, 1000, 0.5f},     {0, 0, 0, 0.0f},  // level 0 to 1: both need nothing
      {900, 1000, -1, 0.0f},                      // the last level: no next one
      {3000, 1000, 2000, 1.0f}, {500, 1000, 2000, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ExperienceProgress(c.experience, c.current, c.next), c.done) << c.experience << " " << c.next;
}

}  // namespace
