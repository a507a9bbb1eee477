// The music mixing function: the CPU time to render one second of 44.1 kHz stereo, as the audio
// callback renders it (1024 frames a call), on a busy song (chords, bass, melody and drums on every
// eighth note) and on silence. The counter cpu_per_audio_second is the fraction of real time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sdl/sdl_music.h"

namespace {

constexpr int kCallbackFrames = 1024;
constexpr int kDivision = 480;

void PutBig(std::vector<uint8_t>& to, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) to.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Sixteen bars of four-part string chords, a bass line, a flute melody and drums on each eighth.
std::vector<uint8_t> BusySong() {
  std::vector<uint8_t> track = {0x00, 0xC0, 48, 0x00, 0xC1, 32, 0x00, 0xC2, 73};
  const uint8_t chords[4][4] = {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};
  for (int eighth = 0; eighth < 16 * 8; ++eighth) {
    const uint8_t* chord = chords[(eighth / 8) % 4];
    std::vector<uint8_t> on = {0x99, 42, 90};  // closed hi-hat on every eighth
    if (eighth % 8 == 0)
      on.insert(on.end(), {0x00, 0x90, chord[0], 80, 0x00, 0x90, chord[1], 80, 0x00, 0x90, chord[2], 80, 0x00, 0x90,
                           chord[3], 80});
    if (eighth % 2 == 0) on.insert(on.end(), {0x00, 0x91, static_cast<uint8_t>(chord[0] - 24), 100});
    on.insert(on.end(), {0x00, 0x92, static_cast<uint8_t>(chord[eighth % 4] + 12), 90});
    track.push_back(0x00);
    track.insert(track.end(), on.begin(), on.end());
    // Everything of this eighth ends with it (a note-off for a key not sounding is harmless).
    track.insert(track.end(), {0x83, 0x70, 0x89, 42, 0, 0x00, 0x92, static_cast<uint8_t>(chord[eighth % 4] + 12), 0});
    track.insert(track.end(), {0x00, 0x91, static_cast<uint8_t>(chord[0] - 24), 0});
    if (eighth % 8 == 7) {
      for (int i = 0; i < 4; ++i) track.insert(track.end(), {0x00, 0x80, chord[i], 0});
    }
  }
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
  PutBig(file, kDivision, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  PutBig(file, static_cast<uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

// A Standard MIDI File named by MORVANE_BENCH_MIDI (a song of the data set, say), else the busy song.
std::vector<uint8_t> SongToPlay() {
  const char* path = getenv("MORVANE_BENCH_MIDI");
  if (path == nullptr) return BusySong();
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void MixOneSecond(benchmark::State& state, bool withSong) {
  SdlMusic music;
  if (!music.StartWithoutDevice(128)) {
    state.SkipWithError("the General MIDI soundfont is missing");
    return;
  }
  if (withSong) {
    const std::vector<uint8_t> song = SongToPlay();
    if (!music.Play(music.LoadSong(song.data(), song.size()), true)) {
      state.SkipWithError("the song does not load");
      return;
    }
  }
  music.SetMasterVolume(-1300);
  std::vector<int16_t> buffer(kCallbackFrames * 2);
  for (auto _ : state) {
    for (int done = 0; done < SdlMusic::kSampleRate; done += kCallbackFrames) {
      music.Mix(buffer.data(), kCallbackFrames);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["cpu_per_audio_second"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MixOneSecondOfSong(benchmark::State& state) {
  MixOneSecond(state, true);
}
void BM_MixOneSecondOfSilence(benchmark::State& state) {
  MixOneSecond(state, false);
}

BENCHMARK(BM_MixOneSecondOfSong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixOneSecondOfSilence)->Unit(benchmark::kMillisecond);

}  // namespace
