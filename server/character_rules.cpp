/*
 * Checks what a client proposes for a new character, its name and its attribute spread, without
 * keeping any state.
 */
#include "server/character_rules.h"

#include <numeric>

namespace server {

bool IsCharacterName(std::string_view name) {
  if (name.size() < kMinNameLength || name.size() > kMaxNameLength) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!letter(name.front()) || name.back() == ' ') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // Looking back one character is in range, since a leading space was refused above.
    if (c == ' ' && name[i - 1] == ' ') return false;
    if (!letter(c) && !digit(c) && c != ' ') return false;
  }
  return true;
}

bool AreStartingAttributes(const std::array<int, 4>& attributes) {
  for (int value : attributes)
    if (value < kAttributeBase || value > kAttributeCeiling) return false;
  // The limit is 25: 10, 5, 5, 5 passes and 10, 6, 5, 5 fails.
  return std::accumulate(attributes.begin(), attributes.end(), 0) <=
         kAttributeCount * kAttributeBase + kAttributePoints;
}

}  // namespace server
