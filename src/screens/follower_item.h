#pragma once
// What the pet control window knows of one follower: the server's row for it, the mode it is in
// and the mode the player has chosen for it, its health and whether the player has selected it.
#include <array>
#include <cstddef>
#include <cstdint>

struct FollowerItem {
  static constexpr size_t kNameCharacters = 63;
  // Behaviour modes.
  static constexpr int32_t kHeel = 0;
  static constexpr int32_t kCommand = 1;
  static constexpr int32_t kProtect = 2;
  static constexpr int32_t kObliterate = 3;
  static constexpr int32_t kRelease = 4;

  int32_t slot = 0;
  int32_t objectId = 0;  // 0: the row is empty
  int32_t objectType = 0;
  std::array<char, kNameCharacters + 1> name{};
  int32_t currentMode = 0;
  int32_t chosenMode = 0;
  int32_t health = 0;
  int32_t maximumHealth = 0;
  int32_t selected = 0;
};
