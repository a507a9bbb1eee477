#pragma once
// Amounts as the windows show them: groups of three digits separated by commas.
#include <cstdint>
#include <string>

// 1000 is "1,000", 999 is "999"; a negative value keeps its sign in front of the grouped digits.
std::string FormatThousands(int64_t value);
