#include "files/whole_file.h"

#include <unistd.h>

#include <cstdio>

std::string BesideFileName(std::string_view path) {
  std::string name(path);
  name += ".new";
  return name;
}

namespace {

// Writes the bytes to a new file at path and forces them to the disc; false on any failure, and
// then nothing is left at path.
bool WriteNewFile(const std::string& path, const void* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  ok = std::fflush(file) == 0 && ok;
  ok = ::fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

bool WriteWholeFile(std::string_view path, const void* data, size_t size) {
  if (path.empty() || (size > 0 && data == nullptr)) return false;
  const std::string beside = BesideFileName(path);
  if (!WriteNewFile(beside, data, size)) return false;
  const std::string target(path);
  if (std::rename(beside.c_str(), target.c_str()) == 0) return true;
  std::remove(beside.c_str());
  return false;
}
