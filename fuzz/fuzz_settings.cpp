// Hostile bytes as "Morvane.ini": the settings reader must keep to its fixed entry table, and
// writing the settings read and reading them back must give the same settings.

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/ini_reader.h"
#include "files/settings.h"
#include "fuzz_support.h"

namespace {

bool SameStored(const SettingsRecord& a, const SettingsRecord& b) {
  const int32_t SettingsRecord::*fields[] = {
      &SettingsRecord::combatWindowState, &SettingsRecord::textFilterState,  &SettingsRecord::targetProtectionState,
      &SettingsRecord::fullScreen,        &SettingsRecord::windowSize,       &SettingsRecord::backPackX,
      &SettingsRecord::backPackY,         &SettingsRecord::autoMapX,         &SettingsRecord::autoMapY,
      &SettingsRecord::skillBoxOn,        &SettingsRecord::skillBoxX,        &SettingsRecord::skillBoxY,
      &SettingsRecord::skillBoxTop,       &SettingsRecord::musicVolume,      &SettingsRecord::musicOn,
      &SettingsRecord::ctrlIdentify,      &SettingsRecord::chatLog,          &SettingsRecord::keyboardScheme,
      &SettingsRecord::reUseMessage,      &SettingsRecord::minimumSnowFlakes};
  for (auto field : fields) {
    if (a.*field != b.*field) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("settings");
  setup.NextRun();

  WriteFuzzInput(kSettingsFileName, data, size);

  // Every section, every entry, within the table's limits.
  IniReader reader;
  if (!reader.Load(kSettingsFileName)) abort();
  while (reader.NextSection()) {
    if (reader.EntryCount() > IniReader::kMaxEntries) abort();
    std::string_view key, value;
    while (reader.NextEntry(key, value)) {
      if (key.size() > IniReader::kMaxKeyLength || value.size() > IniReader::kMaxValueLength) abort();
      if (reader.Get(key) == nullptr) abort();
    }
  }

  ReadSettings();
  SettingsRecord first = gSettings;
  std::remove(kSettingsBackupName);
  WriteSettings();
  // A file that was damaged is kept whole beside the new one.
  const IniReader::LoadReport& report = reader.LastLoad();
  if (report.Damaged()) {
    IniReader kept;
    if (!kept.Load(kSettingsBackupName) || kept.LastLoad().zeroBytes != report.zeroBytes) abort();
  }
  ReadSettings();
  if (!SameStored(first, gSettings)) abort();
  return 0;
}
