#pragma once
// The component "Skill Manager": the tree of up to 256 skills from the Skills file with the
// player's current values, each record's children ordered for display (by name, or by tbl when
// the record's sort is set).
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string_view>

struct SkillRecord {
  static constexpr int kMaxChildren = 64;

  int32_t index = 0;
  std::array<char, 32> name{};
  int32_t type = 0;
  int32_t diff = 0;
  int32_t sort = 0;  // 0: children by name, else by tbl
  int32_t learn = 0;
  int32_t rate = 0;
  int32_t dskil = 0;
  int32_t dval = 0;
  int32_t notCounted = 0;  // the file's "bool": left out of the skill total
  int32_t hid = 0;
  int32_t cls = 0;  // also left out of the skill total
  int32_t max = 0;
  int32_t tbl = 0;
  int32_t parent = -1;
  int32_t numc = 0;  // 0..kMaxChildren
  std::array<int32_t, kMaxChildren> kids{};
  int32_t value = 0;
  int32_t cap = 0;
  int32_t experience = 0;
};

class SkillManager {
public:
  static constexpr int32_t kSkillCount = 256;

  // Every record empty, its own index set, no parent and no children.
  SkillManager();
  virtual ~SkillManager();
  SkillManager(const SkillManager&) = delete;
  SkillManager& operator=(const SkillManager&) = delete;

  // Loads the data set's "Skills" file.
  bool Install();
  // Reads the marked file (up to 256 records, in any order) and sorts the tree. A file without
  // the marker leaves the table as created; returns false (and traces) then.
  bool Load(std::string_view path);
  // Orders every record's children from the root down.
  void SortTree();

  // None outside 0..255.
  const SkillRecord* GetSkill(int32_t id) const;
  SkillRecord* GetSkill(int32_t id);
  // Stores the server's three values; a counted skill adds its value to skillTotal first.
  void SetSkillValues(int32_t id, int32_t value, int32_t cap, int32_t experience, int32_t& skillTotal);

private:
  void ResetRecords();
  void SortChildren(int32_t id, std::bitset<kSkillCount>& sorted);

  std::unique_ptr<std::array<SkillRecord, kSkillCount>> records_;
};

// The client's built-in list of 39 skill names (ending with an empty name).
struct BuiltInSkill {
  std::array<char, 32> name;
  int32_t flag;
  int32_t second;
};
constexpr int kBuiltInSkillCount = 39;
// kBuiltInSkillCount entries and the empty one.
extern const std::array<BuiltInSkill, kBuiltInSkillCount + 1> kBuiltInSkills;
