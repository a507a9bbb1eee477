/*
 * Checks how the settings file is read into the global gSettings and written back from it, and the
 * IniReader rules underneath. A test puts text at kSettingsFileName, calls ReadSettings and
 * compares the stored fields through SameStored, or it fills gSettings, calls WriteSettings and
 * looks at the file. Other tests are about keeping the player's data: a write that fails leaves
 * the old file, and a file found damaged is kept under the backup name before a new one takes its
 * place. What ReadSettings finds bears on what WriteSettings does next, so those tests call them
 * in that order.
 */
#include "files/settings.h"

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "files/ini_reader.h"
#include "files_fixture.h"

namespace {

class SettingsTest : public FilesTest {
protected:
  // gSettings is global and outlives the fixture, so it goes back to its defaults for the next
  // test.
  void TearDown() override {
    gSettings = SettingsRecord{};
    FilesTest::TearDown();
  }
  std::string FileText() {
    std::vector<uint8_t> bytes = ReadBytes(kSettingsFileName);
    return std::string(bytes.begin(), bytes.end());
  }
};

// Every stored field with a value other than its default (on/off fields flipped).
SettingsRecord ChangedRecord() {
  // Together with the defaults this record shows a field lost on the way: it would come back with
  // its default. A new stored setting needs a line here and in SameStored, or the tests will not
  // notice it.
  SettingsRecord r;
  r.combatWindowState = 1;
  r.textFilterState = 0;
  r.targetProtectionState = 0;
  r.fullScreen = 0;
  r.windowSize = 1;
  r.backPackX = -12;
  r.backPackY = 2;
  r.autoMapX = 3;
  r.autoMapY = 4;
  r.skillBoxOn = 1;
  r.skillBoxX = 5;
  r.skillBoxY = 6;
  r.skillBoxTop = 7;
  r.musicVolume = 100;
  r.musicOn = 0;
  r.ctrlIdentify = 0;
  r.chatLog = 1;
  r.keyboardScheme = 1;
  r.reUseMessage = 0;
  r.minimumSnowFlakes = 1;
  return r;
}

// Compares only what the file stores. lockAlignmentRaising and drawShadows are left out, since no
// entry carries them and FileSyntax checks them by themselves.
bool SameStored(const SettingsRecord& a, const SettingsRecord& b) {
  return a.combatWindowState == b.combatWindowState && a.textFilterState == b.textFilterState &&
         a.targetProtectionState == b.targetProtectionState && a.fullScreen == b.fullScreen &&
         a.windowSize == b.windowSize && a.backPackX == b.backPackX && a.backPackY == b.backPackY &&
         a.autoMapX == b.autoMapX && a.autoMapY == b.autoMapY && a.skillBoxOn == b.skillBoxOn &&
         a.skillBoxX == b.skillBoxX && a.skillBoxY == b.skillBoxY && a.skillBoxTop == b.skillBoxTop &&
         a.musicVolume == b.musicVolume && a.musicOn == b.musicOn && a.ctrlIdentify == b.ctrlIdentify &&
         a.chatLog == b.chatLog && a.keyboardScheme == b.keyboardScheme && a.reUseMessage == b.reUseMessage &&
         a.minimumSnowFlakes == b.minimumSnowFlakes;
}

struct ValueCase {
  const char* key;
  const char* value;  // written in double quotes
  int32_t SettingsRecord::*field;
  int32_t expected;
};

TEST_F(SettingsTest, ValueRules) {
  // On/off settings differ in which text they compare with: "yes" leaves CombatWindowState at 0,
  // because only "1" turns it on, but "no" leaves TextFilterState at 1, because only "0" turns it
  // off. Numbers stop at the first character that does not fit, so "  -42px" is -42 and "- 5" is
  // 0, and 99999999999 is held at the largest 32-bit value.
  const ValueCase cases[] = {
      // on only for exactly "1"
      {"CombatWindowState", "1", &SettingsRecord::combatWindowState, 1},
      {"CombatWindowState", "yes", &SettingsRecord::combatWindowState, 0},
      {"CombatWindowState", " 1", &SettingsRecord::combatWindowState, 0},
      {"SkillBoxOn", "1", &SettingsRecord::skillBoxOn, 1},
      {"SkillBoxOn", "2", &SettingsRecord::skillBoxOn, 0},
      // off only for exactly "0"
      {"TextFilterState", "no", &SettingsRecord::textFilterState, 1},
      {"TextFilterState", "0", &SettingsRecord::textFilterState, 0},
      {"TextFilterState", "00", &SettingsRecord::textFilterState, 1},
      {"TargetProtectionState", "0", &SettingsRecord::targetProtectionState, 0},
      {"FullScreen", "0", &SettingsRecord::fullScreen, 0},
      {"FullScreen", "false", &SettingsRecord::fullScreen, 1},
      {"MusicOn", "0", &SettingsRecord::musicOn, 0},
      {"MusicOn", "1", &SettingsRecord::musicOn, 1},
      {"CtrlIdentify", "0", &SettingsRecord::ctrlIdentify, 0},
      {"CtrlIdentify", "", &SettingsRecord::ctrlIdentify, 1},
      // anything but "0" is on
      {"ChatLog", "yes", &SettingsRecord::chatLog, 1},
      {"ChatLog", "", &SettingsRecord::chatLog, 1},
      {"ChatLog", "0", &SettingsRecord::chatLog, 0},
      {"KeyboardScheme", "2", &SettingsRecord::keyboardScheme, 1},
      {"KeyboardScheme", "0", &SettingsRecord::keyboardScheme, 0},
      // anything but "1" is off
      {"ReUseMessage", "yes", &SettingsRecord::reUseMessage, 0},
      {"ReUseMessage", "1", &SettingsRecord::reUseMessage, 1},
      {"MinimumSnowFlakes", "1", &SettingsRecord::minimumSnowFlakes, 1},
      {"MinimumSnowFlakes", "true", &SettingsRecord::minimumSnowFlakes, 0},
      // numbers: leading white space, a sign, digits up to the first other character
      {"BackPackX", "100", &SettingsRecord::backPackX, 100},
      {"BackPackY", "  -42px", &SettingsRecord::backPackY, -42},
      {"AutoMapX", "+7", &SettingsRecord::autoMapX, 7},
      {"AutoMapY", "abc", &SettingsRecord::autoMapY, 0},
      {"SkillBoxX", "12 34", &SettingsRecord::skillBoxX, 12},
      {"SkillBoxY", "- 5", &SettingsRecord::skillBoxY, 0},
      {"SkillBoxTop", "99999999999", &SettingsRecord::skillBoxTop, INT32_MAX},
      {"MusicVolume", "-99999999999", &SettingsRecord::musicVolume, INT32_MIN},
      {"WindowSize", "1", &SettingsRecord::windowSize, 1},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    WriteText(kSettingsFileName, std::string("[GameGUI]\r\n") + c.key + " = \"" + c.value + "\"\r\n");
    ReadSettings();
    EXPECT_EQ(gSettings.*c.field, c.expected);
    // Nothing else moved from its default.
    SettingsRecord expected;
    expected.*c.field = c.expected;
    EXPECT_TRUE(SameStored(gSettings, expected));
  }
}

TEST_F(SettingsTest, FileSyntax) {
  // Only the [GameGUI] part counts, so the BackPackX before it and the SkillBoxX after it change
  // nothing. AutoMapY gets the quoted text "12 13" whole; it is the conversion to a number that
  // stops at the space and gives 12.
  WriteText(kSettingsFileName,
            "// leading comment\n"
            "[Other]\n"
            "BackPackX = \"1\"\n"
            "[GameGUI]\n"
            "fullscreen = \"0\"\n"            // keys are case-sensitive
            "BackPackX 100 trailing words\n"  // bare value ends at the first space, the rest of the line goes
            "// AutoMapX = \"5\"\n"
            "BackPackY=\"77\"\n"
            "AutoMapY\t=\t\t\"12 13\"\n"
            "BackPackX = \"999\"\n"  // a second entry of a key: the first counts
            "[Later]\n"
            "SkillBoxX = \"1\"\n");
  // No entry sets these two. They start away from their defaults to show that ReadSettings resets
  // them as well and does not only apply the file.
  gSettings.lockAlignmentRaising = 1;
  gSettings.drawShadows = 0;
  ReadSettings();
  SettingsRecord expected;
  expected.backPackX = 100;
  expected.backPackY = 77;
  expected.autoMapY = 12;
  EXPECT_TRUE(SameStored(gSettings, expected));
  EXPECT_EQ(gSettings.fullScreen, 1);
  EXPECT_EQ(gSettings.lockAlignmentRaising, 0);
  EXPECT_EQ(gSettings.drawShadows, 1);
}

TEST_F(SettingsTest, UnreadableFilesKeepTheDefaults) {
  // An empty file, an entry ahead of any section, a misspelt section and one in the wrong case:
  // none of them has a [GameGUI] section to read.
  const char* texts[] = {"", "BackPackX = 5\n", "[GameGU]\nBackPackX = 5\n", "[gamegui]\nBackPackX = 5\n"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Starting from changed values tells a reset to the defaults apart from a read that simply
    // does nothing.
    gSettings = ChangedRecord();
    WriteText(kSettingsFileName, text);
    ReadSettings();
    EXPECT_TRUE(SameStored(gSettings, SettingsRecord{}));
  }
  std::filesystem::remove(kSettingsFileName);
  gSettings = ChangedRecord();
  ReadSettings();
  EXPECT_TRUE(SameStored(gSettings, SettingsRecord{}));
}

TEST_F(SettingsTest, WrittenFileBytes) {
  gSettings = SettingsRecord{};
  gSettings.backPackX = -12;
  gSettings.chatLog = 1;
  gSettings.minimumSnowFlakes = 1;
  WriteSettings();
  // The bytes are compared exactly, line ends and padding included. Names are padded to 21
  // characters, the length of TargetProtectionState; the last entry has two tabs instead.
  EXPECT_EQ(FileText(),
            "//=============================================================\r\n"
            "//\r\n"
            "// Morvane Configuration File\r\n"
            "//\r\n"
            "//=============================================================\r\n"
            "// Client Window Positions\r\n"
            "[GameGUI]\r\n"
            "CombatWindowState     = \"0\"\r\n"
            "TextFilterState       = \"1\"\r\n"
            "TargetProtectionState = \"1\"\r\n"
            "FullScreen            = \"1\"\r\n"
            "WindowSize            = \"0\"\r\n"
            "BackPackX             = \"-12\"\r\n"
            "BackPackY             = \"144\"\r\n"
            "AutoMapX              = \"480\"\r\n"
            "AutoMapY              = \"144\"\r\n"
            "SkillBoxOn            = \"0\"\r\n"
            "SkillBoxX             = \"354\"\r\n"
            "SkillBoxY             = \"148\"\r\n"
            "SkillBoxTop           = \"0\"\r\n"
            "MusicVolume           = \"50\"\r\n"
            "MusicOn               = \"1\"\r\n"
            "CtrlIdentify          = \"1\"\r\n"
            "ChatLog               = \"1\"\r\n"
            "KeyboardScheme        = \"0\"\r\n"
            "ReUseMessage          = \"1\"\r\n"
            "MinimumSnowFlakes\t\t= \"1\"\r\n"
            "\r\n"
            "// End of File\r\n");
  EXPECT_FALSE(std::filesystem::exists(kSettingsTemporaryName));
}

TEST_F(SettingsTest, WriteThenReadGivesEverySettingBack) {
  for (const SettingsRecord& record : {ChangedRecord(), SettingsRecord{}}) {
    gSettings = record;
    WriteSettings();
    gSettings = SettingsRecord{};
    ReadSettings();
    EXPECT_TRUE(SameStored(gSettings, record));
  }
}

TEST_F(SettingsTest, FailedWriteLeavesThePreviousFileWhole) {
  gSettings = ChangedRecord();
  WriteSettings();
  std::string before = FileText();
  // The temporary name cannot be created as a file.
  std::filesystem::create_directory(kSettingsTemporaryName);
  // A folder with something in it cannot be removed as a file could, so the write has no way to
  // get its temporary name.
  std::filesystem::create_directory(std::string(kSettingsTemporaryName) + "/keep");
  gSettings = SettingsRecord{};
  WriteSettings();
  EXPECT_EQ(FileText(), before);
  EXPECT_TRUE(std::filesystem::is_directory(std::string(kSettingsTemporaryName) + "/keep"));
}

// The reader's own rules, beyond what the settings use.
TEST(IniReaderTest, SectionsAndEntries) {
  // Get tells two cases apart: a null pointer for a key that is not in the section and an empty
  // string for a key without a value, as "D" here.
  IniReader reader;
  reader.LoadText(
      "[First]\r\nA=1 E 5\r\nB \"two words\" C 3\r\nT [x]\r\nD\r\n[Second]\r\nQ \"unterminated\r\nR 5\r\n[Third");
  ASSERT_TRUE(reader.NextSection());
  EXPECT_EQ(reader.SectionName(), "First");
  EXPECT_STREQ(reader.Get("A"), "1");
  EXPECT_EQ(reader.Get("E"), nullptr);  // the rest of a bare value's line is skipped
  EXPECT_STREQ(reader.Get("B"), "two words");
  EXPECT_STREQ(reader.Get("C"), "3");    // after a quoted value the line goes on
  EXPECT_STREQ(reader.Get("T"), "[x]");  // on the key's line a "[" starts a bare value
  EXPECT_STREQ(reader.Get("D"), "");     // a key alone before a section header keeps the header
  EXPECT_EQ(reader.Get("a"), nullptr);
  ASSERT_TRUE(reader.NextSection());
  EXPECT_EQ(reader.SectionName(), "Second");
  // The open quote takes the rest of the text, line ends and the "[Third" header included, so "R"
  // is no entry and no section follows.
  EXPECT_STREQ(reader.Get("Q"), "unterminated\r\nR 5\r\n[Third");
  EXPECT_EQ(reader.Get("A"), nullptr);
  EXPECT_FALSE(reader.NextSection());
  EXPECT_EQ(reader.EntryCount(), 0);
  EXPECT_FALSE(reader.SelectSection("First"));  // sections are read forward only
}

TEST(IniReaderTest, FixedLimits) {
  std::string text = "[S]\n" + std::string(64, 'k') + " short\nlong \"" + std::string(128, 'v') + "\"\n" +
                     std::string(63, 'k') + " " + std::string(127, 'v') + "\n";
  for (int i = 0; i < 70; ++i) text += "K" + std::to_string(i) + " " + std::to_string(i) + "\n";
  IniReader reader;
  reader.LoadText(text);
  ASSERT_TRUE(reader.SelectSection("S"));
  // Too long entries are dropped whole; the 64-entry table keeps the first ones.
  EXPECT_EQ(reader.Get(std::string(63, 'k')), std::string(127, 'v'));
  EXPECT_EQ(reader.Get(std::string(64, 'k')), nullptr);
  EXPECT_EQ(reader.Get("long"), nullptr);
  // The dropped entries take no place. The long name with its 127-character value is first, K0 to
  // K62 fill the other 63 places, and K63 to K69 find the table full.
  EXPECT_EQ(reader.EntryCount(), 64);
  EXPECT_STREQ(reader.Get("K62"), "62");
  EXPECT_EQ(reader.Get("K63"), nullptr);
  std::string_view key, value;
  int walked = 0;
  while (reader.NextEntry(key, value)) ++walked;
  EXPECT_EQ(walked, 64);
}

// Damaged settings files, as a failing disc, a backup tool or a careless edit leave them: the read
// ends quickly with every value that can be read, and the file the player had is never replaced
// by what little could be read of it (it is kept beside as the backup).
struct DamagedSettingsCase {
  const char* what;
  std::string bytes;
  bool damaged;  // kept as the backup before the first write
};

std::vector<DamagedSettingsCase> DamagedSettingsCases() {
  // Each text below carries these two values early on, so the test can expect 100 and 12 whatever
  // follows.
  const std::string good = "[GameGUI]\r\nBackPackX = \"100\"\r\nAutoMapY = \"12\"\r\n";
  // Quoted values let one line hold many entries. Each addition is six characters and the loop
  // stops at 16 below the limit, so the file stays within the size the reader takes and only the
  // number of entries is excessive.
  std::string oneLine = "[GameGUI] BackPackX \"100\" AutoMapY \"12\"";
  while (oneLine.size() < IniReader::kMaxFileSize - 16) oneLine += " k \"v\"";
  std::string overLimit = good;
  while (overLimit.size() <= IniReader::kMaxFileSize) overLimit += "// a comment line of the player's own\r\n";
  // The zero byte is added as a character, because a string built from a literal would end at it.
  const std::string withZero = std::string("// written by") + '\0' + " hand\r\n" + good;
  // The last damaged case passes three limits at once: a number beyond 32 bits, a name of 80
  // characters and a value of 200.
  return {
      {"a zero byte in a comment", withZero, true},
      {"one huge line", oneLine, true},  // far more entries than a section holds
      {"binary bytes", good + "\x01\x02\xfe\xff\x7f\r\n", true},
      {"larger than the reader reads", overLimit, true},
      {"values past every limit",
       good + "SkillBoxX = \"99999999999999\"\r\n" + std::string(80, 'K') + " = \"1\"\r\nSkillBoxY = \"" +
           std::string(200, '7') + "\"\r\n",
       true},
      {"a plain file", good, false},
  };
}

TEST_F(SettingsTest, DamagedFilesGiveWhatCanBeReadAndAreKeptBeside) {
  for (const DamagedSettingsCase& c : DamagedSettingsCases()) {
    SCOPED_TRACE(c.what);
    // A backup left from the previous case would hide whether this one made its own.
    std::filesystem::remove(kSettingsBackupName);
    WriteText(kSettingsFileName, c.bytes);
    const auto start = std::chrono::steady_clock::now();
    ReadSettings();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(gSettings.backPackX, 100);
    EXPECT_EQ(gSettings.autoMapY, 12);
    WriteSettings();
    EXPECT_EQ(std::filesystem::exists(kSettingsBackupName), c.damaged);
    if (c.damaged) {
      const std::vector<uint8_t> kept = ReadBytes(kSettingsBackupName);
      EXPECT_TRUE(std::string(kept.begin(), kept.end()) == c.bytes);  // (too long to print)
    }
    // The second read is from the file just written, so the values saved from the damaged one have
    // to be in it.
    gSettings = SettingsRecord{};
    ReadSettings();
    EXPECT_EQ(gSettings.backPackX, 100);
    EXPECT_EQ(gSettings.autoMapY, 12);
  }
}

TEST_F(SettingsTest, AnythingButAFileInItsPlaceIsNeitherWaitedOnNorOverwritten) {
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "a folder");
    std::filesystem::remove_all(kSettingsBackupName);
    if (pipe) {
      // Opening a named pipe for reading normally blocks until a writer appears, so a plain open
      // would hang the test here.
      ASSERT_EQ(mkfifo(kSettingsFileName, 0600), 0);
    } else {
      std::filesystem::create_directories(std::string(kSettingsFileName) + "/inside");
    }
    gSettings = ChangedRecord();
    ReadSettings();  // returns at once: a pipe without a writer is not waited on
    EXPECT_TRUE(SameStored(gSettings, SettingsRecord{}));
    WriteSettings();
    // What was there is kept beside, whole, and a fresh file takes its place.
    EXPECT_EQ(std::filesystem::is_fifo(kSettingsBackupName), pipe);
    EXPECT_EQ(std::filesystem::is_directory(std::string(kSettingsBackupName) + "/inside"), !pipe);
    EXPECT_TRUE(std::filesystem::is_regular_file(kSettingsFileName));
    std::filesystem::remove_all(kSettingsFileName);
  }
}

TEST_F(SettingsTest, ADamagedFileThatCannotBeKeptIsLeftAsItIs) {
  // The length is given so that the zeros stay in: 30 characters of text, the \0 and the literal's
  // own terminator make 32.
  WriteText(kSettingsFileName, std::string("[GameGUI]\r\nBackPackX = \"100\"\r\n\0", 32));
  std::filesystem::create_directories(std::string(kSettingsBackupName) + "/full");  // the backup name is taken
  ReadSettings();
  const std::vector<uint8_t> before = ReadBytes(kSettingsFileName);
  // With the backup name taken by a folder that is not empty, WriteSettings has to give up the
  // write, since replacing the file would lose the player's only copy.
  WriteSettings();
  EXPECT_EQ(ReadBytes(kSettingsFileName), before);
}

}  // namespace
