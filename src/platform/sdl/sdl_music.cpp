#include "platform/sdl/sdl_music.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr int kBufferFrames = 1024;
// The longest stretch rendered between two looks at the song: short enough that a stop asked for
// between callbacks is heard within a few milliseconds.
constexpr int kMaxMixStep = 256;
constexpr int kMidiChannelGroup = 16;
constexpr int kSongChannels = 16;
// The synthesiser's gain at a master volume of 0 (full). The songs are mixed so that the loudest
// passages stay below full scale up to the top of the volume range (+7 dB).
constexpr double kFullVolumeGain = 0.5;
// The master volume range of the performance: -100 dB is silence, +20 dB its top.
constexpr int kQuietestHundredthsDb = -10000;
constexpr int kLoudestHundredthsDb = 2000;

constexpr std::array<const char*, 2> kSoundFonts = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// MIDI controllers used to put a channel back to its start.
constexpr int kControllerVolume = 7;
constexpr int kControllerPan = 10;
constexpr int kControllerSustain = 64;
constexpr int kControllerSostenuto = 66;
constexpr int kControllerResetAll = 121;
constexpr int kDefaultChannelVolume = 100;
constexpr int kCentrePan = 64;

// FluidSynth's own warnings about a song or a soundfont are of no use to the player.
void QuietLog(int /*level*/, const char* /*message*/, void* /*data*/) {}

}  // namespace

SdlMusic::SdlMusic() : sequencer_(kSampleRate, *this) {}

SdlMusic::~SdlMusic() {
  Shutdown();
}

void SdlMusic::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlMusic::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

bool SdlMusic::Start(int channels) {
  if (device_ != 0) return true;
  if (!StartSynth(channels) || !OpenDevice()) {
    Shutdown();
    return false;
  }
  return true;
}

bool SdlMusic::StartWithoutDevice(int channels) {
  if (synth_ != nullptr) return true;
  if (!StartSynth(channels)) {
    Shutdown();
    return false;
  }
  return true;
}

bool SdlMusic::StartSynth(int channels) {
  if (synth_ != nullptr) return true;
  fluid_set_log_function(FLUID_WARN, QuietLog, nullptr);
  fluid_set_log_function(FLUID_INFO, QuietLog, nullptr);
  fluid_set_log_function(FLUID_DBG, QuietLog, nullptr);
  settings_ = new_fluid_settings();
  if (settings_ == nullptr) return false;
  const int midiChannels = channels > kMidiChannelGroup
                               ? (channels + kMidiChannelGroup - 1) / kMidiChannelGroup * kMidiChannelGroup
                               : kMidiChannelGroup;
  fluid_settings_setint(settings_, "synth.midi-channels", midiChannels);
  fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
  // Every call into the synthesiser is made by the thread that holds the audio device (the
  // callback, or the main thread under the device lock): its own mutex would only add a second lock.
  fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
  synth_ = new_fluid_synth(settings_);
  if (synth_ == nullptr) return false;
  for (const char* path : kSoundFonts) {
    if (fluid_synth_sfload(synth_, path, 1) != FLUID_FAILED) {
      baseGain_ = kFullVolumeGain;
      fluid_synth_set_gain(synth_, static_cast<float>(baseGain_));
      return true;
    }
  }
  return false;
}

bool SdlMusic::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audioStarted_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlMusic::AudioCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts for a device that wants another format or rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlMusic::Shutdown() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    device_ = 0;
  }
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioStarted_ = false;
  if (synth_ != nullptr) sequencer_.StopNow();
  playing_.store(false);
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  synth_ = nullptr;
  if (settings_ != nullptr) delete_fluid_settings(settings_);
  settings_ = nullptr;
  songs_.clear();
}

void SdlMusic::AudioCallback(void* self, Uint8* stream, int length) {
  static_cast<SdlMusic*>(self)->Mix(reinterpret_cast<int16_t*>(stream), length / static_cast<int>(2 * sizeof(int16_t)));
}

