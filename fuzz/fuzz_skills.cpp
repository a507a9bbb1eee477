// Hostile bytes after the skill file's marker: records land only in the table, children stay
// within 64, and sorting a tree that loops back on itself ends.
#include <cstdint>
#include <cstring>
#include <string>

#include "files/storage_module.h"
#include "fuzz_support.h"
#include "world/skill_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("skills");
  setup.NextRun();
  std::string marked(StorageModule::kMarker);
  marked.append(reinterpret_cast<const char*>(data), size);
  WriteFuzzInput("File08", reinterpret_cast<const uint8_t*>(marked.data()), marked.size());
  SkillManager skills;
  skills.Load("File08");
  int32_t total = 0;
  for (int32_t id = 0; id < SkillManager::kSkillCount; ++id) {
    const SkillRecord* record = skills.GetSkill(id);
    if (record->numc < 0 || record->numc > SkillRecord::kMaxChildren) abort();
    if (strnlen(record->name.data(), record->name.size()) == record->name.size()) abort();
    skills.SetSkillValues(id, 1, 0, 0, total);
  }
  return 0;
}
