#pragma once
// What the player has chosen so far on the character creation form, its process-wide state while
// it is open (what it offers is net/creation_choices.h, shared with the server).
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/creation_choices.h"

struct CreationState {
  static constexpr int32_t kNameLength = 31;
  std::array<char, kNameLength + 1> name{};
  int32_t figure = -1;
  int32_t profession = -1;
  int32_t highlightedType = -1;
  int32_t figureUnderPointer = -1;
  std::array<int32_t, kAttributeCount> bonus{};
  int32_t pointsLeft = kAttributePoints;

  // No figure, no profession, no bonus, five points, no name.
  void Reset() { *this = CreationState{}; }
  int32_t Attribute(int32_t index) const { return kAttributeBase + bonus[static_cast<size_t>(index)]; }
};

extern CreationState gCreationState;
