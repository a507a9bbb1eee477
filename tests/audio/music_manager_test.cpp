// The music manager's state machine on the headless music service and a drivable frame clock:
// a switch lets the old song end on its beat, pauses half a second and starts the new one; names
// match exactly; a stop and a play in a row ask for one stop; damaged files and songs are refused
// with a trace while the rest still plays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "music_fixture.h"
#include "platform/headless_platform.h"

namespace {

using midi_fixture::BeatSong;
using ::testing::HasSubstr;

// The clock steps in 60ths of a second, so the half-second pause is about 30 frames, and checks on
// measured time need a margin of a frame or so.
constexpr float kFrame = 1.0f / 60.0f;

// The platform lives here while the manager lives in the base class, so it is destroyed before the
// base's members. That is sound because the base's TearDown has already reset the manager, which
// needs the music service to let its songs go.
class MusicManagerTest : public MusicTest {
protected:
  Platform& PlatformUnderTest() override { return platform; }
  RecordingMusicService& Service() { return platform.music; }
  int Calls(const std::string& call) const {
    // Matches whole entries of the call log, so counting "Stop" does not count "StopAtBeat".
    return static_cast<int>(std::count(platform.music.calls.begin(), platform.music.calls.end(), call));
  }
  // Frames until the manager reaches state (at most a few seconds' worth); the time it took.
  float FramesUntil(int32_t state) {
    float elapsed = 0.0f;
    // Gives up after 600 frames, ten seconds of test time, without failing. Callers therefore
    // check the state, or something that depends on it, afterwards. If the state already holds, no
    // frame runs and the result is 0.
    for (int i = 0; i < 600 && manager_->CurrentState() != state; ++i) {
      Frame(kFrame);
      elapsed += kFrame;
    }
    return elapsed;
  }
  // The service's handle of a record's song: songs load in record order.
  static int HandleOf(int record) {
    const auto songs = FixtureSongs();
    // Handles count from 1 in load order, not by record: records 1, 3, 5 and 7 get 1, 2, 3 and 4.
    // This holds just for a manager loaded with FixtureSongs() unchanged; a record not in that
    // list would give 5.
    return static_cast<int>(
               std::find_if(songs.begin(), songs.end(), [&](const auto& s) { return s.record == record; }) -
               songs.begin()) +
           1;
  }
  bool AnyTraceHas(const std::string& text) const {
    return std::any_of(platform.traces.begin(), platform.traces.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  HeadlessPlatform platform;
};

TEST_F(MusicManagerTest, ASwitchEndsTheOldSongOnItsBeatPausesHalfASecondAndLoopsTheNewOne) {
  MusicManager& music = Install(MusicFile(FixtureSongs()));
  music.PlayByNumber(3, true);
  FramesUntil(MusicManager::kPlaying);
  ASSERT_EQ(Service().currentSong, HandleOf(3));

  music.PlayByNumber(5, true);
  EXPECT_EQ(music.CurrentState(), MusicManager::kSwitching);
  EXPECT_EQ(Calls("StopAtBeat"), 1);
  // Song 3 plays on until its beat comes.
  for (int i = 0; i < 30; ++i) Frame(kFrame);
  EXPECT_EQ(music.CurrentState(), MusicManager::kSwitching);
  EXPECT_EQ(Service().currentSong, HandleOf(3));

  Service().PassBeat();
  // The beat ends the song in the service; the manager takes it up in its next update, hence the
  // single frame before the state is checked.
  Frame(kFrame);
  ASSERT_EQ(music.CurrentState(), MusicManager::kPausing);
  const int playsBefore = Calls("Play");
  // Stops on the first frame in kStarting, before the new song is played, which is why the count
  // of Play calls must still be unchanged below.
  const float paused = FramesUntil(MusicManager::kStarting);
  // Time is added in whole frames, so the pause may measure a frame more or less than 30; the
  // margin is 1.5 frames, or 0.025 s.
  EXPECT_NEAR(paused, 0.5f, kFrame * 1.5f);
  EXPECT_EQ(Calls("Play"), playsBefore);  // silence all through the pause
  FramesUntil(MusicManager::kPlaying);
  EXPECT_EQ(Service().currentSong, HandleOf(5));
  EXPECT_TRUE(Service().lastLoop);
  EXPECT_EQ(Calls("StopAtBeat"), 1);
}

TEST_F(MusicManagerTest, NamesMatchExactlyAndAnythingElseIsSilence) {
  MusicManager& music = Install(MusicFile(FixtureSongs()));
  struct Case {
    const char* name;
    int32_t record;
  };
  // Record 0 holds the song table, so it can stand for "no song". Different case, a trailing space
  // and an empty name must each give 0 rather than the nearest title.
  for (const Case c : {Case{"TITLE", 7}, Case{"title", 0}, Case{"TITLE ", 0}, Case{"WORLD5", 5}, Case{"", 0}}) {
    SCOPED_TRACE(c.name);
    // Each case begins from silence, so a song left playing by the case before cannot pass for
    // this one's result.
    music.Stop(true);
    FramesUntil(MusicManager::kSilent);
    music.PlayByName(c.name, true);
    EXPECT_EQ(music.RequestedSong(), c.record);
    for (int i = 0; i < 10; ++i) Frame(kFrame);
    EXPECT_EQ(Service().playing, c.record != 0);
    // A request for no song does not fall back to kSilent: the manager is still in kStarting after
    // ten frames.
    EXPECT_EQ(music.CurrentState(), c.record != 0 ? MusicManager::kPlaying : MusicManager::kStarting);
  }
  // Record numbers outside the table are records without data too.
  for (const int32_t record : {0, 2, 127, 128, -1, 100000}) {
    // Record 2 lies inside the table but between two songs, where MusicFile leaves an empty
    // record.
    music.Stop(true);
    music.PlayByNumber(record, false);
    for (int i = 0; i < 10; ++i) Frame(kFrame);
    EXPECT_FALSE(Service().playing) << record;
  }
}

TEST_F(MusicManagerTest, StopThenPlayGoesFromStoppingToSwitchingWithOneStopRequest) {
  MusicManager& music = Install(MusicFile(FixtureSongs()));
  music.PlayByNumber(3, true);
  FramesUntil(MusicManager::kPlaying);
  music.Stop(false);
  EXPECT_EQ(music.CurrentState(), MusicManager::kStopping);
  // The stop already asked for is still waiting for its beat, so the play changes just what
  // follows it: the state moves on and the count of StopAtBeat stays at 1.
  music.PlayByNumber(5, false);
  EXPECT_EQ(music.CurrentState(), MusicManager::kSwitching);
  EXPECT_EQ(Calls("StopAtBeat"), 1);
  Service().PassBeat();
  Frame(kFrame);
  EXPECT_EQ(music.CurrentState(), MusicManager::kPausing);
  EXPECT_NEAR(FramesUntil(MusicManager::kStarting), 0.5f, kFrame * 1.5f);
  FramesUntil(MusicManager::kPlaying);
  EXPECT_EQ(Service().currentSong, HandleOf(5));
  EXPECT_FALSE(Service().lastLoop);
  EXPECT_EQ(Calls("StopAtBeat"), 1);

  // At once: the song ends now, and the manager comes to rest without waiting for a beat.
  music.Stop(true);
  // Checked before a frame runs: the service falls silent within Stop(true) itself, while the
  // state needs one update to reach kSilent.
  EXPECT_FALSE(Service().playing);
  Frame(kFrame);
  EXPECT_EQ(music.CurrentState(), MusicManager::kSilent);
}

TEST_F(MusicManagerTest, TheVolumeSettingBecomesHundredthsOfADecibel) {
  struct Case {
    int32_t setting, hundredthsDb;
  };
  // Each step of the setting adds 40 to -3300, so 50 gives -3300 + 2000 = -1300 and 100 gives 700.
  // Settings outside 0 to 100 are held to the nearer end; the INT32 limits need that done before
  // multiplying, as 40 times either would overflow.
  for (const Case c : {Case{0, -3300}, Case{50, -1300}, Case{100, 700}, Case{-7, -3300}, Case{INT32_MIN, -3300},
                       Case{INT32_MAX, 700}}) {
    EXPECT_EQ(MusicVolumeFromSetting(c.setting), c.hundredthsDb) << c.setting;
  }
  MusicManager& music = Install(MusicFile(FixtureSongs()));
  music.SetVolume(MusicVolumeFromSetting(0));
  EXPECT_EQ(music.Volume(), -3300);
  EXPECT_EQ(Service().volume, -3300);
}

TEST_F(MusicManagerTest, ADamagedSongIsRefusedWithATraceAndTheOthersStillPlay) {
  std::vector<FixtureSong> songs = FixtureSongs();
  midi_fixture::Bytes damaged = BeatSong(0, 60, 4);
  damaged.resize(damaged.size() / 2);
  // MusicFile places songs by record number, so this one sits between songs 1 and 3 although it is
  // added last.
  songs.push_back({2, "BROKEN", damaged});
  MusicManager& music = Install(MusicFile(songs));
  EXPECT_TRUE(AnyTraceHas("song 2 \"BROKEN\" is not a readable MIDI file"));
  EXPECT_FALSE(music.HasSong(2));
  for (const int32_t record : {1, 3, 5, 7}) EXPECT_TRUE(music.HasSong(record)) << record;
  music.PlayByNumber(2, true);
  for (int i = 0; i < 10; ++i) Frame(kFrame);
  EXPECT_FALSE(Service().playing);
  // The refused request must not leave the manager stuck: a good song asked for next still starts.
  music.PlayByName("TITLE", true);
  FramesUntil(MusicManager::kPlaying);
  EXPECT_TRUE(Service().playing);
}

TEST_F(MusicManagerTest, DamagedMusicFilesLoadWhatIsSoundAndNeverReadPastTheirBytes) {
  const std::string good = MusicFile(FixtureSongs());
  std::string unterminated(good);
  // The title's slot gets a name of all 256 bytes with no terminating zero.
  const auto title = static_cast<ptrdiff_t>(unterminated.find("TITLE"));
  // The fill covers the whole name field and overwrites its zeros, but stays inside the 272-byte
  // slot, so the data after it is untouched.
  std::fill(unterminated.begin() + title, unterminated.begin() + title + MusicManager::kNameSize, 'T');
  struct Case {
    const char* what;
    std::string file;
    std::vector<int32_t> loaded;
  };
  // The count limits how many songs load, not the highest record: a count of 2 gives records 1 and
  // 3. The cut file keeps 8 + 64 + 2000 = 2072 bytes, fewer than the 4 + 8 * 272 = 2180 that the
  // table needs to reach the title's slot, so nothing loads.
  const std::vector<Case> cases = {
      {"sound", good, {1, 3, 5, 7}},
      {"a song count far beyond the table", MusicFile(FixtureSongs(), 1 << 30), {1, 3, 5, 7}},
      {"a song count of 2", MusicFile(FixtureSongs(), 2), {1, 3}},
      {"a name without its zero", unterminated, {1, 3, 5, 7}},
      {"cut inside the song table", good.substr(0, 8 + 8 * 8 + 2000), {}},
      {"no header", good.substr(0, 5), {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MusicManager& music = Install(c.file);
    std::vector<int32_t> loaded;
    for (int32_t record = 0; record < MusicManager::kSongSlots; ++record) {
      if (music.HasSong(record)) loaded.push_back(record);
    }
    EXPECT_EQ(loaded, c.loaded);
    // Holds for each case, also where nothing loaded; the unterminated name must come back shorter
    // than its field.
    EXPECT_LT(music.SongName(7).size(), MusicManager::kNameSize);
  }
}

TEST_F(MusicManagerTest, WithoutAMusicServiceNothingIsLoadedAndEveryRequestIsIgnored) {
  // Must be set before Install, since the service is started while the manager is being installed.
  Service().startSucceeds = false;
  MusicManager& music = Install(MusicFile(FixtureSongs()));
  EXPECT_FALSE(music.Enabled());
  music.SetVolume(-1300);
  music.PlayByName("TITLE", true);
  for (int i = 0; i < 60; ++i) Frame(kFrame);
  EXPECT_EQ(music.CurrentState(), MusicManager::kSilent);
  // Comparing the whole log shows that neither the volume nor the play request reached the service
  // after the failed start.
  EXPECT_EQ(Service().calls, std::vector<std::string>{"Start"});
}

TEST_F(MusicManagerTest, UninstallStopsTheSongLetsEverySongGoAndShutsTheServiceDown) {
  MusicManager& music = Install(MusicFile(FixtureSongs()));
  music.PlayByNumber(1, true);
  FramesUntil(MusicManager::kPlaying);
  // Drops the calls made by starting, loading and playing, so the log below holds just what the
  // manager's destruction does.
  Service().calls.clear();
  manager_.reset();
  // The order matters: the playing song stops before the four fixture songs are released, one call
  // each, and the service shuts down last.
  const std::vector<std::string> expected = {"Stop", "Release", "Release", "Release", "Release", "Shutdown"};
  EXPECT_EQ(Service().calls, expected);
  EXPECT_FALSE(Service().playing);
}

}  // namespace
