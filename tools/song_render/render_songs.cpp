// morvane-render-songs: renders songs of a music file to WAVE files for listening, through the
// client's own music manager and the synthesiser's mixing function, without a sound device. Each
// song plays looping at the default volume for the given seconds, one video frame of samples at a
// time, as the client's main loop would step it.
//   morvane-render-songs <music file> <wave folder> [seconds] [song name...]
// (default: 10 seconds of TITLE and WORLD1; the demo data set's music is build/game/Data/Data04).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audio/components.h"
#include "audio/music_manager.h"
#include "files/components.h"
#include "files/file_manager.h"
#include "platform/headless_platform.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_music.h"
#include "shell/components.h"
#include "shell/system_services.h"

namespace {

constexpr int kFramesPerVideoFrame = SdlMusic::kSampleRate / 60;
constexpr float kVideoFrame = static_cast<float>(kFramesPerVideoFrame) / SdlMusic::kSampleRate;
constexpr int32_t kDefaultVolumeSetting = 50;

// The synthesiser without a device: this program takes every sample itself.
class OfflineMusic : public SdlMusic {
public:
  bool Start(int channels) override { return StartWithoutDevice(channels); }
};

class OfflinePlatform : public HeadlessPlatform {
public:
  MusicService& Music() override { return music; }
  OfflineMusic music;
};

// 16-bit stereo PCM in a RIFF WAVE file.
bool WriteWave(const std::string& path, const std::vector<int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  auto put = [&out](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
  };
  const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
  out.write("RIFF", 4);
  put(36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);  // PCM
  put(2, 2);
  put(SdlMusic::kSampleRate, 4);
  put(SdlMusic::kSampleRate * 4, 4);
  put(4, 2);
  put(16, 2);
  out.write("data", 4);
  put(dataBytes, 4);
  for (const int16_t sample : samples) put(static_cast<uint16_t>(sample), 2);
  return static_cast<bool>(out);
}

// The samples of seconds of the song the manager plays, frame by frame.
std::vector<int16_t> Render(MusicManager& music, SystemTimer& timer, OfflinePlatform& platform, float seconds) {
  std::vector<int16_t> all;
  std::vector<int16_t> frame(static_cast<size_t>(kFramesPerVideoFrame) * 2);
  for (float t = 0.0f; t < seconds; t += kVideoFrame) {
    timer.Update(kVideoFrame);
    music.Update();
    platform.music.Mix(frame.data(), kFramesPerVideoFrame);
    all.insert(all.end(), frame.begin(), frame.end());
  }
  return all;
}

bool HasSong(const MusicManager& music, const std::string& name) {
  for (int32_t record = 1; record < MusicManager::kSongSlots; ++record)
    if (music.SongName(record) == name) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: morvane-render-songs <music file> <wave folder> [seconds] [song name...]\n");
    return 2;
  }
  const std::string waveFolder = argv[2];
  const float seconds = argc > 3 ? std::strtof(argv[3], nullptr) : 10.0f;
  if (!(seconds > 0.0f && seconds <= 600.0f)) {
    std::fprintf(stderr, "morvane-render-songs: seconds must be above 0 and at most 600\n");
    return 2;
  }
  std::vector<std::string> songs(argv + (argc > 4 ? 4 : argc), argv + argc);
  if (songs.empty()) songs = {"TITLE", "WORLD1"};

  OfflinePlatform platform;
  FileManager files;
  SystemTimer timer;
  gPlatform = &platform;
  files.Init();
  gFileManager = &files;
  gSystemTimer = &timer;
  int result = 0;
  {
    MusicManager music;
    gMusicManager = &music;
    if (!music.Enabled()) {
      std::fprintf(stderr, "morvane-render-songs: the synthesiser did not start (is timgm6mb-soundfont installed?)\n");
      result = 1;
    }
    music.LoadSongs(argv[1]);
    music.SetVolume(MusicVolumeFromSetting(kDefaultVolumeSetting));
    for (size_t i = 0; result == 0 && i < songs.size(); ++i) {
      if (!HasSong(music, songs[i])) {
        std::fprintf(stderr, "morvane-render-songs: no song named %s in %s\n", songs[i].c_str(), argv[1]);
        result = 1;
        break;
      }
      music.Stop(true);
      music.PlayByName(songs[i], true);
      const std::string path = waveFolder + "/" + songs[i] + ".wav";
      if (!WriteWave(path, Render(music, timer, platform, seconds))) {
        std::fprintf(stderr, "morvane-render-songs: %s could not be written\n", path.c_str());
        result = 1;
      } else {
        std::printf("%s\n", path.c_str());
      }
    }
    gMusicManager = nullptr;
  }
  gSystemTimer = nullptr;
  gFileManager = nullptr;
  gPlatform = nullptr;
  return result;
}
