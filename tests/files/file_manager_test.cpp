/*
 * Tests the table of open files that the rest of the file code works through. Open hands out the
 * lowest free slot number, and later calls name the file by that number until Close, CloseAll or
 * Init frees it. Results come back in two ways: some calls return an error code, others return a
 * count or position and leave the code for LastError. That code is replaced by later operations,
 * so the tests read it directly after the call it belongs to.
 */
#include "files/file_manager.h"

#include <array>
#include <string>
#include <vector>

#include "files/file_stream.h"
#include "files_fixture.h"

namespace {

using FileManagerTest = FilesTest;

// A full table is the one failed open here that leaves no error code, so a caller must test the
// returned slot number and not LastError alone.
TEST_F(FileManagerTest, EleventhOpenFailsAndLeavesTheErrorAtZero) {
  for (int i = 0; i < FileManager::kSlotCount; ++i)
    ASSERT_EQ(manager_->Open("f" + std::to_string(i), kFileModeCreate), i);
  EXPECT_EQ(manager_->Open("f0", kFileModeRead), kNoFile);
  EXPECT_EQ(manager_->LastError(), kFileNoError);
  // Even after an operation that left an error, a full table reports 0, not that error.
  EXPECT_EQ(manager_->Close(kNoFile), kFileInvalidHandle);
  EXPECT_EQ(manager_->Open("f0", kFileModeRead), kNoFile);
  EXPECT_EQ(manager_->LastError(), kFileNoError);
  EXPECT_FALSE(std::filesystem::exists("f10"));
  // A freed slot is the first one taken again, and keeps its new path.
  EXPECT_EQ(manager_->Close(4), kFileNoError);
  // f7 is still open in slot 7, so one file can occupy two slots at once.
  EXPECT_EQ(manager_->Open("f7", kFileModeRead), 4);
  EXPECT_EQ(manager_->SlotPath(4), "f7");
  // Init empties the table (closing what was open).
  manager_->Init();
  EXPECT_EQ(manager_->Open("f9", kFileModeRead), 0);
}

// One way of opening "file": whether it exists beforehand, the mode, and whether the open must
// succeed.
struct OpenCase {
  const char* name;
  bool fileExists;
  int mode;
  bool opens;
};

TEST_F(FileManagerTest, OpenModes) {
  const OpenCase cases[] = {
      {"read existing", true, kFileModeRead, true},
      {"read missing", false, kFileModeRead, false},
      {"update existing", true, kFileModeReadWrite, true},
      {"update missing", false, kFileModeReadWrite, false},
      {"create missing", false, kFileModeCreate, true},
      {"create existing", true, kFileModeCreate, true},
      {"mode 2", true, 2, false},
      {"mode 3", true, 3, false},
      {"mode -1", true, -1, false},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed and written again on each pass, because a create case empties the file and would
    // spoil the cases after it.
    std::filesystem::remove("file");
    if (c.fileExists) WriteText("file", "abc");
    int file = manager_->Open("file", c.mode);
    EXPECT_EQ(file >= 0, c.opens);
    // A mode that is not supported gives the same error as a missing file, even when the file is
    // there.
    EXPECT_STREQ(manager_->ErrorText(manager_->LastError()), c.opens ? "No error." : "File not found.");
    if (file >= 0) {
      // Created anew means emptied; the other modes keep the contents.
      EXPECT_EQ(manager_->Size(file), c.mode == kFileModeCreate ? 0 : (c.fileExists ? 3 : 0));
      manager_->Close(file);
    }
  }
}

TEST_F(FileManagerTest, OpenRefusesFoldersAndOverlongPaths) {
  std::filesystem::create_directory("folder");
  EXPECT_EQ(manager_->Open("folder", kFileModeRead), kNoFile);
  EXPECT_EQ(manager_->LastError(), kFileNotFound);
  // 259 characters fit a slot's path with its terminator; 260 do not.
  std::string fits(259, 'a');
  std::string tooLong(260, 'a');
  // File names are limited to 255 bytes, so make folders along the way.
  fits[100] = fits[200] = '/';
  tooLong[100] = tooLong[200] = '/';
  // The separators at 100 and 200 split the path into parts of 100, 99 and 58 characters. Both
  // paths share the first 200 characters, so the folders made here serve the longer one too, and
  // its length is the only reason left for it to fail.
  std::filesystem::create_directories(fits.substr(0, 200));
  EXPECT_GE(manager_->Open(fits, kFileModeCreate), 0);
  EXPECT_EQ(manager_->Open(tooLong, kFileModeCreate), kNoFile);
  EXPECT_EQ(manager_->LastError(), kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(tooLong));
}

TEST_F(FileManagerTest, ReadWholeFileWithCountMinusOne) {
  std::vector<uint8_t> bytes(5000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  WriteBytes("data", bytes);
  int file = manager_->Open("data", kFileModeRead);
  // The buffer is larger than the file and filled with EE, so a byte written past the 5000 read
  // would show. With a count of -1 the file decides how much arrives, and the caller must provide
  // enough room.
  std::vector<uint8_t> got(6000, 0xEE);
  EXPECT_EQ(manager_->Read(file, got.data(), -1), 5000);
  EXPECT_EQ(manager_->LastError(), kFileNoError);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), got.begin()));
  EXPECT_EQ(got[5000], 0xEE);
  EXPECT_EQ(manager_->Tell(file), 5000);
  // At the end: nothing more, and no error.
  EXPECT_EQ(manager_->Read(file, got.data(), 10), 0);
  EXPECT_EQ(manager_->LastError(), kFileNoError);
}

