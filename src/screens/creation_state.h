#pragma once
// What the character creation form offers and what the player has chosen so far: the sixteen
// figures (race and sex) with the object type that shows each, the four professions, and the
// form's process-wide state while it is open.
#include <array>
#include <cstddef>
#include <cstdint>

struct CreationFigure {
  const char* name;
  int32_t type;
};

constexpr int32_t kFigureCount = 16;
extern const std::array<CreationFigure, kFigureCount> kCreationFigures;
constexpr int32_t kProfessionCount = 4;
extern const std::array<const char*, kProfessionCount> kProfessionNames;

constexpr int32_t kAttributeCount = 4;
constexpr int32_t kAttributeBase = 5;
constexpr int32_t kAttributeCeiling = 35;
constexpr int32_t kAttributePoints = 5;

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
