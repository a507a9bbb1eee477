// The music file read back through the client's record container: the song table lists every
// song, and each song is a well-formed Standard MIDI File that loops on a bar line.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../support/temp_game_folder.h"
#include "datagen/music/file.h"
#include "files/components.h"
#include "files/file_manager.h"
#include "files/record_file.h"

using namespace datagen;

namespace {

// What the walker learns from one file.
struct SmfSummary {
  bool valid = false;
  int format = -1, division = 0, declaredTracks = 0;
  std::vector<uint32_t> trackEnds;  // tick of each track's end of track
  uint32_t microsPerQuarter = 0;
  std::set<int> playingChannels;     // channels with note-ons
  std::set<int> programmedChannels;  // channels with a program change
  int hangingNotes = 0;              // note-ons never released
};

class Reader {
public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Has(size_t n) const { return at_ + n <= size_; }
  uint32_t Big(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | data_[at_++];
    return v;
  }
  bool VariableLength(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (!Has(1)) return false;
      const uint8_t b = data_[at_++];
      value = value << 7 | (b & 0x7F);
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  uint8_t Byte() { return data_[at_++]; }
  void Skip(size_t n) { at_ += n; }
  size_t At() const { return at_; }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Walks one MTrk body; false on anything malformed or a missing end of track.
bool WalkTrack(Reader& r, size_t end, SmfSummary& s) {
  uint32_t tick = 0;
  uint8_t status = 0;
  std::map<int, int> open;  // channel * 128 + key -> sounding count
  while (r.At() < end) {
    uint32_t delta = 0;
    if (!r.VariableLength(delta) || !r.Has(1)) return false;
    tick += delta;
    uint8_t b = r.Byte();
    if (b == 0xFF) {
      if (!r.Has(1)) return false;
      const uint8_t kind = r.Byte();
      uint32_t length = 0;
      if (!r.VariableLength(length) || r.At() + length > end) return false;
      if (kind == 0x51 && length == 3) {
        s.microsPerQuarter = r.Big(3);
      } else {
        r.Skip(length);
      }
      if (kind == 0x2F) {
        if (r.At() != end) return false;  // end of track must be the last event
        s.trackEnds.push_back(tick);
        for (const auto& [note, count] : open) s.hangingNotes += count;
        return true;
      }
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {
      uint32_t length = 0;
      if (!r.VariableLength(length) || r.At() + length > end) return false;
      r.Skip(length);
      continue;
    }
    if (b & 0x80)
      status = b;
    else if (status == 0)
      return false;  // running status with nothing to run on
    const int channel = status & 0x0F, kind = status & 0xF0;
    const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    uint8_t d[2] = {0, 0};
    int have = 0;
    if (!(b & 0x80)) d[have++] = b;
    for (; have < dataBytes; ++have) {
      if (r.At() >= end) return false;
      d[have] = r.Byte();
    }
    if ((d[0] | d[1]) & 0x80) return false;
    if (kind == 0x90 && d[1] > 0) {
      s.playingChannels.insert(channel);
      ++open[channel * 128 + d[0]];
    } else if (kind == 0x80 || kind == 0x90) {
      auto found = open.find(channel * 128 + d[0]);
      if (found == open.end() || found->second == 0) return false;  // released a silent note
      --found->second;
    } else if (kind == 0xC0) {
      s.programmedChannels.insert(channel);
    }
  }
  return false;
}

SmfSummary WalkSmf(const std::vector<uint8_t>& bytes) {
  SmfSummary s;
  Reader r(bytes.data(), bytes.size());
  if (!r.Has(14) || std::memcmp(bytes.data(), "MThd", 4) != 0) return s;
  r.Skip(4);
  if (r.Big(4) != 6) return s;
  s.format = static_cast<int>(r.Big(2));
  s.declaredTracks = static_cast<int>(r.Big(2));
  s.division = static_cast<int>(r.Big(2));
  while (r.At() < bytes.size()) {
    if (!r.Has(8) || std::memcmp(bytes.data() + r.At(), "MTrk", 4) != 0) return s;
    r.Skip(4);
    const size_t length = r.Big(4);
    const size_t end = r.At() + length;
    if (end > bytes.size() || !WalkTrack(r, end, s)) return s;
  }
  s.valid = static_cast<int>(s.trackEnds.size()) == s.declaredTracks;
  return s;
}

class MusicFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = gFileManager;
    gFileManager = &files_;
    ASSERT_TRUE(WriteMusicFile(folder_.Path() + "/Data04"));
    ASSERT_TRUE(file_.Open("Data04", 0, 0));
  }
  void TearDown() override {
    file_.Close();
    gFileManager = previous_;
  }
  std::vector<uint8_t> Entry(int i) {
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(file_.RecordSize(i), 0)));
    bytes.resize(
        static_cast<size_t>(std::max(file_.ReadRecord(bytes.data(), static_cast<int32_t>(bytes.size()), i), 0)));
    return bytes;
  }

