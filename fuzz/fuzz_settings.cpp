// Hostile bytes as "Morvane.ini": the settings reader must keep to its fixed entry table, and
// writing the settings read and reading them back must give the same settings.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "files/ini_reader.h"
#include "files/settings.h"
#include "platform/headless_platform.h"

namespace {

struct Setup {
  Setup() {
    char pattern[] = "/tmp/fuzz-settings-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
    folder = pattern;
    gPlatform = &platform;
  }
  // The run's folder goes when the fuzzer exits normally.
  ~Setup() {
    gPlatform = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
  HeadlessPlatform platform;
};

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
  static Setup setup;
  setup.platform.traces.clear();

  std::FILE* file = std::fopen(kSettingsFileName, "wb");
  if (!file) abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);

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
  WriteSettings();
  ReadSettings();
  if (!SameStored(first, gSettings)) abort();
  return 0;
}
