// The whole data set: written twice it is byte for byte the same, and the server name is only
// ever a plain folder name.
#include "datagen/data_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../support/temp_game_folder.h"
#include "files/md5_checksum.h"

using namespace datagen;

namespace {

// Relative path -> digest of every file under folder.
std::map<std::string, std::string> Digests(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Keys are relative to the root, so trees under different roots can be compared: a/Data/Data00
    // and b/Data/Data00 both become Data/Data00.
    out[std::filesystem::relative(entry.path(), folder).string()] = DigestFile(entry.path().string());
  }
  return out;
}

TEST(DataSetTest, TwoRunsWriteIdenticalFiles) {
  TempGameFolder first;
  ASSERT_TRUE(WriteDataSet(first.Path() + "/a", kDefaultServerName));
  ASSERT_TRUE(WriteDataSet(first.Path() + "/b", kDefaultServerName));
  const auto a = Digests(first.Path() + "/a");
  const auto b = Digests(first.Path() + "/b");
  // Two empty maps would also compare equal, so the presence of these files is checked before the
  // comparison.
  for (const char* file :
       {"Data/Data00", "Data/Data01", "Data/Data02", "Data/Data03", "Data/Data04", "Data/Morvane/File01",
        "Data/Morvane/File02", "Data/Morvane/File05", "Data/Morvane/File08"}) {
    EXPECT_EQ(a.count(file), 1u) << file;
  }
  // Compares paths as well as digests, so a file that only one run wrote fails here too.
  EXPECT_EQ(a, b);
  EXPECT_TRUE(std::filesystem::is_directory(first.Path() + "/a/Data/Morvane"));
  EXPECT_FALSE(std::filesystem::exists(first.Path() + "/a/Data/Morvane/File12"));
}

TEST(DataSetTest, ServerNameMustBeAPlainFolderName) {
  struct Case {
    const char* name;
    bool plain;
  };
  // The last two rows bracket the length limit: ten digits plus the letters a to v make 32
  // characters and pass, while adding w makes 33 and fails. Dots, hyphens and underscores are
  // accepted inside a name, but a leading dot is not.
  const Case cases[] = {{"Morvane", true},
                        {"Test-Server_2.eu", true},
                        {"", false},
                        {"..", false},
                        {"../escape", false},
                        {"a/b", false},
                        {".hidden", false},
                        {"two words", false},
                        {"back\\slash", false},
                        {"0123456789abcdefghijklmnopqrstuv", true},
                        {"0123456789abcdefghijklmnopqrstuvw", false}};
  for (const Case& c : cases) EXPECT_EQ(IsServerFolderName(c.name), c.plain) << c.name;

  TempGameFolder folder;
  // A refused name must leave no trace: even the game folder is absent afterwards, so the name has
  // to be checked before the first folder is created.
  EXPECT_FALSE(WriteDataSet(folder.Path() + "/game", "../outside"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/game"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/outside"));
}

}  // namespace