  TempGameFolder folder_;
  FileManager files_;
  FileManager* previous_ = nullptr;
  RecordFile file_;
};

TEST_F(MusicFileTest, SongTableNamesEverySongAtItsRecord) {
  const std::vector<uint8_t> table = Entry(0);
  ASSERT_EQ(table.size(), 4u + 128u * 272u);
  int32_t count = 0;
  std::memcpy(&count, table.data(), 4);
  EXPECT_EQ(count, kSongRecordCount);
  const char* names[] = {"", "WORLD1", "WORLD2", "WORLD3", "WORLD4", "WORLD5", "WORLD6", "TITLE", "DEATH"};
  for (int i = 0; i < 128; ++i) {
    const char* name = reinterpret_cast<const char*>(table.data() + 4 + 272 * i + 4);
    const std::string expected = i < 9 ? names[i] : "";
    EXPECT_EQ(std::string(name, strnlen(name, 256)), expected) << i;
    // The data pointer is the client's to fill.
    int32_t pointer = 1;
    std::memcpy(&pointer, table.data() + 4 + 272 * i + 268, 4);
    EXPECT_EQ(pointer, 0);
    if (i >= 1 && i < 9) {
      EXPECT_GT(file_.RecordSize(i), 0) << i;
    }
  }
  EXPECT_EQ(kTitleSongRecord, 7);
  EXPECT_EQ(kDeathSongRecord, 8);
}

TEST_F(MusicFileTest, EverySongIsAStandardMidiFileThatLoopsOnABar) {
  for (int i = 1; i <= kSongRecordCount; ++i) {
    SCOPED_TRACE(i);
    const SmfSummary s = WalkSmf(Entry(i));
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.format, 1);
    EXPECT_GE(s.declaredTracks, 4);  // conductor and at least three instruments
    ASSERT_GT(s.division, 0);
    ASSERT_GT(s.microsPerQuarter, 0u);
    // Every track ends together on a bar line, with nothing left sounding.
    for (uint32_t end : s.trackEnds) EXPECT_EQ(end, s.trackEnds.front());
    EXPECT_EQ(s.trackEnds.front() % (4u * s.division), 0u);
    EXPECT_EQ(s.hangingNotes, 0);
    const double seconds = s.trackEnds.front() / static_cast<double>(s.division) * s.microsPerQuarter / 1e6;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 90.0);
    EXPECT_GE(s.playingChannels.size(), 3u);
    for (int channel : s.playingChannels) {
      if (channel != 9) {
        EXPECT_EQ(s.programmedChannels.count(channel), 1u) << "channel " << channel;
      }
    }
  }
}

TEST(MusicWalkerTest, RejectsDamagedFiles) {
  // The walker must itself catch faults, or the test above proves nothing.
  const std::vector<uint8_t> good = {'M', 'T', 'h', 'd', 0,  0, 0,    6,  0,   1,    0,    1,  1, 0xE0, 'M',  'T',  'r',
                                     'k', 0,   0,   0,   12, 0, 0x90, 60, 100, 0x60, 0x90, 60, 0, 0,    0xFF, 0x2F, 0};
  ASSERT_TRUE(WalkSmf(good).valid);
  std::vector<uint8_t> cut = good;
  cut.resize(cut.size() - 3);
  std::vector<uint8_t> noEnd = good;
  noEnd[noEnd.size() - 2] = 0x01;  // end of track turned into a text event
  std::vector<uint8_t> hanging = good;
  hanging[hanging.size() - 6] = 61;  // releases another key: 60 keeps sounding, 61 was never struck
  for (const auto& bad : {cut, noEnd, hanging}) EXPECT_FALSE(WalkSmf(bad).valid && WalkSmf(bad).hangingNotes == 0);
}

}  // namespace