// The slot argument checks shared by every per-file operation.
TEST_F(FileManagerTest, OperationsOnNoFileAndOnFreeSlots) {
  std::array<uint8_t, 4> buffer{};
  struct SlotCase {
    int file;
    int error;
  };
  // Two kinds of bad slot are told apart: a number outside the table (kNoFile, or 10 when the last
  // slot is 9) is an invalid handle, while 3 is a valid number with nothing open in it. Seek and
  // Close return the code itself. Read, Write, Size and Tell return 0, which an empty file could
  // give too, so their callers need LastError.
  const SlotCase cases[] = {{kNoFile, kFileInvalidHandle}, {10, kFileInvalidHandle}, {3, kFileNotOpen}};
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(manager_->Read(c.file, buffer.data(), 4), 0);
    EXPECT_EQ(manager_->LastError(), c.error);
    EXPECT_EQ(manager_->Write(c.file, buffer.data(), 4), 0);
    EXPECT_EQ(manager_->LastError(), c.error);
    EXPECT_EQ(manager_->Seek(c.file, 0, kSeekStart), c.error);
    EXPECT_EQ(manager_->Size(c.file), 0);
    EXPECT_EQ(manager_->LastError(), c.error);
    EXPECT_EQ(manager_->Tell(c.file), 0);
    EXPECT_EQ(manager_->Close(c.file), c.error);
    EXPECT_EQ(manager_->LastError(), c.error);
  }
  EXPECT_STREQ(manager_->ErrorText(kFileNotOpen), "File not open");
}

TEST_F(FileManagerTest, ErrorTexts) {
  // Codes 0 to 5 have texts of their own; the values on either side of that range share the
  // unknown text.
  const std::pair<int, const char*> cases[] = {{0, "No error."},      {1, "File not found."}, {2, "File not open"},
                                               {3, "Read error."},    {4, "Write error."},    {5, "Invalid handle."},
                                               {6, "Unknown Error."}, {-1, "Unknown Error."}};
  for (const auto& [code, text] : cases) EXPECT_STREQ(manager_->ErrorText(code), text) << code;
}

TEST_F(FileManagerTest, SeekOrigins) {
  WriteText("digits", "0123456789");
  int file = manager_->Open("digits", kFileModeReadWrite);
  struct SeekCase {
    int64_t start;
    int64_t offset;
    int origin;
    int64_t expected;
  };
  // Any origin other than 1 and 2 counts from the start.
  const SeekCase cases[] = {{5, 2, kSeekStart, 2}, {5, 2, kSeekCurrent, 7}, {5, -3, kSeekEnd, 7}, {5, 4, 9, 4}};
  for (const SeekCase& c : cases) {
    manager_->Seek(file, c.start, kSeekStart);
    EXPECT_EQ(manager_->Seek(file, c.offset, c.origin), kFileNoError);
    EXPECT_EQ(manager_->Tell(file), c.expected);
    char byte = 0;
    EXPECT_EQ(manager_->Read(file, &byte, 1), 1);
    // Reading the digit proves that the real file position moved, not just the number Tell
    // reports.
    EXPECT_EQ(byte, '0' + c.expected);
  }
  // Before the start cannot be reached: an error, and the position stays.
  manager_->Seek(file, 3, kSeekStart);
  EXPECT_NE(manager_->Seek(file, -10, kSeekCurrent), kFileNoError);
  EXPECT_EQ(manager_->Tell(file), 3);
}

TEST_F(FileManagerTest, WriteOnReadOnlyFileIsAFailure) {
  WriteText("ro", "abc");
  int file = manager_->Open("ro", kFileModeRead);
  EXPECT_EQ(manager_->Write(file, "xyz", 3), 0);
  EXPECT_STREQ(manager_->ErrorText(manager_->LastError()), "Read error.");
  // The same file is opened a second time, now for updating, while the read-only slot stays open.
  int updatable = manager_->Open("ro", kFileModeReadWrite);
  EXPECT_EQ(manager_->Write(updatable, "xy", 2), 2);
  EXPECT_EQ(manager_->Flush(updatable), kFileNoError);
  manager_->CloseAll();
  // Update mode writes over the old contents from the start and does not shorten the file, so the
  // third byte stays 'c'.
  EXPECT_EQ(ReadBytes("ro"), (std::vector<uint8_t>{'x', 'y', 'c'}));
  // CloseAll has already freed this slot. Its number is still within the table, so the error is
  // "not open" and not "invalid handle".
  EXPECT_EQ(manager_->Close(file), kFileNotOpen);
}

TEST_F(FileManagerTest, ExistsAndDelete) {
  WriteText("present", "x");
  std::filesystem::create_directory("dir");
  EXPECT_EQ(manager_->Exists("present"), 1);
  // Folders count as existing although Open refuses them, so Exists alone does not promise that a
  // path can be opened.
  EXPECT_EQ(manager_->Exists("dir"), 1);
  EXPECT_EQ(manager_->Exists("absent"), 0);
  EXPECT_EQ(manager_->Exists(""), 0);
  EXPECT_TRUE(manager_->Delete("present"));
  EXPECT_EQ(manager_->Exists("present"), 0);
  EXPECT_FALSE(manager_->Delete("present"));
}

}  // namespace
