#pragma once
// The character the creation form hands to the launch screen: what the create command carries.
#include <array>
#include <cstdint>

struct NewCharacter {
  static constexpr int32_t kNameLength = 31;
  std::array<char, kNameLength + 1> name{};
  int32_t profession = 0;
  int32_t figure = 0;
  // Strength, Intelligence, Dexterity, Constitution.
  std::array<int32_t, 4> attributes{};
};

// Written by "CONNECT" of the creation form, read when the create command is sent.
extern NewCharacter gNewCharacter;
