#pragma once
// Standard MIDI Files played on FluidSynth with the General MIDI soundfont, rendered from SDL's
// audio callback. The songs are read into event lists when they are loaded, and our own sequencer
// feeds the synthesiser from inside the mixing function: the beat it reports is the beat the
// listener hears, and mixing never allocates (FluidSynth's own file player parses the file again on
// the audio thread at every start and every loop).
//
// Threads: the main thread changes what plays only while it holds the audio device's lock, which
// SDL also holds around every callback, and never waits for the audio thread while holding it.
// Whether music plays is published by the audio thread in an atomic, so asking takes no lock.
#include <SDL.h>
#include <fluidsynth.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/midi_sequencer.h"
#include "platform/platform.h"

class SdlMusic : public MusicService, private MidiSink {
public:
  static constexpr int kSampleRate = 44100;

  SdlMusic();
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

  // The synthesiser without an audio device: nothing is heard, and the caller renders by calling
  // Mix itself (tests, benchmarks, writing a song to a file). False when the synthesiser or the
  // soundfont cannot be loaded.
  bool StartWithoutDevice(int channels);
  // The mixing function: renders frames of 16-bit interleaved stereo at kSampleRate into samples
  // (silence when the synthesiser is not started). The audio callback calls it.
  void Mix(int16_t* samples, int frames);

private:
  static void AudioCallback(void* self, Uint8* stream, int length);
  bool StartSynth(int channels);
  bool OpenDevice();
  void Lock();
  void Unlock();
  const MidiSong* Song(int song) const;

  // MidiSink, on whichever thread runs the sequencer (always with the synthesiser to itself).
  void ChannelMessage(uint8_t status, uint8_t data1, uint8_t data2) override;
  void ReleaseAll() override;
  void SilenceAll() override;
  void ResetChannels() override;

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool audioStarted_ = false;
  double baseGain_ = 0.0;
  std::vector<std::unique_ptr<MidiSong>> songs_;  // handle n is entry n - 1; released entries are null
  MidiSequencer sequencer_;                       // under the device lock
  std::atomic<bool> playing_{false};
};
