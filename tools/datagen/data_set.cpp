/*
 * Creates the folders of a game installation and fills them with the generated files, stopping at
 * the first step that fails. Files written before a failure stay on disk, so a false result can
 * leave a partial data set. The server name is checked before anything is created, because it
 * becomes part of a path.
 */
#include "datagen/data_set.h"

#include <filesystem>
#include <system_error>

#include "datagen/music/file.h"
#include "datagen/output_file.h"
#include "datagen/paint/palette_design.h"
#include "datagen/ui/filter_words.h"
#include "datagen/ui/shape_catalog.h"
#include "datagen/ui/tiny_font_design.h"
#include "datagen/world/data_set.h"
#include "shell/system_services.h"

namespace datagen {

namespace {

bool MakeFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // A folder that already exists is no error, so repeated runs work; the second test catches a
  // path that is not a folder.
  if (error || !std::filesystem::is_directory(path, error)) {
    Trace("morvane-data: cannot create the folder %s", path.c_str());
    return false;
  }
  return true;
}

bool WritePalette(const std::string& path, const palette::Palette& p) {
  return WriteBinaryFile(path, std::vector<uint8_t>(p.begin(), p.end()));
}

bool WriteFilterWords(const std::string& path) {
  const std::string text = BuildFilterWords();
  return WriteBinaryFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

bool IsServerFolderName(std::string_view name) {
  // Refusing a leading dot also rules out "." and "..", which would name a folder other than a new
  // one under Data.
  if (name.empty() || name.size() > 32 || name.front() == '.') return false;
  for (char ch : name) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                       ch == '_' || ch == '.';
    if (!plain) return false;
  }
  return true;
}

bool WriteClientFiles(const std::string& dataFolder) {
  if (!MakeFolder(dataFolder)) return false;
  std::vector<uint8_t> shapes;
  // The shapes are built before the first write, so a failure here leaves the client files
  // untouched.
  if (!BuildShapesFile(shapes)) return false;
  return WriteBinaryFile(dataFolder + "/Data00", BuildTinyFont()) &&
         WritePalette(dataFolder + "/Data01", palette::GamePalette()) &&
         WritePalette(dataFolder + "/Data02", palette::TitlePalette()) &&
         WriteBinaryFile(dataFolder + "/Data03", shapes) && WriteFilterWords(dataFolder + "/Data05");
}

bool WriteDataSet(const std::string& gameFolder, const std::string& serverName) {
  if (!IsServerFolderName(serverName)) {
    Trace("morvane-data: the server name must be a plain folder name");
    return false;
  }
  const std::string dataFolder = gameFolder + "/Data";
  const std::string dataSetFolder = dataFolder + "/" + serverName;
  if (!MakeFolder(dataFolder) || !MakeFolder(dataSetFolder)) return false;
  // WriteClientFiles makes the data folder again because it can also be called alone; here that
  // finds it present and passes.
  return WriteClientFiles(dataFolder) && WriteMusicFile(dataFolder + "/Data04") && WriteWorldDataSet(dataSetFolder);
}

}  // namespace datagen
