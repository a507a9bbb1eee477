/*
 * Tests the stream object that owns one slot of the current gFileManager and frees it when closed
 * or destroyed. Transfers take an optional position and otherwise continue where the last one
 * ended. Scrambled transfers combine the data by XOR with bytes from the shared random generator,
 * starting again from the seed every 32768 bytes. Streams opened just for reading fetch ahead into
 * a buffer, and the tests compare their bytes, positions and number of file reads with what plain
 * reads would give.
 */
#include "files/file_stream.h"

#include <algorithm>
#include <random>
#include <vector>

#include "files_fixture.h"
#include "shell/system_services.h"

namespace {

using FileStreamTest = FilesTest;

// Value n of the shared generator's sequence that starts at seed.
std::vector<uint8_t> Keystream(uint32_t seed, size_t length) {
  // The generator is shared by the whole program, so its state is put back after the values have
  // been drawn.
  uint32_t saved = GetSeed();
  SetSeed(seed);
  std::vector<uint8_t> values(length);
  for (uint8_t& value : values) value = static_cast<uint8_t>(Random(256));
  SetSeed(saved);
  return values;
}

std::vector<uint8_t> Pattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  // The term i / 256 makes bytes 256 apart differ: byte 0 is 0 and byte 256 is 1. Byte 32768 is
  // 128, so a chunk put in the place of its neighbour would be noticed.
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>((i * 31 + i / 256) & 0xFF);
  return bytes;
}

TEST_F(FileStreamTest, ScrambledRecordOfMoreThanTwoChunksRestartsTheKeystreamPerChunk) {
  constexpr uint32_t kSeed = 0x1234567u;
  // Two full chunks and a third of 1000 bytes, 66536 in all.
  constexpr size_t kLength = 2 * 32768 + 1000;
  std::vector<uint8_t> plain = Pattern(kLength);
  {
    FileStream stream;
    ASSERT_TRUE(stream.Open("record", kFileModeCreate));
    // Four plain bytes come first, so that the record does not start at file position 0. The
    // keystream must count from the start of the record, not of the file.
    EXPECT_EQ(stream.Write("head", 4), 4);
    EXPECT_EQ(stream.WriteScrambled(plain.data(), kLength, kSeed), static_cast<int32_t>(kLength));
  }
  std::vector<uint8_t> raw = ReadBytes("record");
  ASSERT_EQ(raw.size(), kLength + 4);
  std::vector<uint8_t> keys = Keystream(kSeed, 32768);
  size_t mismatches = 0;
  // Byte 32768 of the record uses key 0 again. Differences are counted, so a failure gives one
  // number and not thousands of messages. The comparison also needs WriteScrambled to leave the
  // caller's buffer unchanged.
  for (size_t i = 0; i < kLength; ++i) mismatches += raw[4 + i] != (plain[i] ^ keys[i % 32768]);
  EXPECT_EQ(mismatches, 0u);

  FileStream stream;
  ASSERT_TRUE(stream.Open("record", kFileModeRead));
  std::vector<uint8_t> back(kLength);
  EXPECT_EQ(stream.ReadScrambled(back.data(), kLength, kSeed, 4), static_cast<int32_t>(kLength));
  EXPECT_EQ(back, plain);
  // Reading in calls that start on the same chunk boundaries gives the same bytes.
  std::vector<uint8_t> pieces(kLength);
  EXPECT_EQ(stream.ReadScrambled(pieces.data(), 32768, kSeed, 4), 32768);
  // No position is given, so this continues behind the first chunk. Each call starts the keystream
  // afresh, so a split anywhere but on a chunk boundary would apply the wrong keys.
  EXPECT_EQ(stream.ReadScrambled(pieces.data() + 32768, kLength - 32768, kSeed), static_cast<int32_t>(kLength - 32768));
  EXPECT_EQ(pieces, plain);
}

TEST_F(FileStreamTest, ScrambledReadStopsAtTheEndOfTheFile) {
  std::vector<uint8_t> plain = Pattern(40000);
  FileStream stream;
  ASSERT_TRUE(stream.Open("short", kFileModeCreate));
  ASSERT_EQ(stream.WriteScrambled(plain.data(), 40000, 77, 0), 40000);
  // The request covers three chunks, but the file ends 7232 bytes into the second. The count
  // reports what arrived, and the AB filling shows that nothing behind it was touched.
  std::vector<uint8_t> back(70000, 0xAB);
  EXPECT_EQ(stream.ReadScrambled(back.data(), 70000, 77, 0), 40000);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), back.begin()));
  EXPECT_EQ(back[40000], 0xAB);
  EXPECT_EQ(stream.ReadScrambled(back.data(), 0, 77, 0), 0);
}

TEST_F(FileStreamTest, PositionedTransfersAndErrorCopies) {
  FileStream stream;
  ASSERT_TRUE(stream.Open("pos", kFileModeCreate));
  EXPECT_EQ(stream.Write("abcdef", 6), 6);
  // Overwrites two bytes at position 2, giving "abXYef"; the size stays 6, and three bytes from
  // position 1 are "bXY".
  EXPECT_EQ(stream.Write("XY", 2, 2), 2);
  EXPECT_EQ(stream.Size(), 6);
  char got[4] = {};
  EXPECT_EQ(stream.Read(got, 3, 1), 3);
  EXPECT_EQ(std::string(got, 3), "bXY");
  EXPECT_EQ(stream.ErrorCode(), kFileNoError);
  EXPECT_EQ(stream.Path(), "pos");
  stream.Close();
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(stream.Read(got, 3), 0);
  // A closed stream no longer holds a slot, so the manager reports an invalid handle.
  EXPECT_EQ(stream.ErrorCode(), kFileInvalidHandle);
  EXPECT_FALSE(stream.Open("absent", kFileModeRead));
  EXPECT_EQ(stream.ErrorCode(), kFileNotFound);
}

