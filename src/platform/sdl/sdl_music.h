#pragma once
// Standard MIDI Files played by FluidSynth, rendered from SDL's audio callback with the General
// MIDI soundfont. Rendering from the callback keeps the player's sample-count clock in time with
// what is heard, so the beat the player reports is the beat the listener hears.
#include <SDL.h>
#include <fluidsynth.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"

// Whether data starts with a Standard MIDI File header.
bool IsMidiFile(const uint8_t* data, size_t size);
// The ticks per quarter note of a Standard MIDI File from its MThd header; 0 when the data is not a
// MIDI file or counts time in SMPTE frames.
int MidiDivision(const uint8_t* data, size_t size);
// The first tick of the beat after tick, for a song of division ticks per quarter note.
int NextBeatTick(int tick, int division);

class SdlMusic : public MusicService {
public:
  SdlMusic() = default;
  ~SdlMusic() override;
  SdlMusic(const SdlMusic&) = delete;
  SdlMusic& operator=(const SdlMusic&) = delete;

  bool Start(int channels) override;
  void Shutdown() override;
  int LoadSong(const uint8_t* data, size_t size) override;
  void ReleaseSong(int song) override;
  bool Play(int song, bool loop) override;
  void Stop(bool immediately) override;
  bool IsPlaying() override;
  void SetMasterVolume(int hundredthsDb) override;

private:
  struct Song {
    std::vector<uint8_t> data;
    int division = 0;
  };

  static void AudioCallback(void* self, Uint8* stream, int length);
  void Render(int16_t* samples, int frames);
  // Stops the current player where its beat has come; swaps in the pending one. Audio thread.
  void CheckBeat();
  fluid_player_t* MakePlayer(const Song& song, bool loop);
  // Deletes players the audio thread has let go of. Main thread, audio device locked.
  void DeleteRetired();
  void Lock();
  void Unlock();
  bool ValidSong(int song) const;

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool audioStarted_ = false;
  std::vector<std::unique_ptr<Song>> songs_;  // handle n is entry n - 1; released entries are null

  // Shared with the audio thread (always under the audio device lock).
  fluid_player_t* player_ = nullptr;
  int playerDivision_ = 0;
  fluid_player_t* pending_ = nullptr;
  int pendingDivision_ = 0;
  int stopTick_ = -1;
  std::vector<fluid_player_t*> retired_;
  double baseGain_ = 0.2;
};
