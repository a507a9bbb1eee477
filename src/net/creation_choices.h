#pragma once
// What a new character may be, as the creation form offers it and the server checks it: sixteen
// figures (race and sex, each shown by an object type), four professions and the attribute points.
// The create-character command carries the figure and the profession as indexes into these tables,
// so client and server must read them from one place.
#include <array>
#include <cstddef>
#include <cstdint>

struct CreationFigure {
  const char* name;
  int32_t type;
};

constexpr int32_t kFigureCount = 16;
// In the form's order. The tab in "Tundrian\t(Male)" is deliberate: the form has always shown
// that name so, and it is kept.
inline constexpr std::array<CreationFigure, kFigureCount> kCreationFigures = {{
    {"Human (Male)", 1024},
    {"Human (Female)", 1025},
    {"Elf (Male)", 1036},
    {"Elf (Female)", 1037},
    {"Night Elf (Male)", 1028},
    {"Night Elf (Female)", 1029},
    {"Komdoan (Male)", 1030},
    {"Komdoan (Female)", 1031},
    {"Gnoll (Male)", 1034},
    {"Gnoll (Female)", 1035},
    {"Orc (Male)", 1032},
    {"Orc (Female)", 1033},
    {"Brimlock (Male)", 1026},
    {"Brimlock (Female)", 1027},
    {"Tundrian\t(Male)", 1038},
    {"Tundrian (Female)", 1039},
}};

// The object type that shows a figure index; 0 outside the table.
constexpr int32_t FigureType(int32_t figure) {
  return figure >= 0 && figure < kFigureCount ? kCreationFigures[static_cast<size_t>(figure)].type : 0;
}

constexpr int32_t kProfessionCount = 4;
inline constexpr std::array<const char*, kProfessionCount> kProfessionNames = {"Warrior", "Blacksmith", "Farmer",
                                                                               "Cook"};

// Four attributes (strength, intelligence, dexterity, constitution), each starting at the base;
// the player spreads the points over them, none above the ceiling.
constexpr int32_t kAttributeCount = 4;
constexpr int32_t kAttributeBase = 5;
constexpr int32_t kAttributeCeiling = 35;
constexpr int32_t kAttributePoints = 5;
