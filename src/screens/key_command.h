#pragma once
// The command codes the window procedure makes of key presses for the in-game screen, and the two
// keyboard schemes that map keys to them.
#include <cstdint>

enum KeyCommand : int32_t {
  kKeyCommandNone = 0,
  kKeyCommandNorth = 1,
  kKeyCommandSouth = 2,
  kKeyCommandWest = 3,
  kKeyCommandEast = 4,
  kKeyCommandNorthWest = 5,
  kKeyCommandNorthEast = 6,
  kKeyCommandSouthWest = 7,
  kKeyCommandSouthEast = 8,
  kKeyCommandUseLast = 9,
  kKeyCommandAttackMode = 10,
  kKeyCommandL = 11,
  kKeyCommandChat = 12,
  kKeyCommandBoard = 16,
  kKeyCommandDock = 18,
  kKeyCommandHelp = 20,
  kKeyCommandTargetProtection = 21,
  kKeyCommandTextFilter = 22,
  kKeyCommandCombatText = 23,
  kKeyCommandOptions = 24,
  kKeyCommandOpenBody = 25,
  kKeyCommandSkillBox = 26,
  kKeyCommandH = 27,
  kKeyCommandGuild = 28,
  kKeyCommandI = 29,
  kKeyCommandZ = 30,
  kKeyCommandPets = 31,
  kKeyCommandStore = 32,
  kKeyCommandPage = 33,
  // The automap has no key in the classic tables; M is free in both schemes.
  kKeyCommandAutoMap = 34,
};

// The keyboard schemes of the "KeyboardScheme" setting.
constexpr int32_t kKeyboardSchemeArrows = 0;
constexpr int32_t kKeyboardSchemeWasd = 1;

// The command of a virtual key in a scheme (any scheme but WASD is the arrow scheme); 0 for none.
int32_t KeyCommandFor(int32_t scheme, uint32_t virtualKey);
