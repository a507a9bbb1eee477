#pragma once
// The rules a new character must keep: its name, its figure and profession, and how five
// attribute points may be spread over the four attributes (each starts at 5).
#include <array>
#include <string_view>

namespace server {

constexpr int kFigureCount = 16;
constexpr int kProfessionCount = 4;
constexpr int kBaseAttribute = 5;
constexpr int kAttributePoints = 5;
constexpr size_t kMinNameLength = 2;
constexpr size_t kMaxNameLength = 16;

// The object type shown for each figure of character creation (race and sex), by figure index;
// 0 for an index outside the table.
int FigureType(int figure);

// Letters, digits and single spaces between words, starting with a letter, 2 to 16 characters.
bool IsCharacterName(std::string_view name);

// Each attribute 5 or more and the points spent exactly (20 + 5 in all).
bool AreStartingAttributes(const std::array<int, 4>& attributes);

}  // namespace server
