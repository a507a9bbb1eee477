// The music manager on the real synthesiser, each frame followed by that frame's samples from the
// mixing function: what the state machine decides is what is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "music_fixture.h"
#include "platform/headless_platform.h"
#include "platform/sdl/sdl_music.h"

namespace {

constexpr int kFramesPerVideoFrame = SdlMusic::kSampleRate / 60;
constexpr float kFrame = static_cast<float>(kFramesPerVideoFrame) / SdlMusic::kSampleRate;
// The synthesiser dithers its output: silence measures about half a step.
constexpr double kSilence = 2.0;
constexpr double kSound = 100.0;

// The synthesiser without a device: the test renders every sample itself.
class OfflineMusic : public SdlMusic {
public:
  bool Start(int channels) override { return StartWithoutDevice(channels); }
};

class OfflinePlatform : public HeadlessPlatform {
public:
  MusicService& Music() override { return music; }
  OfflineMusic music;
};

class MusicRenderTest : public MusicTest {
protected:
  Platform& PlatformUnderTest() override { return platform; }
  // Runs frames for seconds, each followed by its samples: the level of each frame's samples.
  std::vector<double> Run(float seconds) {
    std::vector<double> levels;
    std::vector<int16_t> samples(static_cast<size_t>(kFramesPerVideoFrame) * 2);
    for (float t = 0.0f; t < seconds; t += kFrame) {
      Frame(kFrame);
      platform.music.Mix(samples.data(), kFramesPerVideoFrame);
      double sum = 0.0;
      for (const int16_t s : samples) sum += static_cast<double>(s) * s;
      levels.push_back(std::sqrt(sum / static_cast<double>(samples.size())));
    }
    return levels;
  }

  OfflinePlatform platform;
};

TEST_F(MusicRenderTest, TheTitleSongIsHeard) {
  MusicManager& music = Install(MusicFile(FixtureSongs()));
  ASSERT_TRUE(music.Enabled()) << "the General MIDI soundfont (timgm6mb-soundfont) is missing";
  music.SetVolume(MusicVolumeFromSetting(50));
  music.PlayByName("TITLE", true);
  const std::vector<double> levels = Run(2.0f);
  EXPECT_GT(*std::max_element(levels.begin(), levels.end()), kSound);
}

TEST_F(MusicRenderTest, ASwitchIsSoundThenSilenceThenTheNewSong) {
  MusicManager& music = Install(MusicFile(FixtureSongs()));
  ASSERT_TRUE(music.Enabled());
  music.PlayByNumber(3, true);
  Run(0.7f);
  music.PlayByNumber(5, true);
  // Song 3 is 0.7 s in: it ends on its beat at 1.0 s (its note of 0.5 s rings out through its
  // release), the half-second pause follows, and song 5 starts near 1.5 s.
  const std::vector<double> levels = Run(1.3f);
  auto frameAt = [](float seconds) { return static_cast<size_t>(seconds / kFrame); };
  EXPECT_GT(levels[frameAt(0.0f)], kSound);  // the old song's note of 0.5 s
  // From the beat at 1.0 s to the end of the pause nothing new sounds: the last note only fades.
  for (size_t i = frameAt(0.3f); i < frameAt(0.79f); ++i) {
    EXPECT_LE(levels[i + 1], levels[i] * 1.05 + kSilence) << "a sound at " << 0.7 + i * kFrame << " s";
  }
  EXPECT_LT(levels[frameAt(0.75f)], kSilence);
  EXPECT_GT(*std::max_element(levels.begin() + static_cast<ptrdiff_t>(frameAt(0.85f)), levels.end()), kSound);
  EXPECT_EQ(music.CurrentState(), MusicManager::kPlaying);
}

}  // namespace
