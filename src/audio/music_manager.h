#pragma once
// The background music: every song of the music file loaded at once, one song played at a time on
// the platform's music service. A song change never blocks a frame: Update, run once a frame,
// steps a small state machine that lets the old song end on a beat, pauses half a second and
// starts the new one.
#include <array>
#include <cstdint>
#include <string_view>

class MusicService;
class RecordFile;

// The box shown when the music service cannot start. Its second paragraph names what this
// platform needs for music (the system's message box does not wrap, so the lines are cut to fit a
// 640-pixel screen).
constexpr char kMusicErrorTitle[] = "MUSIC SYSTEM ERROR";
constexpr char kMusicErrorText[] =
    "The Morvane Music System did not Initialize.\n\n"
    "An audio device that SDL can open and the General MIDI\n"
    "sound font are Required if you wish to hear music.\n\n"
    "The sound font is /usr/share/sounds/sf2/TimGM6mb.sf2,\n"
    "from the Debian package timgm6mb-soundfont.";
// The longest line of that text, in characters.
constexpr int kMusicErrorLineLimit = 60;

// The master volume, in hundredths of a decibel, of the "MusicVolume" setting: setting x 40 - 3300,
// the setting taken inside 0..100 first (the settings file may hold any number).
int32_t MusicVolumeFromSetting(int32_t setting);

class MusicManager {
public:
  static constexpr int32_t kSongSlots = 128;
  static constexpr size_t kNameSize = 256;
  static constexpr int kPerformanceChannels = 128;
  // Larger than any song of the game; a larger record is damaged and is not loaded.
  static constexpr int32_t kMaxSongBytes = 4 << 20;
  // All songs together: a damaged file cannot make the music take more memory than this.
  static constexpr int32_t kMaxSongTableBytes = 32 << 20;
  static constexpr float kRestartPause = 0.5f;

  enum State : int32_t {
    kSilent = 0,
    kPlaying = 1,
    kStopping = 2,
    kSwitching = 3,
    kStarting = 4,
    kPausing = 5,
  };

  // Starts the platform's music service; Enabled tells whether it did.
  MusicManager();
  // Stops what plays, lets the songs go and shuts the music service down.
  ~MusicManager();
  MusicManager(const MusicManager&) = delete;
  MusicManager& operator=(const MusicManager&) = delete;

  // Loads every song of the music file at path (nothing when the file is missing or damaged).
  void LoadSongs(std::string_view path);
  // volume in hundredths of a decibel, applied as the master volume.
  void SetVolume(int32_t volume);
  // Plays the first record whose name is exactly name (letter case counts); record 0, which holds
  // no song, when none is.
  void PlayByName(std::string_view name, bool repeat);
  void PlayByNumber(int32_t record, bool repeat);
  // At once, or at the next beat of the playing song.
  void Stop(bool immediately);
  // Once a frame: the state machine, timed by the system timer's frame delta.
  void Update();

  bool Enabled() const { return enabled_ != 0; }
  int32_t CurrentState() const { return state_; }
  int32_t RequestedSong() const { return requestedSong_; }
  int32_t Volume() const { return volume_; }
  bool Repeat() const { return repeat_ != 0; }
  float RestartTimer() const { return restartTimer_; }
  // Whether record holds a song the music service accepted.
  bool HasSong(int32_t record) const;
  // The name of record ("" outside 0..127).
  std::string_view SongName(int32_t record) const;

private:
  struct SongRecord {
    std::array<char, kNameSize> name{};
    int32_t size = 0;  // bytes of the song's file
    int handle = 0;    // the music service's song; 0: none
  };

  void ReadSongTable(RecordFile& file);
  bool LoadSong(RecordFile& file, int32_t record);
  void EnterState(int32_t next);
  void StartRequestedSong();
  bool SegmentPlaying();
  void ReleaseSegment() { segment_ = 0; }

  MusicService* service_ = nullptr;
  std::array<SongRecord, kSongSlots> songs_{};
  int32_t songCount_ = 0;
  int32_t loadedBytes_ = 0;
  int32_t enabled_ = 0;
  int32_t state_ = kSilent;
  int32_t requestedSong_ = 0;
  int32_t volume_ = 0;
  int32_t repeat_ = 0;
  float restartTimer_ = 0.0f;
  int segment_ = 0;  // the song handle playing or last played; 0: none
};
