// The FluidSynth music service, rendered by calling its mixing function (no device, no clock): a
// song is heard, a stop waits for the beat and leaves silence, the master volume follows decibels,
// a damaged song is refused. One test opens SDL's dummy audio device to see the real start-up.
#include "platform/sdl/sdl_music.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <vector>

#include "midi_fixture.h"

namespace {

using namespace midi_fixture;

constexpr int kRate = SdlMusic::kSampleRate;
constexpr int kPiano = 0;

// The synthesiser dithers its 16-bit output, so silence measures about half a step.
constexpr double kSilence = 2.0;

double Rms(const std::vector<int16_t>& samples) {
  double sum = 0.0;
  for (const int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

class SdlMusicTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(music.StartWithoutDevice(128)) << "the General MIDI soundfont (timgm6mb-soundfont) is missing";
    const Bytes song = BeatSong(kPiano, 60, 8);  // four seconds at 120 a minute
    handle = music.LoadSong(song.data(), song.size());
    ASSERT_GT(handle, 0);
  }
  std::vector<int16_t> Render(double seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * kRate) * 2);
    music.Mix(samples.data(), static_cast<int>(samples.size() / 2));
    return samples;
  }

  SdlMusic music;
  int handle = 0;
};

TEST_F(SdlMusicTest, ASongIsHeardAndAStopAtTheBeatLeavesSilence) {
  EXPECT_LT(Rms(Render(0.2)), kSilence);
  ASSERT_TRUE(music.Play(handle, true));
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_GT(Rms(Render(0.7)), 300.0);
  // 0.7 s in: the next beat is at 1.0 s.
  music.Stop(false);
  Render(0.25);
  EXPECT_TRUE(music.IsPlaying());
  Render(0.1);
  EXPECT_FALSE(music.IsPlaying());
  // The last note rings out through its release, then nothing.
  Render(0.4);
  EXPECT_LT(Rms(Render(0.1)), kSilence);
}

TEST_F(SdlMusicTest, TheMasterVolumeIsInHundredthsOfADecibel) {
  auto level = [this](int hundredthsDb) {
    music.SetMasterVolume(hundredthsDb);
    music.Play(handle, true);
    const double rms = Rms(Render(0.4));
    music.Stop(true);
    Render(0.5);
    return rms;
  };
  const double full = level(0);
  struct Case {
    int hundredthsDb;
    double ratio;
  };
  for (const Case c : {Case{-600, 0.501}, Case{-2000, 0.1}, Case{-3300, 0.0224}}) {
    EXPECT_NEAR(level(c.hundredthsDb) / full, c.ratio, c.ratio * 0.1) << c.hundredthsDb;
  }
}

TEST_F(SdlMusicTest, ADamagedSongIsRefusedAndTheOthersStillPlay) {
  Bytes damaged = BeatSong(kPiano, 64, 4);
  damaged.resize(damaged.size() - 5);
  EXPECT_EQ(music.LoadSong(damaged.data(), damaged.size()), 0);
  EXPECT_FALSE(music.Play(0, false));
  EXPECT_FALSE(music.Play(handle + 1, false));
  EXPECT_TRUE(music.Play(handle, false));
  EXPECT_GT(Rms(Render(0.3)), 300.0);
  // Letting a playing song go stops it first: nothing is left to read its events.
  music.ReleaseSong(handle);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(music.Play(handle, false));
}

TEST(SdlMusicDeviceTest, StartsOnTheDummyDeviceAndFailsWhereThereIsNone) {
  struct Case {
    const char* driver;
    bool starts;
  };
  for (const Case c : {Case{"dummy", true}, Case{"no-such-sound-device", false}}) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    SdlMusic music;
    EXPECT_EQ(music.Start(128), c.starts);
    const Bytes song = BeatSong(kPiano, 60, 2);
    const int handle = music.LoadSong(song.data(), song.size());
    EXPECT_EQ(music.Play(handle, true), c.starts);
    EXPECT_EQ(music.IsPlaying(), c.starts);
    music.Shutdown();
    EXPECT_FALSE(music.IsPlaying());
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
