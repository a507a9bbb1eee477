// The daily chat log: its header, the digest stamp and cleaning of every line, the labels of
// received chat, and switching logging off and on again within one day.
#include "files/chat_log.h"

#include <filesystem>
#include <sstream>

#include "files/md5_checksum.h"
#include "files/settings.h"
#include "files_fixture.h"

namespace {

// A dash line opens and closes the header, and one more follows the closing message.
const std::string kDashes(47, '-');

// Tests on this fixture start with logging switched on and the log's folder in place; those that
// need it otherwise change that themselves.
class ChatLogTest : public FilesTest {
protected:
  void SetUp() override {
    FilesTest::SetUp();
    // The settings are global and outlive the test, so the whole record is kept here and put back
    // in TearDown. Otherwise a test that sets chatLog to 0 would affect the next one.
    saved_ = gSettings;
    gSettings.chatLog = 1;
    std::filesystem::create_directories("Data/User_Data");
  }
  void TearDown() override {
    gSettings = saved_;
    FilesTest::TearDown();
  }

  // Opens the file anew on each call, while the log object still exists, so a test sees just the
  // lines that have already reached the disk. A missing file gives an empty list.
  static std::vector<std::string> Lines(const ChatLog& log) {
    std::ifstream in(log.Path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The line as the log writes it: the digest stamp of the entry, a colon and the entry.
  static std::string Stamped(const std::string& entry) { return DigestBytes(entry).substr(0, 8) + ":" + entry; }
  // Numbers the four texts from first, so Header(0, id) runs from 0000 to 0003. The counter
  // belongs to the entry and is therefore covered by the digest.
  static std::vector<std::string> Header(int first, const std::string& fileId) {
    std::vector<std::string> lines;
    const std::vector<std::string> texts = {kDashes, "Chat Log initialized.", "File ID = " + fileId, kDashes};
    for (size_t i = 0; i < texts.size(); ++i) {
      char counter[8];
      std::snprintf(counter, sizeof counter, "%04d", first + static_cast<int>(i));
      lines.push_back(Stamped(std::string(counter) + " SYSTEM: " + texts[i]));
    }
    return lines;
  }

  SettingsRecord saved_;
};

TEST(ChatLogName, MonthDayAndTwoDigitYear) {
  EXPECT_EQ(ChatLogFileName(3, 7, 2010), "ChatLog_03-07-10.log");
  EXPECT_EQ(ChatLogFileName(12, 31, 2099), "ChatLog_12-31-99.log");
  EXPECT_EQ(ChatLogFileName(1, 1, 2000), "ChatLog_01-01-00.log");
}

TEST_F(ChatLogTest, OpeningWritesTheFourHeaderLinesWithTheFileId) {
  ChatLog log;
  const std::string path = log.Path();
  ASSERT_EQ(path.rfind("Data/User_Data/ChatLog_", 0), 0u) << path;
  // The file ID is the digest of the bare file name, so the folder is cut off before comparing.
  const std::string name = path.substr(std::string("Data/User_Data/").size());
  EXPECT_EQ(Lines(log), Header(0, DigestBytes(name)));
  EXPECT_EQ(log.Counter(), 4);
}

TEST_F(ChatLogTest, EntriesAreCleanedBeforeTheirDigestIsTaken) {
  struct Case {
    const char* text;
    const char* logged;
  };
  // A colour mark is '@' and the two characters after it: "@F1red" leaves "red". A mark cut short
  // by the end of the text, as in "cut @F", goes as well. Line breaks, control bytes and bytes
  // such as E9 are dropped without a space in their place, while percent signs in an argument
  // stay.
  const Case cases[] = {
      {"@F1red @18words", "red words"},       {"two\nlines\r", "twolines"}, {"caf\xE9 \x01ok", "caf ok"},
      {"100% sure %s %d", "100% sure %s %d"}, {"cut @F", "cut "},
  };
  ChatLog log;
  for (const Case& c : cases) log.ChatLogWrite("%s", c.text);
  const std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 4 + std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    char counter[8];
    // The header used 0000 to 0003, so the first entry is number 4.
    std::snprintf(counter, sizeof counter, "%04zu", 4 + i);
    EXPECT_EQ(lines[4 + i], Stamped(std::string(counter) + " " + cases[i].logged)) << cases[i].text;
  }
}

TEST_F(ChatLogTest, ReceivedAndOwnChatFormatsRightAlignTheLabel) {
  ChatLog log;
  log.ChatLogWrite("(%13s) %s", "Chat", "hi");
  // The label field is 13 wide: "Alliance Chat" fills it exactly, while "Chat" gets nine spaces
  // before it.
  log.ChatLogWrite("(%13s) %s: %s", "Alliance Chat", "Ann", "yo");
  const std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], Stamped("0004 (         Chat) hi"));
  EXPECT_EQ(lines[5], Stamped("0005 (Alliance Chat) Ann: yo"));
}

TEST_F(ChatLogTest, OffAndOnAgainTheSameDayAppendsANewHeaderFromZero) {
  ChatLog log;
  log.ChatLogWrite("before");
  log.CloseChatLog();
  gSettings.chatLog = 0;
  log.ChatLogWrite("while off");
  gSettings.chatLog = 1;
  log.OpenChatLog();
  const std::string name = std::filesystem::path(log.Path()).filename().string();
  std::vector<std::string> expected = Header(0, DigestBytes(name));
  expected.push_back(Stamped("0004 before"));
  // Closing writes two numbered lines of its own. The text sent while logging was off appears
  // nowhere, and reopening appends to the same file with the counter back at 0.
  expected.push_back(Stamped("0005 SYSTEM: Chat Log Closed."));
  expected.push_back(Stamped("0006 SYSTEM: " + kDashes));
  for (const std::string& line : Header(0, DigestBytes(name))) expected.push_back(line);
  EXPECT_EQ(Lines(log), expected);
}

TEST_F(ChatLogTest, OffAtStartWritesNothingAndAnOverlongTextIsCut) {
  gSettings.chatLog = 0;
  ChatLog quiet;
  quiet.ChatLogWrite("nothing");
  EXPECT_STREQ(quiet.Path(), "");
  EXPECT_TRUE(FolderContents().size() == 2u) << "only Data and Data/User_Data";

  gSettings.chatLog = 1;
  ChatLog log;
  log.ChatLogWrite("%s", std::string(5000, 'x').c_str());
  const std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 5u);
  // Eight digest characters, the colon, four counter digits with a space, then the text, which
  // loses one place of its capacity to the terminator.
  EXPECT_EQ(lines[4].size(), 8 + 1 + 5 + ChatLog::kTextCapacity - 1);
}

TEST_F(ChatLogTest, AMissingFolderLosesTheLinesSilently) {
  std::filesystem::remove_all("Data");
  ChatLog log;
  log.ChatLogWrite("lost");
  EXPECT_FALSE(std::filesystem::exists(log.Path()));
  // The counter moves on even though nothing could be written: four header lines and one entry
  // make 5.
  EXPECT_EQ(log.Counter(), 5);
}

}  // namespace