// Counts the reads that reach the file.
class CountingFileManager : public FileManager {
public:
  int32_t Read(int file, void* buffer, int32_t count) override {
    ++reads;
    return FileManager::Read(file, buffer, count);
  }
  int reads = 0;
};

TEST_F(FileStreamTest, ReadingAheadGivesTheBytesAndPositionsOfPlainReads) {
  // Larger than the read-ahead buffer, so fills, direct reads and the end of the file all happen.
  const std::vector<uint8_t> file = Pattern(700000);
  WriteBytes("ahead", file);
  FileStream stream;
  ASSERT_TRUE(stream.Open("ahead", kFileModeRead));
  // The fixed seed repeats the same steps on every run, so a failing step number can be
  // reproduced.
  std::mt19937 random(5);
  // The position a plain file would have, tracked separately and compared with the stream after
  // each kind of step.
  int64_t position = 0;
  const auto size = static_cast<int64_t>(file.size());
  for (int step = 0; step < 20000; ++step) {
    SCOPED_TRACE(step);
    const unsigned what = random() % 10;
    if (what < 5 || what == 9) {
      const auto count = static_cast<int32_t>(what == 9 ? 200000 + random() % 200000 : random() % 40);
      // -1 means reading on from the current position; a position of 0 or more moves there first,
      // and the stream stays behind the bytes read.
      int64_t at = -1;
      if (what == 4) at = static_cast<int64_t>(random() % (file.size() + 10));
      std::vector<uint8_t> got(static_cast<size_t>(count) + 1, 0xAA);
      const int32_t read = stream.Read(got.data(), count, at);
      if (at >= 0) position = at;
      // At position 699990 a read of 39 yields 10 bytes. Seeks may also go past the end, where
      // size - position is negative and the clamp makes the result 0.
      const auto expected = static_cast<int32_t>(std::clamp<int64_t>(size - position, 0, count));
      ASSERT_EQ(read, expected);
      ASSERT_TRUE(std::equal(got.begin(), got.begin() + read, file.begin() + std::min(position, size)));
      ASSERT_EQ(got[static_cast<size_t>(read)], 0xAA);
      position += read;
    } else if (what == 5) {
      // From -1000 to 1999, so near the start of the file some seeks aim before it. Those must
      // fail and leave the position as it was.
      const int64_t by = static_cast<int64_t>(random() % 3000) - 1000;
      const bool ok = stream.Seek(by, kSeekCurrent);
      ASSERT_EQ(ok, position + by >= 0);
      if (ok) position += by;
    } else if (what == 6) {
      const auto to = static_cast<int64_t>(random() % file.size());
      ASSERT_TRUE(stream.Seek(to, kSeekStart));
      position = to;
    } else if (what == 7) {
      const auto back = static_cast<int64_t>(random() % 5000);
      ASSERT_TRUE(stream.Seek(-back, kSeekEnd));
      position = size - back;
    } else {
      ASSERT_EQ(stream.Tell(), position);
    }
  }
}

TEST_F(FileStreamTest, SmallReadsInSequenceCostOneFileRead) {
  CountingFileManager counting;
  counting.Init();
  // Replaced before the stream opens, so that its reads go through the counter.
  gFileManager = &counting;
  const std::vector<uint8_t> file = Pattern(50000);
  WriteBytes("small", file);
  FileStream stream;
  ASSERT_TRUE(stream.Open("small", kFileModeRead));
  std::vector<uint8_t> got;
  uint8_t byte = 0;
  while (stream.Read(&byte, 1) == 1) got.push_back(byte);
  EXPECT_EQ(got, file);
  // One fill reads the whole file; one more finds its end.
  EXPECT_EQ(counting.reads, 2);
  // A stream that may write reads straight through.
  FileStream writable;
  ASSERT_TRUE(writable.Open("small", kFileModeReadWrite));
  counting.reads = 0;
  for (int i = 0; i < 10; ++i) writable.Read(&byte, 1);
  EXPECT_EQ(counting.reads, 10);
  // Both streams must give back their slots while the counting manager is still the current one;
  // after the next line they would address the fixture's manager instead.
  stream.Close();
  writable.Close();
  gFileManager = manager_.get();
}

TEST_F(FileStreamTest, DestroyingAStreamFreesItsSlot) {
  // Twice as many rounds as there are slots: if destruction kept the slot, the table would be full
  // before the loop ended.
  for (int round = 0; round < 2 * FileManager::kSlotCount; ++round) {
    FileStream stream;
    ASSERT_TRUE(stream.Open("again", kFileModeCreate)) << round;
    EXPECT_EQ(stream.Slot(), 0);
  }
}

TEST_F(FileStreamTest, WithoutAFileManagerEverythingFails) {
  gFileManager = nullptr;
  FileStream stream;
  uint8_t byte = 0;
  EXPECT_FALSE(stream.Open("x", kFileModeCreate));
  // With no manager to ask, the stream supplies the code itself: "not open", where a closed stream
  // with a manager reports an invalid handle.
  EXPECT_EQ(stream.ErrorCode(), kFileNotOpen);
  EXPECT_FALSE(stream.Seek(0, kSeekStart));
  EXPECT_EQ(stream.Write(&byte, 1), 0);
  EXPECT_EQ(stream.ReadScrambled(&byte, 1, 5), 0);
  EXPECT_EQ(stream.WriteScrambled(&byte, 1, 5), 0);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_FALSE(std::filesystem::exists("x"));
}

}  // namespace
