#pragma once
// What the server reports of the player's own character for the statistics windows: health,
// weight, level and experience, attributes, armour, worn objects, alignment and guild.
#include <array>
#include <cstdint>

struct PlayerRecord {
  static constexpr int kWornSlots = 6;
  static constexpr int kGuildNameSize = 64;
  static constexpr int32_t kMaxLevel = 100;

  int32_t health = 0;
  int32_t secondHealth = 0;  // kept with the health; not shown
  int32_t weight = 0;
  int32_t level = 0;
  int32_t experience = 0;
  int32_t experiencePool = 0;
  // The pool holds enough for the next level.
  bool levelUp = false;
  // strength, its bonus, intelligence, its bonus, dexterity, its bonus, constitution, its bonus,
  // stamina, attribute points: in the order the server sends them.
  std::array<uint8_t, 10> attributes{};
  int32_t armour = 0;
  std::array<int32_t, kWornSlots> worn{};
  int32_t secondHand = 0;
  int32_t alignment = 0;
  std::array<char, kGuildNameSize> guildName{};
  // The levels of the counted skills, summed as the server reports them.
  int32_t skillLevels = 0;
  int32_t kills = 0;
  int32_t deaths = 0;
  // The automap's marker (world tile and map); -1 until the server sets one.
  int32_t markerX = -1;
  int32_t markerY = -1;
  int32_t markerMap = -1;
  bool markerSet = false;
};
