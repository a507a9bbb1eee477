// The writers of the data formats against the client's own readers: whatever a writer accepts,
// the reader takes back whole, and both refuse at the same limits.
#include <string>
#include <vector>

#include "files/file_stream.h"
#include "files/keyed_record.h"
#include "files/keyed_record_writer.h"
#include "files/record_file.h"
#include "files/record_file_writer.h"
#include "files/shape_frame.h"
#include "files/whole_file.h"
#include "files_fixture.h"

namespace {

// Keeps the last record read in record_, so a test can look at its keys after ReadBack returns.
class FormatWritersTest : public FilesTest {
protected:
  // Writes one encoded record to a file and reads it back with the client's reader.
  bool ReadBack(const KeyedRecordEncoder& encoder) {
    std::vector<uint8_t> bytes;
    encoder.AppendTo(bytes);
    WriteBytes("record", bytes);
    FileStream stream;
    return stream.Open("record", kFileModeRead) && record_.ReadKeyedRecord(stream);
  }

  KeyedRecord record_;
};

// Takes the encoder to each of its three limits in turn: the number of keys, the length of a name
// and the size of the data block.
TEST_F(FormatWritersTest, KeyedRecordWriterStopsWhereTheReaderDoes) {
  KeyedRecordEncoder full;
  for (int i = 0; i < KeyedRecord::kMaxKeys; ++i) ASSERT_TRUE(full.AddInt("k" + std::to_string(i), i));
  EXPECT_FALSE(full.AddInt("one-too-many", 0));
  ASSERT_TRUE(ReadBack(full));
  EXPECT_EQ(record_.KeyCount(), KeyedRecord::kMaxKeys);
  int32_t last = -1;
  // Keys are numbered from 0, so with 255 places the last one is "k254" and holds 254.
  EXPECT_TRUE(record_.GetValue("k" + std::to_string(KeyedRecord::kMaxKeys - 1), &last, 4));
  EXPECT_EQ(last, KeyedRecord::kMaxKeys - 1);

  KeyedRecordEncoder names;
  EXPECT_TRUE(names.AddInt(std::string(KeyedRecord::kNameSize, 'n'), 1));
  EXPECT_FALSE(names.AddInt(std::string(KeyedRecord::kNameSize + 1, 'n'), 2));
  EXPECT_FALSE(names.AddInt("", 3));

  KeyedRecordEncoder block;
  // The fill leaves exactly four bytes of the block, which "last" takes up; the next integer has
  // no room although the key table is nearly empty.
  EXPECT_TRUE(block.AddFixedText("fill", "", KeyedRecord::kDataCapacity - 4));
  EXPECT_TRUE(block.AddInt("last", 42));
  EXPECT_FALSE(block.AddInt("over", 1));
  ASSERT_TRUE(ReadBack(block));
  int32_t value = 0;
  EXPECT_TRUE(record_.GetValue("last", &value, 4));
  EXPECT_EQ(value, 42);
}

TEST_F(FormatWritersTest, RecordContainerWriterIsReadBackRecordByRecord) {
  // Sizes 3, 0, 5000 and 1: the empty record in second place shows that a record without bytes
  // still keeps its index.
  const std::vector<std::vector<uint8_t>> records = {{1, 2, 3}, {}, std::vector<uint8_t>(5000, 9), {7}};
  RecordFileWriter writer(static_cast<int>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) ASSERT_TRUE(writer.SetRecord(static_cast<int>(i), records[i]));
  ASSERT_TRUE(writer.WriteTo("container"));
  RecordFile file;
  ASSERT_TRUE(file.Open("container", kFileModeRead, 0));
  ASSERT_EQ(file.Count(), static_cast<int32_t>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    // The buffer takes its size from the container, so the comparison with records[i] below checks
    // RecordSize as well as the bytes.
    std::vector<uint8_t> read(static_cast<size_t>(file.RecordSize(index)));
    EXPECT_EQ(file.ReadRecord(read.data(), static_cast<int32_t>(read.size()), index),
              static_cast<int32_t>(records[i].size()));
    EXPECT_EQ(read, records[i]) << i;
  }
}

struct FrameCase {
  const char* what;
  int width;
  int height;
  std::vector<int16_t> pixels;
};

TEST(ShapeFrameTest, EncodedFramesAreSoundAndDecodeToTheirPixels) {
  // One clear pixel and then 599 solid ones: a byte counts to 255 at most, so the run has to be
  // split, for instance into 255, 255 and 89. The gap below, 519 clear pixels before a single 0,
  // needs the same.
  std::vector<int16_t> wide(600, 3);
  wide[0] = kShapeClear;
  wide[599] = 255;
  std::vector<int16_t> gap(520, kShapeClear);
  gap[519] = 0;
  const FrameCase cases[] = {
      {"empty", 0, 0, {}},
      {"all transparent", 4, 2, std::vector<int16_t>(8, kShapeClear)},
      {"a run longer than a count byte", 600, 1, wide},
      {"a gap longer than a skip byte", 520, 1, gap},
      {"two rows", 3, 2, {1, kShapeClear, 2, kShapeClear, 254, kShapeClear}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = EncodeShapeFrame(c.width, c.height, -2, 7, c.pixels.data());
    ASSERT_TRUE(IsSoundFrame(bytes.data(), bytes.size(), 0));
    DecodedFrame frame;
    ASSERT_TRUE(DecodeShapeFrame(bytes.data(), bytes.size(), 0, frame));
    EXPECT_EQ(frame.width, c.width);
    EXPECT_EQ(frame.height, c.height);
    EXPECT_EQ(frame.hotX, -2);
    EXPECT_EQ(frame.hotY, 7);
    EXPECT_EQ(frame.pixels, c.pixels);
  }
}

TEST(ShapeFrameTest, DamagedFramesAreNotDecoded) {
  const std::vector<int16_t> pixels(12, 5);
  const std::vector<uint8_t> good = EncodeShapeFrame(4, 3, 0, 0, pixels.data());
  // Without its last byte the frame ends too early, so the decoder has to notice the end of the
  // buffer.
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> tooWide = good;
  PutInt32(tooWide, 0, 3);  // the runs now pass the frame's width
  std::vector<uint8_t> tooTall = good;
  PutInt32(tooTall, 4, kShapeMaxFrameSide + 1);
  for (const std::vector<uint8_t>* bytes : {&cut, &tooWide, &tooTall}) {
    DecodedFrame frame;
    // A marker value: a refused frame must not have touched the caller's DecodedFrame.
    frame.width = 99;
    EXPECT_FALSE(DecodeShapeFrame(bytes->data(), bytes->size(), 0, frame));
    EXPECT_EQ(frame.width, 99);  // left as it was
  }
}

TEST_F(FormatWritersTest, WholeFileIsReplacedOrLeftAsItWas) {
  WriteText("data", "old");
  ASSERT_TRUE(WriteWholeFile("data", std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(ReadBytes("data"), (std::vector<uint8_t>{'n', 'e', 'w'}));
  // The name beside the file is only a step on the way and is gone after a successful write.
  EXPECT_FALSE(std::filesystem::exists(BesideFileName("data")));
  // The name beside it cannot be made: the file keeps its old bytes.
  std::filesystem::create_directories(BesideFileName("data") + "/keep");
  // The folder at that name has an entry in it, so it cannot be cleared away by a plain remove.
  EXPECT_FALSE(WriteWholeFile("data", std::vector<uint8_t>{'x'}));
  EXPECT_EQ(ReadBytes("data"), (std::vector<uint8_t>{'n', 'e', 'w'}));
}

}  // namespace
