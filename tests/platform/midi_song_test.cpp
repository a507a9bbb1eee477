// Reading Standard MIDI Files into one event list: tracks merged in time order, tempo kept, and
// every kind of damage refused without reading past the bytes.
#include "platform/midi_song.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi_fixture.h"

namespace {

using namespace midi_fixture;

TEST(MidiSongTest, TracksMergeInTimeOrderWithRunningStatusAndTempo) {
  // The second note event of the first track, {60, 0}, has no status byte and runs on the 0x90
  // before it. The second track puts a system exclusive event between its notes, which must be
  // skipped by its length and leave no event in the list.
  const Bytes file = File(
      96,
      {Track({Tempo(0, 400000), Event(0, {0xC0, 5}), Event(96, {0x90, 60, 100}), Event(96, {60, 0}), EndOfTrack(0)}),
       Track({Event(48, {0x91, 64, 90}), Event(0, {0xF0, 0x02, 0x7E, 0xF7}), Event(200, {0x81, 64, 0}),
              EndOfTrack(40)})});
  MidiSong song;
  ASSERT_TRUE(song.Read(file.data(), file.size()));
  EXPECT_EQ(song.Division(), 96);
  // The second track ends at 48 + 0 + 200 + 40 = 288, the first already at 96 + 96 = 192.
  EXPECT_EQ(song.Length(), 288u);  // the second track ends last
  struct Expected {
    uint32_t tick;
    uint8_t status, data1, data2;
  };
  // The tempo event has zero data bytes and carries its value in microsPerQuarter. The note-on
  // with velocity 0 at tick 192 stays a note-on and is not turned into 0x80.
  const std::vector<Expected> expected = {{0, MidiSong::kTempoStatus, 0, 0},
                                          {0, 0xC0, 5, 0},
                                          {48, 0x91, 64, 90},
                                          {96, 0x90, 60, 100},
                                          {192, 0x90, 60, 0},
                                          {248, 0x81, 64, 0}};
  // A wrong count stops the test here, before the loop could index past the shorter list.
  ASSERT_EQ(song.Events().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const MidiEvent& event = song.Events()[i];
    EXPECT_EQ(event.tick, expected[i].tick) << i;
    EXPECT_EQ(event.status, expected[i].status) << i;
    EXPECT_EQ(event.data1, expected[i].data1) << i;
    EXPECT_EQ(event.data2, expected[i].data2) << i;
  }
  EXPECT_EQ(song.Events()[0].microsPerQuarter, 400000u);
}

TEST(MidiSongTest, DamagedFilesAreRefusedAndLeaveTheSongEmpty) {
  const Bytes good = BeatSong(0, 60, 2);
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes truncated = good;
  // The last three bytes are the end-of-track event, while the track's length still counts them.
  truncated.resize(good.size() - 3);
  Bytes trackTooLong = good;
  // The header takes bytes 0 to 13 and the track tag 14 to 17, so the length fills 18 to 21. It
  // becomes 127, though only 34 bytes follow.
  trackTooLong[21] = 0x7F;  // the MTrk length's low byte
  Bytes moreTracksDeclared = good;
  moreTracksDeclared[11] = 2;
  Bytes noDivision = good;
  noDivision[12] = noDivision[13] = 0;
  Bytes formatThree = good;
  formatThree[9] = 3;
  // The song of days runs 2 * 268,435,455 ticks, about 5.6 million quarter notes at 96 ticks each,
  // or some 32 days at the default 120 a minute.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"header only", Bytes(good.begin(), good.begin() + 14)},
      {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}},
      {"cut inside a track", truncated},
      {"track longer than the file", trackTooLong},
      {"fewer tracks than declared", moreTracksDeclared},
      {"division 0", noDivision},
      {"unknown format", formatThree},
      {"no end of track", File(96, {Track({Event(0, {0x90, 60, 100})})})},
      {"running status with nothing to run on", File(96, {Track({Event(0, {60, 100}), EndOfTrack(0)})})},
      {"data byte with its top bit", File(96, {Track({Event(0, {0x90, 0x80, 100}), EndOfTrack(0)})})},
      {"meta event longer than its track", File(96, {Track({Event(0, {0xFF, 0x01, 0x40, 'a'})})})},
      {"delta time of five bytes", File(96, {Bytes{0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00}})},
      {"song of days", File(96, {Track({Event(0x0FFFFFFF, {0x90, 60, 1}), EndOfTrack(0x0FFFFFFF)})})},
      {"system byte in a track", File(96, {Track({Event(0, {0xF8}), EndOfTrack(0)})})},
  };
  for (const Case& c : cases) {
    MidiSong song;
    EXPECT_FALSE(song.Read(c.bytes.data(), c.bytes.size())) << c.what;
    EXPECT_TRUE(song.Events().empty()) << c.what;
    EXPECT_EQ(song.Length(), 0u) << c.what;
  }
  MidiSong song;
  // The undamaged file must read, or the refusals above would prove nothing about the damage.
  EXPECT_TRUE(song.Read(good.data(), good.size()));
}

TEST(MidiSongTest, SmpteTimeCountsTicksPerSecond) {
  Bytes file = BeatSong(0, 60, 1);
  // As a signed byte 0xE7 is -25, so with 40 ticks a frame the song counts 25 * 40 = 1000 ticks a
  // second. Division 0 marks this kind of time.
  file[12] = 0xE7;  // -25 frames a second
  file[13] = 40;    // ticks a frame
  MidiSong song;
  ASSERT_TRUE(song.Read(file.data(), file.size()));
  EXPECT_EQ(song.Division(), 0);
  EXPECT_EQ(song.SmpteTicksPerSecond(), 1000);
}

TEST(MidiTimingTest, DivisionComesFromTheHeaderAndBeatsFromTheTicks) {
  const uint8_t header[14] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
  EXPECT_EQ(MidiDivision(header, sizeof(header)), 480);
  // One byte short, the header lacks the division's low byte, and the answer is 0.
  EXPECT_EQ(MidiDivision(header, 13), 0);
  uint8_t smpte[14];
  std::copy(header, header + 14, smpte);
  smpte[12] = 0xE7;
  EXPECT_EQ(MidiDivision(smpte, sizeof(smpte)), 0);
  struct Case {
    int tick, division, next;
  };
  // A tick already on a beat moves to the following one, so 480 gives 960. Tick 1000 at 96 lies in
  // beat 10 and gives 11 * 96 = 1056. A negative tick gives the first beat after the start, and
  // division 0 returns the tick unchanged.
  for (const Case& c : {Case{0, 480, 480}, Case{479, 480, 480}, Case{480, 480, 960}, Case{1000, 96, 1056},
                        Case{-5, 96, 96}, Case{77, 0, 77}}) {
    EXPECT_EQ(NextBeatTick(c.tick, c.division), c.next) << c.tick << " / " << c.division;
  }
}

}  // namespace
