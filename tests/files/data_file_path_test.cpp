/*
 * Checks how logical data names turn into paths below Data, and which server folder names may be
 * part of such a path. SetDataSetFolder stores the name that the path functions use on later
 * calls, so a test sets it first and the fixture resets it afterwards. A refused name leaves no
 * folder set, and paths that need one then come back empty, while paths directly below Data do not
 * depend on it.
 */
#include "files/data_file_path.h"

#include <algorithm>
#include <string>

#include "files/file_stream.h"
#include "files_fixture.h"

namespace {

class DataFilePathTest : public FilesTest {
protected:
  void TearDown() override {
    // The folder name is kept outside the fixture and would carry over into the next test.
    SetDataSetFolder("");
    FilesTest::TearDown();
  }
};

TEST_F(DataFilePathTest, LogicalNames) {
  ASSERT_TRUE(SetDataSetFolder("Aurora"));
  // The first eight names lie in the server's own folder; from TinyFont on, the files lie directly
  // in Data and have no server name in their path.
  const std::pair<const char*, const char*> cases[] = {
      {"Types", "Data/Aurora/File01"}, {"Tiles", "Data/Aurora/File02"},  {"Map1", "Data/Aurora/File03"},
      {"Map2", "Data/Aurora/File04"},  {"Chunks", "Data/Aurora/File05"}, {"CChunks", "Data/Aurora/File06"},
      {"Anims", "Data/Aurora/File07"}, {"Skills", "Data/Aurora/File08"}, {"TinyFont", "Data/Data00"},
      {"Palette", "Data/Data01"},      {"TitlePal", "Data/Data02"},      {"Shapes", "Data/Data03"},
      {"Music", "Data/Data04"},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(DataFilePath(name), path) << name;
  EXPECT_TRUE(platform_.messageBoxes.empty());
}

TEST_F(DataFilePathTest, UnknownNamesShowTheFileErrorBoxAndGiveAnEmptyPath) {
  // Names must match exactly: a small first letter, a trailing space and the name of the file
  // itself all count as unknown. The boxes are cleared on each pass so that the count of 1 belongs
  // to this name alone.
  for (const char* name : {"types", "Music ", "", "File01"}) {
    platform_.messageBoxes.clear();
    EXPECT_EQ(DataFilePath(name), "") << name;
    ASSERT_EQ(platform_.messageBoxes.size(), 1u) << name;
    EXPECT_EQ(platform_.messageBoxes[0].title, "FILE ERROR!");
    EXPECT_EQ(platform_.messageBoxes[0].text, std::string("Unable to locate file '") + name + "'");
  }
  // A name full of format directives is shown as it stands.
  platform_.messageBoxes.clear();
  DataFilePath("%s%n%x");
  ASSERT_EQ(platform_.messageBoxes.size(), 1u);
  EXPECT_EQ(platform_.messageBoxes[0].text, "Unable to locate file '%s%n%x'");
}

TEST_F(DataFilePathTest, EmptyServerNameGivesTheDoubleSeparator) {
  // An empty name is accepted and counts as set, unlike a refused one, after which the paths are
  // empty.
  ASSERT_TRUE(SetDataSetFolder(""));
  EXPECT_EQ(DataFilePath("Skills"), "Data//File08");
  EXPECT_EQ(DataSetPath("File12"), "Data//File12");
  // The platform takes the doubled separator as one.
  std::filesystem::create_directory("Data");
  WriteText("Data/File08", "skills");
  FileStream stream;
  EXPECT_TRUE(stream.Open(DataFilePath("Skills"), kFileModeRead));
}

TEST_F(DataFilePathTest, NumberedFileNames) {
  // Two digits are the least width, not a limit: 7 is padded to 07, but 123 keeps its three
  // digits.
  const std::pair<int, const char*> cases[] = {{0, "File00"}, {7, "File07"}, {12, "File12"}, {123, "File123"}};
  for (const auto& [n, name] : cases) EXPECT_EQ(NumberedFileName(n), name);
}

TEST_F(DataFilePathTest, PlainFolderNames) {
  // The longest accepted name has 63 bytes. Dots are refused just when they are the whole name, so
  // "..x" passes and ".." does not. Bytes above 7F pass, but control characters and 7F do not. The
  // explicit length 5 keeps the zero byte inside the string; without it the name would end as a
  // plain "nul".
  const std::pair<std::string, bool> cases[] = {
      {"Aurora", true},
      {"", true},
      {"My Server 2", true},
      {std::string(63, 'n'), true},
      {"..x", true},
      {"\xC3\xA9t\xC3\xA9", true},
      {std::string(64, 'n'), false},
      {"../x", false},
      {"a/b", false},
      {"..", false},
      {".", false},
      {"a\\b", false},
      {"/etc", false},
      {"tab\there", false},
      {"line\n", false},
      {std::string("nul\0x", 5), false},
      {"del\x7F", false},
  };
  for (const auto& [name, plain] : cases) EXPECT_EQ(IsPlainFolderName(name), plain) << name;
}

TEST_F(DataFilePathTest, HostileServerNamesNeverReachTheFileSystem) {
  std::filesystem::create_directories("Data/Good");
  const std::string hostile[] = {"../x", "a/b", "..", std::string(300, 'z'), "../../tmp", "\\..\\x"};
  for (const std::string& name : hostile) {
    SCOPED_TRACE(name);
    // A good name is set before each refused one, to show that the refusal clears the earlier
    // folder instead of leaving it in use.
    ASSERT_TRUE(SetDataSetFolder("Good"));
    // Cleared after the good name was set, so a trace found below comes from the refusal.
    platform_.traces.clear();
    EXPECT_FALSE(SetDataSetFolder(name));
    EXPECT_FALSE(DataSetFolderIsSet());
    EXPECT_EQ(DataSetFolder(), "");
    EXPECT_EQ(DataSetFolderPath(), "");
    EXPECT_EQ(DataSetPath("File12"), "");
    EXPECT_EQ(DataFilePath("Types"), "");
    EXPECT_FALSE(platform_.traces.empty());
    // What a loader or the data-file check would do with the paths: nothing is opened or made.
    FileStream stream;
    // An empty path must fail even in create mode, which would otherwise make a file.
    EXPECT_FALSE(stream.Open(DataFilePath("Types"), kFileModeCreate));
    EXPECT_FALSE(stream.Open(DataSetPath(NumberedFileName(12)), kFileModeRead));
    EXPECT_EQ(manager_->Exists(DataSetPath(NumberedFileName(12))), 0);
    // The client's own files are not affected.
    EXPECT_EQ(DataFilePath("Music"), "Data/Data04");
  }
  std::vector<std::string> contents = FolderContents();
  // Folder listings come in no fixed order, so they are sorted before the comparison.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"Data", "Data/Good"}));
  // A good name afterwards is taken again.
  EXPECT_TRUE(SetDataSetFolder("Good"));
  EXPECT_EQ(DataSetFolderPath(), "Data/Good");
}

}  // namespace
