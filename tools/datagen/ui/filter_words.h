#pragma once
// The chat text filter's word list, the client's data file "Data/Data05" (logical name
// "FilterWords"): a comment line, then one lower-case word or phrase per line, each ended by a
// line feed.
#include <string>

namespace datagen {

// The whole file's text.
std::string BuildFilterWords();

}  // namespace datagen
