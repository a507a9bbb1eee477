/*
 * Checks KeyedRecord and StorageModule against records laid out by hand, so that a mistake shared
 * by reader and writer cannot hide. RecordBytes builds the bytes: a key count, then for each key a
 * length byte, the name, an offset and a size, then the data block with its own size in front.
 * KeyedRecordTest writes them to a file and reads them through stream_ into record_; both live for
 * the whole test, so records read in a row show what one leaves behind for the next. Some later
 * tests go the other way and check what the writers produce.
 */
#include "files/keyed_record.h"

#include <cstring>
#include <string>
#include <vector>

#include "files/file_stream.h"
#include "files/storage_module.h"
#include "files_fixture.h"

namespace {

// Lays out records byte by byte, independently of the record writer.
class RecordBytes {
public:
  // Least significant byte first: 0x0000BEEF becomes EF BE 00 00.
  RecordBytes& Word(uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }
  RecordBytes& Key(const std::string& name, uint32_t offset, uint32_t size) {
    return Key(static_cast<uint8_t>(name.size()), name, offset, size);
  }
  // Takes the length byte apart from the name, so a test can state it itself, as for a name with a
  // zero byte inside.
  RecordBytes& Key(uint8_t length, const std::string& name, uint32_t offset, uint32_t size) {
    bytes.push_back(length);
    bytes.insert(bytes.end(), name.begin(), name.end());
    return Word(offset).Word(size);
  }
  RecordBytes& Data(const std::vector<uint8_t>& data) {
    Word(static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
  }
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Le(std::initializer_list<uint32_t> words) {
  RecordBytes out;
  for (uint32_t w : words) out.Word(w);
  return out.bytes;
}

class KeyedRecordTest : public FilesTest {
protected:
  // Writes the bytes to a file and opens it at its start.
  void OpenBytes(const std::vector<uint8_t>& bytes) {
    WriteBytes("records", bytes);
    ASSERT_TRUE(stream_.Open("records", kFileModeRead));
  }
  // Ignores what GetValue returns, because a key that is present but too short also gives true.
  // The fallback that comes back shows that nothing was copied.
  int32_t Int(const char* key, int32_t fallback = -7) {
    int32_t value = fallback;
    record_.GetValue(key, &value, sizeof value);
    return value;
  }

  FileStream stream_;
  KeyedRecord record_;
};

TEST_F(KeyedRecordTest, EmptyRecordIsEightBytesAndHasNoKeys) {
  // The count and the block size are both 0 and take four bytes each. The entry for "x" lies
  // behind the record, so finding it would mean the reader went too far.
  OpenBytes(RecordBytes().Word(0).Data({}).Key("x", 0, 0).bytes);
  EXPECT_TRUE(record_.ReadKeyedRecord(stream_));
  EXPECT_EQ(stream_.Tell(), 8);
  EXPECT_TRUE(record_.IsReading());
  int32_t value = 5;
  EXPECT_FALSE(record_.GetValue("x", &value, 4));
  EXPECT_FALSE(record_.GetValue("", &value, 0));
  EXPECT_EQ(value, 5);
}

TEST_F(KeyedRecordTest, FirstOfTwoEqualNamesWins) {
  // The second "Hp" points at 22, so a search that took the last match would not give 11.
  OpenBytes(RecordBytes().Word(3).Key("Hp", 0, 4).Key("Hp", 4, 4).Key("Mp", 4, 4).Data(Le({11, 22})).bytes);
  ASSERT_TRUE(record_.ReadKeyedRecord(stream_));
  EXPECT_EQ(Int("Hp"), 11);
  EXPECT_EQ(Int("Mp"), 22);
  EXPECT_EQ(Int("hp"), -7);  // names are case-sensitive
  EXPECT_EQ(Int("H"), -7);
}

// A request has to fit both the size of the value and the data block. "Past" would end at 4 + 8 =
// 12 in a block of 8 bytes, and the end of "Far", 0xFFFFFFFE + 4, wraps to 2 in 32 bits, so a sum
// in that width would let it through.
TEST_F(KeyedRecordTest, ValuesThatDoNotHoldTheRequestCopyNothing) {
  // "Short" holds 2 bytes; "Past" reaches beyond the data block; "Far" has an offset near 2^32.
  OpenBytes(RecordBytes()
                .Word(4)
                .Key("Short", 0, 2)
                .Key("Past", 4, 8)
                .Key("Far", 0xFFFFFFFEu, 4)
                .Key("Ok", 4, 4)
                .Data(Le({0x0000BEEF, 99}))
                .bytes);
  ASSERT_TRUE(record_.ReadKeyedRecord(stream_));
  int32_t value = -1;
  EXPECT_TRUE(record_.GetValue("Short", &value, 4));  // present, but too short: nothing copied
  EXPECT_EQ(value, -1);
  uint16_t half = 0;
  EXPECT_TRUE(record_.GetValue("Short", &half, 2));
  EXPECT_EQ(half, 0xBEEF);
  std::array<int32_t, 2> pair = {-1, -1};
  record_.GetValue("Past", pair.data(), 8);
  EXPECT_EQ(pair, (std::array<int32_t, 2>{-1, -1}));
  EXPECT_EQ(Int("Far"), -7);
  EXPECT_EQ(Int("Ok"), 99);
}

TEST_F(KeyedRecordTest, KeyCountOutOfRangeEndsTheRecordAfterTheCount) {
  // 256 is the first count over the limit of 255; the last two are negative when taken as signed,
  // so a test against the upper limit alone would miss them.
  for (uint32_t count : {300u, 256u, 0xFFFFFFFFu, 0x80000000u}) {
    SCOPED_TRACE(count);
    // The next record starts right after the count; here it is a valid one-key record.
    OpenBytes(RecordBytes().Word(count).Word(1).Key("A", 0, 4).Data(Le({42})).bytes);
    record_.ReadKeyedRecord(stream_);
    EXPECT_EQ(record_.KeyCount(), 0);
    EXPECT_EQ(Int("A"), -7);
    EXPECT_EQ(stream_.Tell(), 4);
    record_.ReadKeyedRecord(stream_);
    EXPECT_EQ(Int("A"), 42);
    stream_.Close();
  }
}

TEST_F(KeyedRecordTest, LaterRecordsDoNotSeeEarlierKeys) {
  OpenBytes(RecordBytes()
                .Word(2)
                .Key("LongerName", 0, 4)
                .Key("B", 4, 4)
                .Data(Le({1, 2}))
                .Word(1)
                .Key("Long", 0, 4)
                .Data(Le({3}))
                .bytes);
  record_.ReadKeyedRecord(stream_);
  EXPECT_EQ(Int("B"), 2);
  record_.ReadKeyedRecord(stream_);
  EXPECT_EQ(Int("B"), -7);           // entry 1 is beyond the count now
  EXPECT_EQ(Int("LongerName"), -7);  // entry 0's name is only 4 bytes now
  EXPECT_EQ(Int("Long"), 3);
}

TEST_F(KeyedRecordTest, NameEndsAtItsFirstZeroByte) {
  OpenBytes(RecordBytes().Word(1).Key(8, std::string("Id\0junk!", 8), 0, 4).Data(Le({5})).bytes);
  record_.ReadKeyedRecord(stream_);
  EXPECT_EQ(Int("Id"), 5);
  EXPECT_EQ(Int(std::string("Id\0junk!", 8).c_str()), 5);
}

TEST_F(KeyedRecordTest, OverlongNamesAndBlocksStayInStep) {
  std::string name40(40, 'k');
  std::string name32(32, 'k');
  // The block is 100 bytes over the capacity. The surplus has to be read past, or the next record
  // would start in the middle of it.
  std::vector<uint8_t> big(KeyedRecord::kDataCapacity + 100, 0);
  big[0] = 9;
  big[KeyedRecord::kDataCapacity - 4] = 8;
  RecordBytes bytes;
  bytes.Word(3).Key(name40, 0, 4).Key(name32, 0, 4).Key("Tail", KeyedRecord::kDataCapacity - 4, 4).Data(big);
  bytes.Word(1).Key("Next", 0, 4).Data(Le({77}));
  OpenBytes(bytes.bytes);
  EXPECT_FALSE(record_.ReadKeyedRecord(stream_));  // the block did not fit
  EXPECT_EQ(Int(name40.c_str()), -7);              // longer than the table holds: matches nothing
  EXPECT_EQ(Int(name32.c_str()), 9);               // the 32-byte prefix is a different, real key
  EXPECT_EQ(Int("Tail"), 8);                       // what fits the block is kept
  EXPECT_TRUE(record_.ReadKeyedRecord(stream_));
  EXPECT_EQ(Int("Next"), 77);
}

TEST_F(KeyedRecordTest, CutOffFilesLeaveKeysMissing) {
  std::vector<uint8_t> whole = RecordBytes().Word(2).Key("A", 0, 4).Key("B", 8, 4).Data(Le({1, 2, 3})).bytes;
  // The whole record is 40 bytes: 4 for the count, 10 for each entry, 4 for the block size and 12
  // of data. "A" occupies bytes 28 to 31 and so is there from a cut of 32 on; "B" occupies 36 to
  // 39 and is incomplete at each cut tried.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    OpenBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
    EXPECT_FALSE(record_.ReadKeyedRecord(stream_));
    // Only a value whose bytes all arrived can be read.
    EXPECT_EQ(Int("B"), -7);
    EXPECT_EQ(Int("A"), cut >= whole.size() - 8 ? 1 : -7);
    stream_.Close();
  }
}

TEST_F(KeyedRecordTest, CutOffRecordDoesNotFindTheKeysOfTheRecordBefore) {
  RecordBytes bytes;
  bytes.Word(2).Key("A", 0, 4).Key("B", 4, 4).Data(Le({1, 2}));
  // The second record announces two keys, but the file ends inside its second entry.
  bytes.Word(2).Key("A", 0, 4).bytes.push_back(1);
  OpenBytes(bytes.bytes);
  ASSERT_TRUE(record_.ReadKeyedRecord(stream_));
  EXPECT_FALSE(record_.ReadKeyedRecord(stream_));
  // Only entries that arrived whole are counted, so the lookup cannot reach what the first record
  // left in entry 1.
  EXPECT_EQ(record_.KeyCount(), 1);
  int32_t value = -1;
  EXPECT_FALSE(record_.GetValue("B", &value, 4));  // entry 1 is the first record's
  EXPECT_TRUE(record_.GetValue("A", &value, 4));   // present, but its data never came
  EXPECT_EQ(value, -1);
}

TEST_F(KeyedRecordTest, Strings) {
  // A string value is a four-byte length followed by its characters. "Name" is 4 + 5 = 9 bytes,
  // "Lying" announces 100 characters but has one, and "Tiny" covers only half of a length.
  std::vector<uint8_t> data = Le({5});
  for (char c : std::string("Hello")) data.push_back(static_cast<uint8_t>(c));
  size_t lying = data.size();
  std::vector<uint8_t> tail = Le({100});
  data.insert(data.end(), tail.begin(), tail.end());
  data.push_back('x');
  OpenBytes(RecordBytes()
                .Word(3)
                .Key("Name", 0, 9)
                .Key("Lying", static_cast<uint32_t>(lying), 5)
                .Key("Tiny", 0, 2)
                .Data(data)
                .bytes);
  record_.ReadKeyedRecord(stream_);
  char name[16];
  std::memset(name, '#', sizeof name);
  EXPECT_TRUE(record_.GetString("Name", name));
  EXPECT_STREQ(name, "Hello");
  // A destination smaller than the text keeps what fits, still ended.
  char small[4] = {'#', '#', '#', '#'};
  EXPECT_TRUE(record_.GetString("Name", small));
  EXPECT_STREQ(small, "Hel");
  // A length beyond the value, or a value too short for the length: nothing copied.
  char untouched[8] = "keep";
  EXPECT_TRUE(record_.GetString("Lying", untouched));
  EXPECT_TRUE(record_.GetString("Tiny", untouched));
  EXPECT_STREQ(untouched, "keep");
  EXPECT_FALSE(record_.GetString("Missing", untouched));
}

TEST_F(KeyedRecordTest, WriterProducesTheRecordLayout) {
  KeyedRecord writer;
  ASSERT_TRUE(writer.AddInt("Hp", -2));
  ASSERT_TRUE(writer.AddString("Name", "Orc"));
  EXPECT_FALSE(writer.AddInt("", 1));
  EXPECT_FALSE(writer.AddInt(std::string(33, 'n'), 1));
  {
    FileStream out;
    ASSERT_TRUE(out.Open("written", kFileModeCreate));
    ASSERT_TRUE(writer.WriteKeyedRecord(out));
  }
  std::vector<uint8_t> data = Le({0xFFFFFFFEu, 3});
  data.insert(data.end(), {'O', 'r', 'c'});
  // "Name" is stored with size 7, four bytes of length and three characters, at offset 4 behind
  // "Hp".
  EXPECT_EQ(ReadBytes("written"), RecordBytes().Word(2).Key("Hp", 0, 4).Key("Name", 4, 7).Data(data).bytes);
  // The table and the block have room for 255 keys and 131072 bytes, no more.
  KeyedRecord full;
  // Values of no size use up the key table without touching the block, so the two limits are met
  // separately.
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(full.AddValue("k" + std::to_string(i), nullptr, 0));
  EXPECT_FALSE(full.AddValue("one more", nullptr, 0));
  full.Clear();
  std::vector<uint8_t> block(KeyedRecord::kDataCapacity);
  EXPECT_TRUE(full.AddValue("all", block.data(), KeyedRecord::kDataCapacity));
  EXPECT_FALSE(full.AddValue("more", block.data(), 1));
}

TEST_F(KeyedRecordTest, StorageModuleMarker) {
  const std::string marker = "STORAGEMODULE_V1";
  std::vector<uint8_t> record = RecordBytes().Word(1).Key("Level", 0, 4).Data(Le({12})).bytes;
  struct MarkerCase {
    std::string head;
    bool opens;
  };
  const MarkerCase cases[] = {{marker, true},
                              {"STORAGEMODULE_V2", false},
                              {"storagemodule_v1", false},
                              {"STORAGEMODULE_V", false},
                              {"", false}};
  // A head of the full 16 characters is followed by a valid record, so a refusal there is due to
  // the marker alone.
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.head);
    std::vector<uint8_t> bytes(c.head.begin(), c.head.end());
    // A cut-off marker leaves the file at 15 bytes or fewer.
    if (c.head.size() == marker.size()) bytes.insert(bytes.end(), record.begin(), record.end());
    WriteBytes("skills", bytes);
    StorageModule module;
    EXPECT_EQ(module.OpenForReading("skills"), c.opens);
    EXPECT_EQ(module.IsOpen(), c.opens);
    // This gives true even where the opening failed, so level is what shows whether a record was
    // read.
    EXPECT_TRUE(module.ReadNext());
    int32_t level = -1;
    module.GetValue("Level", &level, 4);
    EXPECT_EQ(level, c.opens ? 12 : -1);
  }
  EXPECT_EQ(manager_->Open("skills", kFileModeRead), 0);  // every module closed its file
  EXPECT_FALSE(StorageModule().OpenForReading("absent"));
}

TEST_F(KeyedRecordTest, StorageModuleWriteThenRead) {
  {
    StorageModule out;
    ASSERT_TRUE(out.OpenForWriting("skills"));
    for (int i = 0; i < 3; ++i) {
      out.Record().AddInt("Id", i * 10);
      out.Record().AddString("Name", "Skill" + std::to_string(i));
      // WriteNext has to leave the record empty. Otherwise the second one would hold "Id" twice,
      // and the first of the two, 0, would be found in place of 10.
      ASSERT_TRUE(out.WriteNext());
    }
  }
  StorageModule in;
  ASSERT_TRUE(in.OpenForReading("skills"));
  for (int i = 0; i < 3; ++i) {
    in.ReadNext();
    int32_t id = -1;
    char name[16] = {};
    in.GetValue("Id", &id, 4);
    in.GetString("Name", name);
    EXPECT_EQ(id, i * 10);
    EXPECT_EQ(std::string(name), "Skill" + std::to_string(i));
  }
}

}  // namespace
