#include "server/character_rules.h"

#include <numeric>

namespace server {

int FigureType(int figure) {
  static constexpr std::array<int, kFigureCount> kFigureTypes = {1024, 1025, 1036, 1037, 1028, 1029, 1030, 1031,
                                                                 1034, 1035, 1032, 1033, 1026, 1027, 1038, 1039};
  return figure >= 0 && figure < kFigureCount ? kFigureTypes[static_cast<size_t>(figure)] : 0;
}

bool IsCharacterName(std::string_view name) {
  if (name.size() < kMinNameLength || name.size() > kMaxNameLength) return false;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!letter(name.front()) || name.back() == ' ') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == ' ' && name[i - 1] == ' ') return false;
    if (!letter(c) && !digit(c) && c != ' ') return false;
  }
  return true;
}

bool AreStartingAttributes(const std::array<int, 4>& attributes) {
  for (int value : attributes)
    if (value < kBaseAttribute || value > kMaxStartingAttribute) return false;
  return std::accumulate(attributes.begin(), attributes.end(), 0) <= 4 * kBaseAttribute + kAttributePoints;
}

}  // namespace server
