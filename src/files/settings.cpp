#include "files/settings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include "files/ini_reader.h"
#include "files/whole_file.h"
#include "shell/decimal_value.h"
#include "shell/system_services.h"

SettingsRecord gSettings;

namespace {

// Set by a read that found the file damaged: the next write keeps that file as a backup first, so
// what the player had beyond what could be read is never lost.
bool gKeepDamagedFile = false;

// How a stored text becomes a setting. The on/off keys each lean towards their default: only the
// one value that differs from it changes them.
enum class Rule {
  kOnlyOneSets,   // 1 when exactly "1", otherwise unchanged
  kOnlyZeroSets,  // 0 when exactly "0", otherwise unchanged
  kZeroElseOne,   // 0 when exactly "0", otherwise 1
  kOneElseZero,   // 1 when exactly "1", otherwise 0
  kNumber,        // decimal value of the text
};

struct StoredSetting {
  std::string_view key;
  int32_t SettingsRecord::*field;
  Rule rule;
};

// In the order the file lists them.
constexpr std::array<StoredSetting, 20> kStoredSettings = {{
    {"CombatWindowState", &SettingsRecord::combatWindowState, Rule::kOnlyOneSets},
    {"TextFilterState", &SettingsRecord::textFilterState, Rule::kOnlyZeroSets},
    {"TargetProtectionState", &SettingsRecord::targetProtectionState, Rule::kOnlyZeroSets},
    {"FullScreen", &SettingsRecord::fullScreen, Rule::kOnlyZeroSets},
    {"WindowSize", &SettingsRecord::windowSize, Rule::kNumber},
    {"BackPackX", &SettingsRecord::backPackX, Rule::kNumber},
    {"BackPackY", &SettingsRecord::backPackY, Rule::kNumber},
    {"AutoMapX", &SettingsRecord::autoMapX, Rule::kNumber},
    {"AutoMapY", &SettingsRecord::autoMapY, Rule::kNumber},
    {"SkillBoxOn", &SettingsRecord::skillBoxOn, Rule::kOnlyOneSets},
    {"SkillBoxX", &SettingsRecord::skillBoxX, Rule::kNumber},
    {"SkillBoxY", &SettingsRecord::skillBoxY, Rule::kNumber},
    {"SkillBoxTop", &SettingsRecord::skillBoxTop, Rule::kNumber},
    {"MusicVolume", &SettingsRecord::musicVolume, Rule::kNumber},
    {"MusicOn", &SettingsRecord::musicOn, Rule::kOnlyZeroSets},
    {"CtrlIdentify", &SettingsRecord::ctrlIdentify, Rule::kOnlyZeroSets},
    {"ChatLog", &SettingsRecord::chatLog, Rule::kZeroElseOne},
    {"KeyboardScheme", &SettingsRecord::keyboardScheme, Rule::kZeroElseOne},
    {"ReUseMessage", &SettingsRecord::reUseMessage, Rule::kOneElseZero},
    {"MinimumSnowFlakes", &SettingsRecord::minimumSnowFlakes, Rule::kOneElseZero},
}};

void ApplySetting(const StoredSetting& setting, std::string_view value, SettingsRecord& record) {
  int32_t& field = record.*setting.field;
  switch (setting.rule) {
    case Rule::kOnlyOneSets:
      if (value == "1") field = 1;
      break;
    case Rule::kOnlyZeroSets:
      if (value == "0") field = 0;
      break;
    case Rule::kZeroElseOne:
      field = value == "0" ? 0 : 1;
      break;
    case Rule::kOneElseZero:
      field = value == "1" ? 1 : 0;
      break;
    case Rule::kNumber:
      field = DecimalValue(value);
      break;
  }
}

std::string SettingsText(const SettingsRecord& record) {
  constexpr std::string_view kRule = "//=============================================================\r\n";
  std::string text;
  text += kRule;
  text += "//\r\n// Morvane Configuration File\r\n//\r\n";
  text += kRule;
  text += "// Client Window Positions\r\n[GameGUI]\r\n";
  std::array<char, 96> line{};
  for (const StoredSetting& setting : kStoredSettings) {
    int key = static_cast<int>(setting.key.size());
    int value = record.*setting.field;
    // The last key is set off by two tabs, every other one padded with spaces to 22 characters.
    if (setting.field == &SettingsRecord::minimumSnowFlakes) {
      std::snprintf(line.data(), line.size(), "%.*s\t\t= \"%d\"\r\n", key, setting.key.data(), value);
    } else {
      std::snprintf(line.data(), line.size(), "%-22.*s= \"%d\"\r\n", key, setting.key.data(), value);
    }
    text += line.data();
  }
  text += "\r\n// End of File\r\n";
  return text;
}

}  // namespace

void ReadSettings() {
  gSettings = SettingsRecord{};
  IniReader reader;
  const bool loaded = reader.Load(kSettingsFileName);
  if (loaded && reader.SelectSection("GameGUI")) {
    // A key listed twice counts once, as its first entry.
    for (const StoredSetting& setting : kStoredSettings) {
      if (const char* value = reader.Get(setting.key)) ApplySetting(setting, value, gSettings);
    }
  }
  gKeepDamagedFile = reader.LastLoad().Damaged() || reader.DroppedEntries() > 0;
  if (gKeepDamagedFile) {
    Trace("Settings - %s is damaged; it is kept as %s when the settings are next written", kSettingsFileName,
          kSettingsBackupName);
  }
  gSettings.drawShadows = 1;
  // The operating-system rule that turns music off on newer Windows versions protected against that
  // platform's music service; the synthesiser used here has no such problem, so it does not apply.
}

void WriteSettings() {
  if (gKeepDamagedFile) {
    if (std::rename(kSettingsFileName, kSettingsBackupName) != 0) {
      Trace("Settings - %s could not be kept as %s, so it is left as it is", kSettingsFileName, kSettingsBackupName);
      return;
    }
    gKeepDamagedFile = false;
  }
  const std::string text = SettingsText(gSettings);
  // Written beside the old file and renamed over it, so a failure half way (a full disc, a crash)
  // leaves the previous settings whole instead of a cut-off file.
  if (!WriteWholeFile(kSettingsFileName, text.data(), text.size())) {
    Trace("Settings - %s could not be written", kSettingsFileName);
  }
}
