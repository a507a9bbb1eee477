#pragma once
// Replacing a whole file safely: the new bytes go to a file beside it (its path + ".new"), forced
// to the disc, and are then renamed over it. A failure half way (a full disc, a crash) therefore
// leaves the previous file whole instead of a cut-off one. The settings writer and morvane-data
// both write this way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The name the new bytes are written to before the rename.
std::string BesideFileName(std::string_view path);

// False on any failure; then the file at path is as it was and nothing is left beside it.
bool WriteWholeFile(std::string_view path, const void* data, size_t size);
inline bool WriteWholeFile(std::string_view path, const std::vector<uint8_t>& bytes) {
  return WriteWholeFile(path, bytes.data(), bytes.size());
}
