#include "files/data_file_path.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "platform/platform.h"
#include "shell/system_services.h"

namespace {

// The data set's files, numbered from 1 in this order ("File01" ...).
constexpr std::array<std::string_view, 8> kDataSetFiles = {"Types",  "Tiles",   "Map1",  "Map2",
                                                           "Chunks", "CChunks", "Anims", "Skills"};
// The client's own files, numbered from 0 in this order ("Data/Data00" ...).
constexpr std::array<std::string_view, 6> kClientFiles = {"TinyFont", "Palette", "TitlePal",
                                                          "Shapes",   "Music",   "FilterWords"};

// The folder of the data set in use. It starts as the empty name (the files then sit in "Data//");
// a refused server name leaves it unset so no data-set path can be formed at all.
std::optional<std::string> gDataSetFolder{std::string()};

std::string NumberedName(const char* prefix, int n) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%s%02i", prefix, n);
  return std::string(text.data());
}

void ShowMissingFile(std::string_view logicalName) {
  std::array<char, 128> text{};
  // The name is shown as data, cut to the box's buffer.
  std::snprintf(text.data(), text.size(), "Unable to locate file '%.*s'", static_cast<int>(logicalName.size()),
                logicalName.data());
  if (gPlatform) gPlatform->SystemMessageBox("FILE ERROR!", text.data());
}

}  // namespace

void ReportUnusableDataFile(std::string_view path) {
  const auto length = static_cast<int>(std::min<size_t>(path.size(), 96));
  Trace("Data file \"%.*s\" is missing or damaged", length, path.data());
  std::array<char, 256> text{};
  std::snprintf(text.data(), text.size(),
                "The data file '%.*s' is missing or damaged.\n\n"
                "'morvane-data --out <game folder>' writes a fresh data set.",
                length, path.data());
  if (gPlatform) gPlatform->SystemMessageBox("FILE ERROR!", text.data());
}

std::string NumberedFileName(int n) {
  return NumberedName("File", n);
}

std::string DataSetPath(std::string_view fileName) {
  if (!gDataSetFolder) return std::string();
  std::string path = "Data/";
  path += *gDataSetFolder;
  path += '/';
  path += fileName;
  return path;
}

std::string DataFilePath(std::string_view logicalName) {
  for (size_t i = 0; i < kDataSetFiles.size(); ++i) {
    if (kDataSetFiles[i] == logicalName) return DataSetPath(NumberedFileName(static_cast<int>(i) + 1));
  }
  for (size_t i = 0; i < kClientFiles.size(); ++i) {
    if (kClientFiles[i] == logicalName) return NumberedName("Data/Data", static_cast<int>(i));
  }
  ShowMissingFile(logicalName);
  return std::string();
}

bool IsPlainFolderName(std::string_view name) {
  if (name.size() > kMaxDataSetFolderName) return false;
  if (name == "." || name == "..") return false;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

bool SetDataSetFolder(std::string_view name) {
  if (!IsPlainFolderName(name)) {
    gDataSetFolder.reset();
    Trace("Data set folder refused: the server name is not a plain folder name (%zu bytes)", name.size());
    return false;
  }
  gDataSetFolder = std::string(name);
  return true;
}

std::string_view DataSetFolder() {
  return gDataSetFolder ? std::string_view(*gDataSetFolder) : std::string_view();
}

bool DataSetFolderIsSet() {
  return gDataSetFolder.has_value();
}

std::string DataSetFolderPath() {
  if (!gDataSetFolder) return std::string();
  return "Data/" + *gDataSetFolder;
}
