#pragma once
// Plays MidiSongs into a synthesiser in step with the samples it renders: the song position moves
// by exactly the frames rendered, so the beat the sequencer reports is the beat the listener hears.
// It runs on the audio thread: no allocation, no lock, no system call. Whoever shares it with
// another thread guards it (the music service holds the audio device's lock around every call).
#include <cstdint>

#include "platform/midi_song.h"

// Where the sequencer's events go.
class MidiSink {
public:
  virtual ~MidiSink() = default;
  virtual void ChannelMessage(uint8_t status, uint8_t data1, uint8_t data2) = 0;
  // Lifts the pedals and lets every sounding note ring out through its release.
  virtual void ReleaseAll() = 0;
  // Silences every voice at once.
  virtual void SilenceAll() = 0;
  // Puts every channel back to its start-up sound (program, controllers) before a song begins.
  virtual void ResetChannels() = 0;
};

class MidiSequencer {
public:
  MidiSequencer(int sampleRate, MidiSink& sink);

  // Plays song (looping endlessly or once). While another song plays, that one first ends at its
  // next beat and this one follows on the same sample.
  void Play(const MidiSong* song, bool loop);
  // Ends the song at its next beat (or at its end when that comes first); a song waiting to follow
  // is dropped.
  void StopAtBeat();
  // Ends everything at once, silencing the voices.
  void StopNow();
  // Whether a song plays or waits to follow.
  bool Playing() const { return song_ != nullptr || next_ != nullptr; }
  // Whether song is the one playing or the one waiting.
  bool Uses(const MidiSong* song) const { return song != nullptr && (song == song_ || song == next_); }

  // Sends every event that is due, then moves the song on by the frames the caller renders next:
  // at most maxFrames (at least 1), ending where the next event falls due.
  int Step(int maxFrames);

  // The song position in ticks (0 when silent).
  double Tick() const { return tick_; }

private:
  void Begin(const MidiSong* song, bool loop);
  void End();
  void SendDueEvents();
  // Ticks the song moves by in one frame at the current tempo.
  double TicksPerFrame() const;
  // The first tick after the current position where something happens: an event, the end, a stop.
  double NextBoundary() const;

  int sampleRate_;
  MidiSink& sink_;
  const MidiSong* song_ = nullptr;
  bool loop_ = false;
  const MidiSong* next_ = nullptr;
  bool nextLoop_ = false;
  double tick_ = 0.0;
  double stopTick_ = -1.0;  // below 0: no stop asked for
  size_t nextEvent_ = 0;
  uint32_t microsPerQuarter_ = kDefaultMicrosPerQuarter;
};
