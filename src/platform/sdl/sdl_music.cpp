#include "platform/sdl/sdl_music.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferFrames = 1024;
// The beat is checked this often inside one audio buffer (about 6 ms at 44.1 kHz).
constexpr int kBeatCheckFrames = 256;
constexpr int kMidiChannelGroup = 16;

constexpr std::array<const char*, 2> kSoundFonts = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

int ReadBigEndian16(const uint8_t* bytes) {
  return (bytes[0] << 8) | bytes[1];
}

uint32_t ReadBigEndian32(const uint8_t* bytes) {
  return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
         (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

// FluidSynth's own warnings about a song or a soundfont are of no use to the player.
void QuietLog(int /*level*/, const char* /*message*/, void* /*data*/) {}

}  // namespace

bool IsMidiFile(const uint8_t* data, size_t size) {
  constexpr size_t kHeaderSize = 14;
  return data != nullptr && size >= kHeaderSize && std::memcmp(data, "MThd", 4) == 0 && ReadBigEndian32(data + 4) >= 6;
}

int MidiDivision(const uint8_t* data, size_t size) {
  if (!IsMidiFile(data, size)) return 0;
  const int division = ReadBigEndian16(data + 12);
  // The top bit set means SMPTE frames, which have no quarter note.
  if ((division & 0x8000) != 0) return 0;
  return division;
}

int NextBeatTick(int tick, int division) {
  if (division <= 0) return tick;
  if (tick < 0) tick = 0;
  return (tick / division + 1) * division;
}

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
  if (synth_ != nullptr) return true;
  fluid_set_log_function(FLUID_WARN, QuietLog, nullptr);
  fluid_set_log_function(FLUID_INFO, QuietLog, nullptr);
  fluid_set_log_function(FLUID_DBG, QuietLog, nullptr);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audioStarted_ = true;
  settings_ = new_fluid_settings();
  if (settings_ == nullptr) {
    Shutdown();
    return false;
  }
  const int midiChannels = channels > kMidiChannelGroup
                               ? (channels + kMidiChannelGroup - 1) / kMidiChannelGroup * kMidiChannelGroup
                               : kMidiChannelGroup;
  fluid_settings_setint(settings_, "synth.midi-channels", midiChannels);
  fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
  fluid_settings_setstr(settings_, "player.timing-source", "sample");
  synth_ = new_fluid_synth(settings_);
  if (synth_ == nullptr) {
    Shutdown();
    return false;
  }
  bool loaded = false;
  for (const char* path : kSoundFonts) {
    if (fluid_synth_sfload(synth_, path, 1) != FLUID_FAILED) {
      loaded = true;
      break;
    }
  }
  baseGain_ = fluid_synth_get_gain(synth_);
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlMusic::AudioCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  if (loaded) device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    Shutdown();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlMusic::Shutdown() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    device_ = 0;
  }
  for (fluid_player_t* player : {player_, pending_}) {
    if (player != nullptr) delete_fluid_player(player);
  }
  player_ = pending_ = nullptr;
  stopTick_ = -1;
  for (fluid_player_t* player : retired_) delete_fluid_player(player);
  retired_.clear();
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  synth_ = nullptr;
  if (settings_ != nullptr) delete_fluid_settings(settings_);
  settings_ = nullptr;
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioStarted_ = false;
  songs_.clear();
}

void SdlMusic::AudioCallback(void* self, Uint8* stream, int length) {
  static_cast<SdlMusic*>(self)->Render(reinterpret_cast<int16_t*>(stream),
                                       length / static_cast<int>(2 * sizeof(int16_t)));
}

void SdlMusic::Render(int16_t* samples, int frames) {
  while (frames > 0) {
    CheckBeat();
    const int block = frames < kBeatCheckFrames ? frames : kBeatCheckFrames;
    fluid_synth_write_s16(synth_, block, samples, 0, 2, samples, 1, 2);
    samples += block * 2;
    frames -= block;
  }
}

