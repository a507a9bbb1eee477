// The client started on damaged game folders, as a failing disc, a backup tool or a careless edit
// leave them: every data file cut to half, emptied, filled with random bytes, missing, replaced by
// a folder or by a named pipe, and damaged settings files. Start-up must end in bounded time and
// memory, say which file is wrong, and keep every setting the player had that could be read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "datagen/data_set.h"
#include "files/settings.h"
#include "support/client_harness.h"

using namespace datagen;

namespace {

enum class Damage { kHalf, kEmpty, kRandom, kMissing, kFolder, kPipe };

const char* DamageName(Damage damage) {
  switch (damage) {
    case Damage::kHalf:
      return "cut to half";
    case Damage::kEmpty:
      return "emptied";
    case Damage::kRandom:
      return "random bytes";
    case Damage::kMissing:
      return "missing";
    case Damage::kFolder:
      return "a folder";
    case Damage::kPipe:
      return "a named pipe";
  }
  return "";
}

struct DataFileCase {
  const char* path;    // under the game folder
  bool openedAtStart;  // start-up reads it, so damage to it must be named in the trace
  bool essential;      // start-up cannot show anything usable without it: a message box too
};

constexpr DataFileCase kDataFiles[] = {
    {"Data/Data00", true, false},                                        // tiny font
    {"Data/Data01", true, true},                                         // game palette
    {"Data/Data02", false, false},         {"Data/Data03", true, true},  // shapes
    {"Data/Data04", false, false},         {"Data/Morvane/File01", false, false}, {"Data/Morvane/File02", false, false},
    {"Data/Morvane/File03", false, false}, {"Data/Morvane/File04", false, false}, {"Data/Morvane/File05", false, false},
    {"Data/Morvane/File06", false, false}, {"Data/Morvane/File07", false, false}, {"Data/Morvane/File08", false, false},
};

// Whether the damage leaves bytes the loader can still take as they are (random bytes of a
// fixed-size file are a valid palette or font).
bool StillUsable(const DataFileCase& file, Damage damage) {
  const std::string path = file.path;
  return damage == Damage::kRandom && (path == "Data/Data00" || path == "Data/Data01");
}

class DamagedFolderTest : public ::testing::Test {
protected:
  // One data set for every case, copied into each case's folder.
  static void SetUpTestSuite() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvane-damaged-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    gTemplate = pattern;
    ASSERT_TRUE(WriteDataSet(gTemplate, kDefaultServerName));
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    std::filesystem::remove_all(gTemplate, ignored);
  }

  static void CopyDataSet(const std::string& folder) {
    std::filesystem::copy(gTemplate + "/Data", folder + "/Data", std::filesystem::copy_options::recursive);
  }

  static void DamageFile(const std::string& path, Damage damage) {
    const auto size = std::filesystem::file_size(path);
    switch (damage) {
      case Damage::kHalf:
        std::filesystem::resize_file(path, size / 2);
        break;
      case Damage::kEmpty:
        std::filesystem::resize_file(path, 0);
        break;
      case Damage::kRandom: {
        std::mt19937 random(static_cast<uint32_t>(size));
        std::string bytes(size, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        std::filesystem::remove(path);
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        break;
      }
      case Damage::kMissing:
        std::filesystem::remove(path);
        break;
      case Damage::kFolder:
        std::filesystem::remove(path);
        std::filesystem::create_directories(path + "/inside");
        break;
      case Damage::kPipe:
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    }
  }

  static bool Traced(const ClientHarness& harness, const std::string& text) {
    for (const std::string& line : harness.Traces()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Start-up, a few frames and shut-down; false when it took longer than a start-up may.
  static bool StartAndStop(ClientHarness& harness) {
    const auto start = std::chrono::steady_clock::now();
    harness.Start();
    harness.Frames(2);
    harness.Stop();
    return std::chrono::steady_clock::now() - start < std::chrono::seconds(10);
  }

  static inline std::string gTemplate;
};

long PeakMemoryMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

TEST_F(DamagedFolderTest, EveryDataFileDamagedEveryWayStartsAndSaysWhichFile) {
  for (const DataFileCase& file : kDataFiles) {
    for (Damage damage :
         {Damage::kHalf, Damage::kEmpty, Damage::kRandom, Damage::kMissing, Damage::kFolder, Damage::kPipe}) {
      SCOPED_TRACE(std::string(file.path) + " " + DamageName(damage));
      ClientHarness harness;
      CopyDataSet(harness.Folder().Path());
      harness.WriteSettingsFile({{"FullScreen", "0"}, {"MusicOn", "0"}});
      DamageFile(harness.Folder().Path() + "/" + file.path, damage);
      EXPECT_TRUE(StartAndStop(harness));
      if (!file.openedAtStart || StillUsable(file, damage)) continue;
      EXPECT_TRUE(Traced(harness, file.path));
      bool boxNamesFile = false;
      for (const auto& box : harness.Platform().messageBoxes) {
        boxNamesFile = boxNamesFile || (box.text.find(file.path) != std::string::npos &&
                                        box.text.find("morvane-data --out") != std::string::npos);
      }
      // A half shapes file still holds its table and the shapes before the cut.
      const bool unusable = file.essential && !(damage == Damage::kHalf && std::string(file.path) == "Data/Data03");
      EXPECT_EQ(boxNamesFile, unusable);
    }
  }
  EXPECT_LT(PeakMemoryMegabytes(), 1024);
}

struct SettingsCase {
  const char* what;
  std::string text;
};

TEST_F(DamagedFolderTest, DamagedSettingsKeepEveryValueThatCouldBeRead) {
  const std::string section = "[GameGUI]\r\nBackPackX = \"111\"\r\nSkillBoxY = \"222\"\r\nFullScreen = \"0\"\r\n";
  std::string hugeLine = section + "// ";
  hugeLine.append(size_t{3} << 20, 'x');  // far past the size a settings file is read to
  std::string oneLine = "[GameGUI] BackPackX \"111\" SkillBoxY \"222\" FullScreen \"0\"";
  while (oneLine.size() < (size_t{1} << 20)) oneLine += " Key \"value\"";
  const SettingsCase cases[] = {
      {"a zero byte", std::string("// saved\0 by hand\r\n", 19) + section},
      {"one huge line", oneLine},
      {"larger than the limit", hugeLine},
      {"binary bytes", section + std::string("\x01\x02\x03\xff\xfe\x00\x7f", 7)},
      {"values past every limit", section + "MusicVolume = \"99999999999999999\"\r\n" + std::string(90, 'K') +
                                      " = \"1\"\r\nAutoMapX = \"" + std::string(300, '9') + "\"\r\n"},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    ClientHarness harness;
    CopyDataSet(harness.Folder().Path());
    ASSERT_TRUE(harness.Folder().WriteFile(kSettingsFileName, c.text));
    EXPECT_TRUE(StartAndStop(harness));
    EXPECT_TRUE(Traced(harness, kSettingsFileName));
    // What the player had is kept whole beside, and the new file holds every value that was read.
    EXPECT_TRUE(harness.Folder().ReadFile(kSettingsBackupName) == c.text);
    const std::string written = harness.Folder().ReadFile(kSettingsFileName);
    for (const char* line :
         {"BackPackX             = \"111\"", "SkillBoxY             = \"222\"", "FullScreen            = \"0\""}) {
      EXPECT_NE(written.find(line), std::string::npos) << line;
    }
  }
}

}  // namespace
