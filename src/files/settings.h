#pragma once
// The player's preferences and window positions, kept in "Morvane.ini" in the working folder.
#include <cstdint>

// Name of the settings file in the working folder.
inline constexpr char kSettingsFileName[] = "Morvane.ini";
// The settings are written here first and then renamed over the settings file.
inline constexpr char kSettingsTemporaryName[] = "Morvane.ini.new";
// A settings file that could not be read whole is kept here before the first write replaces it.
inline constexpr char kSettingsBackupName[] = "Morvane.ini.bak";

struct SettingsRecord {
  int32_t combatWindowState = 0;
  int32_t textFilterState = 1;
  int32_t targetProtectionState = 1;
  int32_t fullScreen = 1;
  int32_t windowSize = 0;  // 0 = 640 x 480, 1 = 800 x 600
  int32_t backPackX = 353;
  int32_t backPackY = 144;
  int32_t autoMapX = 480;
  int32_t autoMapY = 144;
  int32_t skillBoxOn = 0;
  int32_t skillBoxX = 354;
  int32_t skillBoxY = 148;
  int32_t skillBoxTop = 0;
  int32_t musicVolume = 50;
  int32_t musicOn = 1;
  int32_t ctrlIdentify = 1;
  int32_t chatLog = 0;
  int32_t keyboardScheme = 0;  // 0 = arrow keys, 1 = WASD
  int32_t reUseMessage = 1;
  int32_t minimumSnowFlakes = 0;
  // Never stored in the file: the server sets the first at world entry, the second is 1 after
  // every read.
  int32_t lockAlignmentRaising = 0;
  int32_t drawShadows = 1;
};

extern SettingsRecord gSettings;

// Puts every setting to its default, then applies the "GameGUI" section of "Morvane.ini". A file
// that is damaged (unreadable, too large, holding bytes no text holds or entries past the limits)
// yields what can be read of it, with trace lines saying what was dropped.
void ReadSettings();
// Writes every stored setting to "Morvane.ini" (through a temporary file, so that a failed write
// never leaves a cut-off settings file). A file the last read found damaged is first renamed to
// "Morvane.ini.bak"; when that fails the damaged file is left untouched and nothing is written.
void WriteSettings();
