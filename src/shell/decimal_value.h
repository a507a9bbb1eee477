#pragma once
// The usual string-to-integer rule of the command line, the settings file and numeric fields.
#include <cstdint>
#include <string_view>

// Leading white space, an optional sign, then digits up to the first other character; 0 when there
// are none. Values beyond the int32 range stop at its ends instead of wrapping.
int32_t DecimalValue(std::string_view text);