void SdlMusic::Mix(int16_t* samples, int frames) {
  if (samples == nullptr || frames <= 0) return;
  if (synth_ == nullptr) {
    std::memset(samples, 0, static_cast<size_t>(frames) * 2 * sizeof(int16_t));
    return;
  }
  while (frames > 0) {
    const int step = sequencer_.Step(frames < kMaxMixStep ? frames : kMaxMixStep);
    fluid_synth_write_s16(synth_, step, samples, 0, 2, samples, 1, 2);
    samples += static_cast<ptrdiff_t>(step) * 2;
    frames -= step;
  }
  playing_.store(sequencer_.Playing(), std::memory_order_release);
}

const MidiSong* SdlMusic::Song(int song) const {
  if (song < 1 || static_cast<size_t>(song) > songs_.size()) return nullptr;
  return songs_[static_cast<size_t>(song - 1)].get();
}

int SdlMusic::LoadSong(const uint8_t* data, size_t size) {
  auto song = std::make_unique<MidiSong>();
  if (!song->Read(data, size)) return 0;
  songs_.push_back(std::move(song));
  return static_cast<int>(songs_.size());
}

void SdlMusic::ReleaseSong(int song) {
  const MidiSong* released = Song(song);
  if (released == nullptr) return;
  Lock();
  // The audio thread must be done with a song before its events go.
  if (synth_ != nullptr && sequencer_.Uses(released)) sequencer_.StopNow();
  playing_.store(sequencer_.Playing());
  Unlock();
  songs_[static_cast<size_t>(song - 1)].reset();
}

bool SdlMusic::Play(int song, bool loop) {
  const MidiSong* chosen = Song(song);
  if (synth_ == nullptr || chosen == nullptr) return false;
  Lock();
  sequencer_.Play(chosen, loop);
  playing_.store(true);
  Unlock();
  return true;
}

void SdlMusic::Stop(bool immediately) {
  if (synth_ == nullptr) return;
  Lock();
  if (immediately) {
    sequencer_.StopNow();
  } else {
    sequencer_.StopAtBeat();
  }
  playing_.store(sequencer_.Playing());
  Unlock();
}

bool SdlMusic::IsPlaying() {
  return playing_.load(std::memory_order_acquire);
}

void SdlMusic::SetMasterVolume(int hundredthsDb) {
  if (synth_ == nullptr) return;
  if (hundredthsDb < kQuietestHundredthsDb) hundredthsDb = kQuietestHundredthsDb;
  if (hundredthsDb > kLoudestHundredthsDb) hundredthsDb = kLoudestHundredthsDb;
  // Hundredths of a decibel: 2000 of them are a factor of ten in amplitude.
  const double factor = std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0);
  Lock();
  fluid_synth_set_gain(synth_, static_cast<float>(baseGain_ * factor));
  Unlock();
}

// ---- the sequencer's events into the synthesiser

void SdlMusic::ChannelMessage(uint8_t status, uint8_t data1, uint8_t data2) {
  const int channel = status & 0x0F;
  switch (status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth_, channel, data1);
      break;
    case 0x90:
      // A note-on of velocity 0 is a note-off; FluidSynth reads it so too.
      fluid_synth_noteon(synth_, channel, data1, data2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth_, channel, data1, data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth_, channel, data1, data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth_, channel, data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth_, channel, data1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(synth_, channel, data1 | data2 << 7);
      break;
    default:
      break;
  }
}

void SdlMusic::ReleaseAll() {
  for (int channel = 0; channel < kSongChannels; ++channel) {
    fluid_synth_cc(synth_, channel, kControllerSustain, 0);
    fluid_synth_cc(synth_, channel, kControllerSostenuto, 0);
  }
  fluid_synth_all_notes_off(synth_, -1);
}

void SdlMusic::SilenceAll() {
  fluid_synth_all_sounds_off(synth_, -1);
}

void SdlMusic::ResetChannels() {
  for (int channel = 0; channel < kSongChannels; ++channel) {
    fluid_synth_cc(synth_, channel, kControllerResetAll, 0);
    fluid_synth_cc(synth_, channel, kControllerVolume, kDefaultChannelVolume);
    fluid_synth_cc(synth_, channel, kControllerPan, kCentrePan);
    fluid_synth_program_change(synth_, channel, 0);
  }
}
