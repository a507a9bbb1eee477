#pragma once
// The rules a new character must keep: its name, its figure and profession, and how up to five
// attribute points may be spread over the four attributes (each starts at 5).
#include <array>
#include <string_view>

#include "net/creation_choices.h"

namespace server {

// The figures, professions and attribute points are the shared ones (net/creation_choices.h); the
// ceiling of one attribute is the creation form's own bound, which the points cap lower in practice.
constexpr size_t kMinNameLength = 2;
constexpr size_t kMaxNameLength = 16;

// Letters, digits and single spaces between words, starting with a letter, 2 to 16 characters.
bool IsCharacterName(std::string_view name);

// Each attribute from 5 to 35 and no more than the five points spent (20 + 5 in all at most).
// Points left unspent are the player's loss, not a broken client: the creation form lets a
// character go with points left.
bool AreStartingAttributes(const std::array<int, 4>& attributes);

}  // namespace server
