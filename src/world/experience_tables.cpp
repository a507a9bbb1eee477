#include "world/experience_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Table = std::array<int32_t, 101>;

// A curve from the given head of the table to its value at lastIndex: the entries after the head
// rise as a power of how far along they are, so each level needs more than the one before.
Table Rising(std::initializer_list<int32_t> head, size_t lastIndex, int32_t last, double power) {
  Table table{};
  size_t i = 0;
  for (int32_t value : head) table[i++] = value;
  const size_t from = i - 1;
  const double start = table[from];
  const double span = last - start;
  for (; i <= lastIndex; ++i) {
    const double t = static_cast<double>(i - from) / static_cast<double>(lastIndex - from);
    table[i] = static_cast<int32_t>(std::llround(start + span * std::pow(t, power)));
  }
  return table;
}

const Table& Levels() {
  static const Table table = Rising({0, 0, 2000, 4000, 6000, 8000, 10000}, 100, 281870000, 2.5);
  return table;
}

// The base skill table ends 45,000,000 at level 99 and 50,000,000 at the last level.
const Table& Skills() {
  static const Table table = [] {
    Table t = Rising({0, 100, 250, 500, 1000, 1500}, 99, 45000000, 2.5);
    t[100] = 50000000;
    return t;
  }();
  return table;
}

constexpr std::array<int32_t, 6> kDivisors = {10, 8, 6, 4, 2, 1};

}  // namespace

int32_t LevelExperience(int32_t level) {
  if (level < 0) return 0;
  // The table holds levels 0..100; asking for the level after the last is asking for none.
  if (level > kMaxPlayerLevel) return -1;
  return Levels()[static_cast<size_t>(level)];
}

int32_t SkillExperienceBase(int32_t level) {
  if (level < 0) return 0;
  if (level > kMaxSkillLevel) return -1;
  return Skills()[static_cast<size_t>(level)];
}

int32_t ExperienceForSkillLevel(int32_t tbl, int32_t level) {
  const int32_t base = SkillExperienceBase(level);
  if (base <= 0) return base;
  return base / kDivisors[static_cast<size_t>(std::clamp(tbl, 0, 5))];
}

float ExperienceProgress(int32_t experience, int32_t current, int32_t next) {
  const int64_t span = static_cast<int64_t>(next) - current;
  if (next < 0 || span <= 0) return 0.0f;
  const double done = static_cast<double>(static_cast<int64_t>(experience) - current) / static_cast<double>(span);
  return static_cast<float>(std::clamp(done, 0.0, 1.0));
}
