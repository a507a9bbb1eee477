#pragma once
// A Standard MIDI File read once into one time-ordered list of the events a synthesiser plays, so
// that playing it needs no parsing, no allocation and no file bytes: the sequencer walks the list
// on the audio thread. Reading checks every length against the bytes, so a damaged file is refused
// here and never reaches the synthesiser.
#include <cstddef>
#include <cstdint>
#include <vector>

// Whether data starts with a Standard MIDI File header.
bool IsMidiFile(const uint8_t* data, size_t size);
// The ticks per quarter note of a Standard MIDI File from its MThd header; 0 when the data is not a
// MIDI file or counts time in SMPTE frames.
int MidiDivision(const uint8_t* data, size_t size);
// The first tick of the beat after tick, for a song of division ticks per quarter note; tick itself
// when the song has no quarter note (division 0).
int NextBeatTick(int tick, int division);

// The tempo a song plays at until its first tempo event: 120 quarter notes a minute.
constexpr uint32_t kDefaultMicrosPerQuarter = 500000;

struct MidiEvent {
  uint32_t tick = 0;
  // A channel message's status byte (0x80..0xEF), or kTempoStatus for a tempo change.
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  // Microseconds per quarter note, for a tempo change only.
  uint32_t microsPerQuarter = 0;
};

class MidiSong {
public:
  // The status a tempo change is filed under (the meta-event byte, never a channel status).
  static constexpr uint8_t kTempoStatus = 0xFF;
  // More events than any song of the game holds; a larger count marks a damaged or hostile file.
  static constexpr size_t kMaxEvents = 1u << 20;
  // Beyond this tick a song would play for days; its delta times are damaged.
  static constexpr uint32_t kMaxTick = 1u << 28;

  // Reads a Standard MIDI File (formats 0, 1 and 2; the tracks play together). False when anything
  // in it is damaged; the song is then empty.
  bool Read(const uint8_t* data, size_t size);

  const std::vector<MidiEvent>& Events() const { return events_; }
  // Ticks per quarter note; 0 when the file counts SMPTE frames.
  int Division() const { return division_; }
  // Ticks per second of a song counted in SMPTE frames (0 otherwise).
  int SmpteTicksPerSecond() const { return smpteTicksPerSecond_; }
  // The tick of the latest end of track: where the song ends and where a loop goes back to 0.
  uint32_t Length() const { return length_; }

private:
  void Clear();

  std::vector<MidiEvent> events_;
  int division_ = 0;
  int smpteTicksPerSecond_ = 0;
  uint32_t length_ = 0;
};
