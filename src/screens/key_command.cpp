/*
 * Turns a virtual key into a game command by table lookup. KeyCommandFor searches the table of the
 * chosen scheme first and falls back to the bindings both schemes share, so a key in neither gives
 * kKeyCommandNone.
 */
#include "screens/key_command.h"

#include <array>
#include <cstddef>

#include "platform/virtual_keys.h"

namespace {

struct KeyBinding {
  uint32_t virtualKey;
  int32_t command;
};

// Takes capitals 'A' to 'Z' only, as the letter's distance from 'A' is added to VK_A: 'C' gives
// VK_A + 2.
constexpr uint32_t Letter(char c) {
  return VK_A + static_cast<uint32_t>(c - 'A');
}
// Counts from 1, so FunctionKey(5) is VK_F1 + 4.
constexpr uint32_t FunctionKey(int n) {
  return VK_F1 + static_cast<uint32_t>(n - 1);
}

// Keys both schemes share.
constexpr auto kCommonBindings = std::to_array<KeyBinding>({
    {Letter('L'), kKeyCommandL},
    {Letter('T'), kKeyCommandChat},
    {Letter('B'), kKeyCommandBoard},
    {FunctionKey(1), kKeyCommandHelp},
    {FunctionKey(4), kKeyCommandTargetProtection},
    {FunctionKey(5), kKeyCommandTextFilter},
    {FunctionKey(2), kKeyCommandCombatText},
    {VK_ESCAPE, kKeyCommandOptions},
    {VK_SPACE, kKeyCommandOpenBody},
    {Letter('H'), kKeyCommandH},
    {Letter('G'), kKeyCommandGuild},
    {Letter('I'), kKeyCommandI},
    {Letter('Z'), kKeyCommandZ},
    {Letter('C'), kKeyCommandPets},
    {Letter('E'), kKeyCommandStore},
    {Letter('P'), kKeyCommandPage},
    {Letter('M'), kKeyCommandAutoMap},
});

constexpr auto kArrowBindings = std::to_array<KeyBinding>({
    {VK_UP, kKeyCommandNorth},
    {VK_DOWN, kKeyCommandSouth},
    {VK_LEFT, kKeyCommandWest},
    {VK_RIGHT, kKeyCommandEast},
    {Letter('U'), kKeyCommandUseLast},
    {Letter('A'), kKeyCommandAttackMode},
    {Letter('D'), kKeyCommandDock},
    {Letter('S'), kKeyCommandSkillBox},
});

constexpr auto kWasdBindings = std::to_array<KeyBinding>({
    {Letter('W'), kKeyCommandNorth},
    {Letter('S'), kKeyCommandSouth},
    {Letter('A'), kKeyCommandWest},
    {Letter('D'), kKeyCommandEast},
    {Letter('R'), kKeyCommandUseLast},
    {Letter('Q'), kKeyCommandAttackMode},
    {Letter('V'), kKeyCommandDock},
    {Letter('F'), kKeyCommandSkillBox},
});

// A template because the tables differ in length. The first match wins, so a key listed twice in
// one table would only ever give its first command.
template <std::size_t N>
int32_t Find(const std::array<KeyBinding, N>& table, uint32_t virtualKey) {
  for (const KeyBinding& binding : table) {
    if (binding.virtualKey == virtualKey) return binding.command;
  }
  return kKeyCommandNone;
}

}  // namespace

int32_t KeyCommandFor(int32_t scheme, uint32_t virtualKey) {
  // The same key can mean different things: S opens the skill box in the arrow scheme and moves
  // south in WASD.
  const int32_t own =
      scheme == kKeyboardSchemeWasd ? Find(kWasdBindings, virtualKey) : Find(kArrowBindings, virtualKey);
  // A scheme's own binding hides a shared one for the same key, so a letter added to a scheme
  // table must not be one whose shared command is still wanted there.
  return own != kKeyCommandNone ? own : Find(kCommonBindings, virtualKey);
}
