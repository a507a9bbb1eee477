/*
 * Prepares and clears away the surroundings that the world tests run in. One fixture gives each
 * test a temporary folder and writes keyed tables and skill files for it; the other moves into a
 * demo data set that is generated on first use and shared by the whole run. Both put a FileManager
 * behind gFileManager after the base set-up, and clear that global before destroying the manager.
 */
#include "world_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "files/components.h"
#include "files/data_file_path.h"
#include "files/file_stream.h"
#include "files/keyed_record.h"
#include "files/storage_module.h"
#include "support/keyed_table.h"
#include "world/game_components.h"

namespace {

// With the error argument a failed read gives an empty path instead of an exception.
std::filesystem::path ThisProgram() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

// Runs the build's morvane-data once into a folder that lives for the whole run.
std::string MakeDataSet() {
  // This expects the test program one folder below the build's root: the first parent_path drops
  // the file name, the second that folder.
  const std::filesystem::path builder = ThisProgram().parent_path().parent_path() / "tools/datagen/morvane-data";
  std::error_code error;
  if (!std::filesystem::exists(builder, error)) return std::string();
  std::string pattern = (std::filesystem::temp_directory_path(error) / "morvane-world-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern must be writable and afterwards holds the real
  // folder name.
  if (mkdtemp(pattern.data()) == nullptr) return std::string();
  const std::string command = "'" + builder.string() + "' --out '" + pattern + "' --server Test > /dev/null";
  if (std::system(command.c_str()) != 0) return std::string();
  // The folder goes when the test program ends.
  static const std::string kept = pattern;
  // atexit takes a plain function, so the lambda can't capture and reads the static instead. That
  // static is built before the handler is registered and so is still alive when the handler runs.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(kept, ignored);
  });
  return pattern;
}

}  // namespace

void WorldTest::SetUp() {
  HeadlessTest::SetUp();
  folder_ = std::make_unique<TempGameFolder>();
  files_ = std::make_unique<FileManager>();
  files_->Init();
  gFileManager = files_.get();
}

void WorldTest::TearDown() {
  gFileManager = nullptr;
  files_.reset();
  folder_.reset();
  HeadlessTest::TearDown();
}

bool WorldTest::WriteTable(const std::string& path, int count, const std::function<void(int, KeyedRecord&)>& fill) {
  // The folder writes the parent folders the stream cannot make.
  return folder_->WriteFile(path, "") && WriteKeyedTable(path, count, fill);
}

bool WorldTest::WriteSkillFile(const std::string& path, int count, const std::function<void(int, KeyedRecord&)>& fill) {
  StorageModule module;
  if (!module.OpenForWriting(path)) return false;
  bool ok = true;
  for (int n = 0; n < count && ok; ++n) {
    // The module's one record is reused, so without clearing, keys of the previous entry would
    // carry over. The first failed write ends the loop, but the file is still closed.
    module.Record().Clear();
    fill(n, module.Record());
    ok = module.WriteNext();
  }
  module.Close();
  return ok;
}

const std::string& DataSetTest::GameFolder() {
  // The builder runs at the first call only. A failure is remembered as well, so later tests fail
  // at once instead of trying again.
  static const std::string folder = MakeDataSet();
  return folder;
}

std::string DataSetTest::DataPath(const char* file) {
  // The path is relative and works only while SetUp has the data set as the current folder.
  return std::string("Data/") + kServer + "/" + file;
}

void DataSetTest::SetUp() {
  HeadlessTest::SetUp();
  ASSERT_FALSE(GameFolder().empty()) << "morvane-data could not write the demo data set (build it first)";
  std::error_code error;
  previousFolder_ = std::filesystem::current_path(error).string();
  std::filesystem::current_path(GameFolder(), error);
  ASSERT_FALSE(error);
  ASSERT_TRUE(SetDataSetFolder(kServer));
  files_ = std::make_unique<FileManager>();
  files_->Init();
  gFileManager = files_.get();
}

void DataSetTest::TearDown() {
  // Components go first, while the file manager is still in place.
  UninstallAllGameComponents();
  gFileManager = nullptr;
  files_.reset();
  SetDataSetFolder("");
  std::error_code error;
  // TearDown also runs when an assertion in SetUp failed, possibly before the previous folder was
  // noted; then there is nothing to return to.
  if (!previousFolder_.empty()) std::filesystem::current_path(previousFolder_, error);
  HeadlessTest::TearDown();
}

void InstallAllGameComponents() {
  // This relies on the components being numbered without gaps from 0, with kNameCache last; one
  // added after it would be missed here and in the removal.
  for (int c = 0; c <= static_cast<int>(GameComponent::kNameCache); ++c) {
    InstallGameComponent(static_cast<GameComponent>(c));
  }
}

void UninstallAllGameComponents() {
  // Runs backwards, so what was installed last is removed first.
  for (int c = static_cast<int>(GameComponent::kNameCache); c >= 0; --c) {
    UninstallGameComponent(static_cast<GameComponent>(c));
  }
}
