// The sequencer on a sink that notes the frame each event is sent at: events land on the sample
// their tick falls on, a stop waits for the beat, a new song follows on that beat, a loop goes
// back to the start and a song played once ends.
#include "platform/midi_sequencer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi_fixture.h"

namespace {

using namespace midi_fixture;

// 1000 frames a second: at 120 quarter notes a minute and 480 ticks a quarter, one beat is 500
// frames and one tick about 1.04 frames.
constexpr int kRate = 1000;

struct Sent {
  long frame;
  std::string what;
  bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& sent) {
  return out << sent.frame << ":" << sent.what;
}

class RecordingSink : public MidiSink {
public:
  void ChannelMessage(uint8_t status, uint8_t data1, uint8_t /*data2*/) override {
    sent.push_back({frame, (status & 0xF0) == 0x90   ? "on " + std::to_string(data1)
                           : (status & 0xF0) == 0x80 ? "off " + std::to_string(data1)
                                                     : "msg"});
  }
  void ReleaseAll() override { sent.push_back({frame, "release"}); }
  void SilenceAll() override { sent.push_back({frame, "silence"}); }
  void ResetChannels() override { sent.push_back({frame, "reset"}); }

  long frame = 0;
  std::vector<Sent> sent;
};

class SequencerTest : public ::testing::Test {
protected:
  // Renders until frame `until`, as the mixing function does, in steps of at most maxStep.
  void RunTo(long until, int maxStep = 64) {
    while (sink.frame < until) {
      const int step = sequencer.Step(static_cast<int>(std::min<long>(maxStep, until - sink.frame)));
      sink.frame += step;
    }
  }
  // The note events (and the sink's calls) only, programs and tempo left out.
  std::vector<Sent> Notes() const {
    std::vector<Sent> notes;
    for (const Sent& s : sink.sent) {
      if (s.what != "msg") notes.push_back(s);
    }
    return notes;
  }
  static MidiSong Read(const Bytes& bytes) {
    MidiSong song;
    EXPECT_TRUE(song.Read(bytes.data(), bytes.size()));
    return song;
  }

  RecordingSink sink;
  MidiSequencer sequencer{kRate, sink};
};

TEST_F(SequencerTest, EventsLandOnTheFrameOfTheirTickWhateverTheStepSize) {
  const MidiSong song = Read(File(480, {Track({Event(0, {0x90, 60, 100}), Event(240, {0x80, 60, 0}), Tempo(0, 250000),
                                               Event(240, {0x90, 62, 100}), EndOfTrack(480)})}));
  for (const int maxStep : {1, 64, 4096}) {
    SCOPED_TRACE(maxStep);
    sink = RecordingSink{};
    sequencer.Play(&song, false);
    RunTo(2000, maxStep);
    // Half a beat at 120 a minute is 250 frames; after the tempo doubles, half a beat is 125.
    const std::vector<Sent> expected = {{0, "reset"}, {0, "on 60"}, {250, "off 60"}, {375, "on 62"}, {625, "release"}};
    EXPECT_EQ(Notes(), expected);
    EXPECT_FALSE(sequencer.Playing());
  }
}

TEST_F(SequencerTest, StopAtBeatWaitsForTheBeatAndDropsItsNotes) {
  const MidiSong song = Read(BeatSong(0, 60, 8));
  sequencer.Play(&song, true);
  RunTo(600);  // just past the second beat (500)
  sequencer.StopAtBeat();
  EXPECT_TRUE(sequencer.Playing());
  RunTo(2000);
  const std::vector<Sent> expected = {{0, "reset"},   {0, "on 60"},    {250, "off 60"},
                                      {500, "on 60"}, {750, "off 60"}, {1000, "release"}};
  EXPECT_EQ(Notes(), expected);
  EXPECT_FALSE(sequencer.Playing());
}

TEST_F(SequencerTest, ANewSongFollowsOnTheBeatOfTheOldOne) {
  const MidiSong first = Read(BeatSong(0, 60, 8));
  const MidiSong second = Read(BeatSong(0, 72, 8));
  sequencer.Play(&first, true);
  RunTo(100);
  sequencer.Play(&second, false);
  EXPECT_TRUE(sequencer.Uses(&second));
  RunTo(800);
  const std::vector<Sent> expected = {{0, "reset"},   {0, "on 60"},   {250, "off 60"}, {500, "release"},
                                      {500, "reset"}, {500, "on 72"}, {750, "off 72"}};
  EXPECT_EQ(Notes(), expected);
  EXPECT_TRUE(sequencer.Playing());
  sequencer.StopNow();
  EXPECT_FALSE(sequencer.Playing());
  EXPECT_EQ(sink.sent.back().what, "silence");
}

TEST_F(SequencerTest, ALoopingSongGoesBackToItsStartAtItsEnd) {
  const MidiSong song = Read(BeatSong(0, 60, 2));  // 1000 frames long
  sequencer.Play(&song, true);
  RunTo(1300);
  const std::vector<Sent> expected = {{0, "reset"},    {0, "on 60"},      {250, "off 60"}, {500, "on 60"},
                                      {750, "off 60"}, {1000, "release"}, {1000, "on 60"}, {1250, "off 60"}};
  EXPECT_EQ(Notes(), expected);
  EXPECT_TRUE(sequencer.Playing());
}

}  // namespace