void SdlMusic::CheckBeat() {
  if (stopTick_ < 0) return;
  if (player_ != nullptr && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING &&
      fluid_player_get_current_tick(player_) < stopTick_) {
    return;
  }
  stopTick_ = -1;
  if (player_ != nullptr) {
    fluid_player_stop(player_);
    fluid_synth_all_notes_off(synth_, -1);
    retired_.push_back(player_);
    player_ = nullptr;
  }
  if (pending_ != nullptr) {
    player_ = pending_;
    playerDivision_ = pendingDivision_;
    pending_ = nullptr;
    fluid_player_play(player_);
  }
}

void SdlMusic::DeleteRetired() {
  for (fluid_player_t* player : retired_) delete_fluid_player(player);
  retired_.clear();
}

bool SdlMusic::ValidSong(int song) const {
  return song >= 1 && static_cast<size_t>(song) <= songs_.size() && songs_[static_cast<size_t>(song - 1)] != nullptr;
}

int SdlMusic::LoadSong(const uint8_t* data, size_t size) {
  if (!IsMidiFile(data, size)) return 0;
  auto song = std::make_unique<Song>();
  song->data.assign(data, data + size);
  song->division = MidiDivision(data, size);
  songs_.push_back(std::move(song));
  return static_cast<int>(songs_.size());
}

void SdlMusic::ReleaseSong(int song) {
  if (!ValidSong(song)) return;
  // The players keep copies of their own, so a playing song can be let go of.
  songs_[static_cast<size_t>(song - 1)].reset();
}

fluid_player_t* SdlMusic::MakePlayer(const Song& song, bool loop) {
  fluid_player_t* player = new_fluid_player(synth_);
  if (player == nullptr) return nullptr;
  if (fluid_player_add_mem(player, song.data.data(), song.data.size()) != FLUID_OK) {
    delete_fluid_player(player);
    return nullptr;
  }
  fluid_player_set_loop(player, loop ? -1 : 1);
  return player;
}

bool SdlMusic::Play(int song, bool loop) {
  if (synth_ == nullptr || !ValidSong(song)) return false;
  const Song& chosen = *songs_[static_cast<size_t>(song - 1)];
  // A new player hooks its timer into the synthesiser's list, which the audio thread walks while
  // it renders: it is made with the device locked.
  Lock();
  fluid_player_t* player = MakePlayer(chosen, loop);
  if (player == nullptr) {
    Unlock();
    return false;
  }
  DeleteRetired();
  if (pending_ != nullptr) retired_.push_back(pending_);
  pending_ = player;
  pendingDivision_ = chosen.division;
  const bool playing = player_ != nullptr && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
  if (!playing) {
    stopTick_ = 0;  // nothing to wait for: the audio thread starts it with its next block
  } else if (stopTick_ < 0) {
    stopTick_ = NextBeatTick(fluid_player_get_current_tick(player_), playerDivision_);
  }
  if (device_ == 0) CheckBeat();
  Unlock();
  return true;
}

void SdlMusic::Stop(bool immediately) {
  if (synth_ == nullptr) return;
  Lock();
  if (pending_ != nullptr) {
    retired_.push_back(pending_);
    pending_ = nullptr;
  }
  if (player_ != nullptr) {
    if (immediately) {
      fluid_player_stop(player_);
      fluid_synth_all_sounds_off(synth_, -1);
      retired_.push_back(player_);
      player_ = nullptr;
      stopTick_ = -1;
    } else if (stopTick_ < 0) {
      stopTick_ = NextBeatTick(fluid_player_get_current_tick(player_), playerDivision_);
    }
  }
  DeleteRetired();
  Unlock();
}

bool SdlMusic::IsPlaying() {
  if (synth_ == nullptr) return false;
  Lock();
  DeleteRetired();
  const bool playing =
      pending_ != nullptr || (player_ != nullptr && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING);
  Unlock();
  return playing;
}

void SdlMusic::SetMasterVolume(int hundredthsDb) {
  if (synth_ == nullptr) return;
  // Hundredths of a decibel: 2000 of them are a factor of ten in amplitude.
  const double factor = std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0);
  Lock();
  fluid_synth_set_gain(synth_, static_cast<float>(baseGain_ * factor));
  Unlock();
}
