/*
 * Creates a uniquely named folder, makes it current and undoes both on destruction. File helpers
 * build on the stored path rather than on the current folder, so they keep working if a test
 * changes folder.
 */
#include "support/temp_game_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

TempGameFolder::TempGameFolder() {
  std::error_code error;
  previous_ = std::filesystem::current_path(error).string();
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards. If it fails,
  // path_ stays empty and the destructor removes nothing.
  std::string pattern = (std::filesystem::temp_directory_path(error) / "morvane-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) {
    path_ = pattern;
    std::filesystem::current_path(path_, error);
  }
}

TempGameFolder::~TempGameFolder() {
  std::error_code error;
  // Steps out of the folder before removing it, so the process is not left in a deleted folder.
  if (!previous_.empty()) std::filesystem::current_path(previous_, error);
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

bool TempGameFolder::WriteFile(std::string_view relativePath, std::string_view bytes) const {
  const std::filesystem::path file = std::filesystem::path(path_) / relativePath;
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string TempGameFolder::ReadFile(std::string_view relativePath) const {
  std::ifstream in(std::filesystem::path(path_) / relativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempGameFolder::Exists(std::string_view relativePath) const {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path_) / relativePath, error);
}
