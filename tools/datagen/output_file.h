#pragma once
// Every file of the data set is written through here: beside its place first and then renamed
// into it, so a full disc never leaves a cut-off data file behind.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// Writes bytes to path, replacing the file; false with a trace line on failure.
bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace datagen
