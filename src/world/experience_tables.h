#pragma once
// The experience the player's level and each skill's level need, shared by the client's windows
// and the server's rules so both count the same.
//
// Player levels: LevelExperience(n) is the experience needed to reach level n (0..100); past the
// last level there is no next one (-1).
// Skills: the base table of skill levels 0..100, divided by 10, 8, 6, 4, 2 or 1 by the skill's
// tbl field (harder skills need more); below level 0 nothing is needed, past 100 nothing is
// reachable (-1).
#include <cstdint>

constexpr int32_t kMaxPlayerLevel = 100;
constexpr int32_t kMaxSkillLevel = 100;

int32_t LevelExperience(int32_t level);
int32_t SkillExperienceBase(int32_t level);
// tbl outside 0..5 is held to the nearest table.
int32_t ExperienceForSkillLevel(int32_t tbl, int32_t level);

// How far experience has come from the need of one level to the need of the next, 0..1; 0 when
// the span is not positive (no level to reach, or two levels that need the same).
float ExperienceProgress(int32_t experience, int32_t current, int32_t next);
