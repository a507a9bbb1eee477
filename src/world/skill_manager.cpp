/*
 * Fills a fixed table of 256 skill records from a storage file and then orders the child lists for
 * display. Loading empties the table first, places each record by the id it carries, and sorts
 * from record 0 down only after the last record is in, because the comparison reads the children's
 * own names and tbl values. Player values come separately through SetSkillValues and go back to
 * zero with the next Load. GetSkill holds the range check that loading, sorting and setting values
 * rely on.
 */
#include "world/skill_manager.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "files/data_file_path.h"
#include "files/storage_module.h"
#include "shell/system_services.h"

namespace {

void ReadInt(StorageModule& file, const char* key, int32_t& field) {
  file.GetValue(key, &field, sizeof field);
}

// Leaves index, value, cap and experience alone: index was set by ResetRecords, and the other
// three belong to SetSkillValues.
void ReadRecord(StorageModule& file, SkillRecord& record) {
  file.GetString("name", record.name.data(), record.name.size());
  ReadInt(file, "type", record.type);
  ReadInt(file, "diff", record.diff);
  ReadInt(file, "sort", record.sort);
  ReadInt(file, "learn", record.learn);
  ReadInt(file, "rate", record.rate);
  ReadInt(file, "dskil", record.dskil);
  ReadInt(file, "dval", record.dval);
  ReadInt(file, "bool", record.notCounted);
  ReadInt(file, "hid", record.hid);
  ReadInt(file, "cls", record.cls);
  ReadInt(file, "max", record.max);
  ReadInt(file, "tbl", record.tbl);
  ReadInt(file, "parent", record.parent);
  ReadInt(file, "numc", record.numc);
  // The kids field holds 64 children; a record with more keeps its first 64.
  record.numc = std::clamp(record.numc, 0, SkillRecord::kMaxChildren);
  // Four bytes per child id, so numc 3 reads 12 bytes; the clamp above keeps the read within the
  // 256 bytes of kids.
  if (record.numc > 0) file.GetValue("kids", record.kids.data(), static_cast<size_t>(record.numc) * 4);
}

}  // namespace

SkillManager::SkillManager() : records_(std::make_unique<std::array<SkillRecord, kSkillCount>>()) {
  ResetRecords();
}

SkillManager::~SkillManager() = default;

void SkillManager::ResetRecords() {
  for (int32_t i = 0; i < kSkillCount; ++i) {
    SkillRecord& record = (*records_)[static_cast<size_t>(i)];
    record = SkillRecord{};
    record.index = i;
  }
}

bool SkillManager::Install() {
  return Load(DataFilePath("Skills"));
}

bool SkillManager::Load(std::string_view path) {
  ResetRecords();
  StorageModule file;
  if (path.empty() || !file.OpenForReading(path)) {
    Trace("Skills: %.*s is missing or not a skill file", static_cast<int>(path.size()), path.data());
    return false;
  }
  for (int i = 0; i < kSkillCount; ++i) {
    file.ReadNext();
    // A record without an id has no place in the table.
    int32_t id = -1;
    ReadInt(file, "id", id);
    if (SkillRecord* record = GetSkill(id)) ReadRecord(file, *record);
  }
  file.Close();
  SortTree();
  return true;
}

const SkillRecord* SkillManager::GetSkill(int32_t id) const {
  // Negative ids are refused as well: they cannot index the table.
  if (id < 0 || id >= kSkillCount) return nullptr;
  return &(*records_)[static_cast<size_t>(id)];
}

SkillRecord* SkillManager::GetSkill(int32_t id) {
  if (id < 0 || id >= kSkillCount) return nullptr;
  return &(*records_)[static_cast<size_t>(id)];
}

void SkillManager::SortTree() {
  std::bitset<kSkillCount> sorted;
  SortChildren(0, sorted);
}

// Sorts one record's children by repeated passes until a pass swaps nothing, then descends into
// each of them. A child id outside the table compares as an empty name or as tbl 0, and the
// descent into it returns at once.
void SkillManager::SortChildren(int32_t id, std::bitset<kSkillCount>& sorted) {
  SkillRecord* record = GetSkill(id);
  // Each record is sorted once, so a damaged file whose children lead back up ends.
  if (record == nullptr || sorted[static_cast<size_t>(id)]) return;
  sorted[static_cast<size_t>(id)] = true;
  // Has to stay strict: if equal children counted as greater, they would swap on every pass and
  // the loop below would not end.
  auto greater = [this, record](int32_t left, int32_t right) {
    const SkillRecord* a = GetSkill(left);
    const SkillRecord* b = GetSkill(right);
    if (record->sort == 0) {
      return std::strcmp(a != nullptr ? a->name.data() : "", b != nullptr ? b->name.data() : "") > 0;
    }
    return (a != nullptr ? a->tbl : 0) > (b != nullptr ? b->tbl : 0);
  };
  const int32_t count = record->numc;
  for (bool swapped = count >= 2; swapped;) {
    swapped = false;
    for (int32_t i = 0; i + 1 < count; ++i) {
      int32_t& left = record->kids[static_cast<size_t>(i)];
      int32_t& right = record->kids[static_cast<size_t>(i + 1)];
      if (greater(left, right)) {
        std::swap(left, right);
        swapped = true;
      }
    }
  }
  for (int32_t i = 0; i < count; ++i) SortChildren(record->kids[static_cast<size_t>(i)], sorted);
}

void SkillManager::SetSkillValues(int32_t id, int32_t value, int32_t cap, int32_t experience, int32_t& skillTotal) {
  SkillRecord* record = GetSkill(id);
  if (record == nullptr) return;
  // The whole value is added, not the change from the stored one: setting a skill to 30 and then
  // to 35 with the same total adds 65.
  if (record->notCounted == 0 && record->cls == 0) skillTotal += value;
  record->value = value;
  record->cap = cap;
  record->experience = experience;
}
