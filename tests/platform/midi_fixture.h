#pragma once
// Small Standard MIDI Files made in the tests: an event is its delta time and its bytes, a track
// its events, a file its header and tracks. BeatSong is a playable song of one note per beat.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace midi_fixture {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& to, const Bytes& from) {
  to.insert(to.end(), from.begin(), from.end());
}

inline void AppendBig(Bytes& to, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) to.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A delta time then the event's bytes.
inline Bytes Event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
  Bytes out;
  Bytes quantity{static_cast<uint8_t>(delta & 0x7F)};
  for (delta >>= 7; delta > 0; delta >>= 7)
    quantity.insert(quantity.begin(), static_cast<uint8_t>(0x80 | (delta & 0x7F)));
  Append(out, quantity);
  out.insert(out.end(), bytes);
  return out;
}

inline Bytes EndOfTrack(uint32_t delta) {
  return Event(delta, {0xFF, 0x2F, 0x00});
}

inline Bytes Tempo(uint32_t delta, uint32_t microsPerQuarter) {
  return Event(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsPerQuarter >> 16),
                       static_cast<uint8_t>(microsPerQuarter >> 8), static_cast<uint8_t>(microsPerQuarter)});
}

inline Bytes Track(std::initializer_list<Bytes> events) {
  Bytes body;
  for (const Bytes& event : events) Append(body, event);
  return body;
}

// A format 1 file (format 0 with one track) of these track bodies.
inline Bytes File(int division, std::initializer_list<Bytes> tracks) {
  Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
  AppendBig(out, tracks.size() > 1 ? 1 : 0, 2);
  AppendBig(out, static_cast<uint32_t>(tracks.size()), 2);
  AppendBig(out, static_cast<uint32_t>(division), 2);
  for (const Bytes& track : tracks) {
    Append(out, {'M', 'T', 'r', 'k'});
    AppendBig(out, static_cast<uint32_t>(track.size()), 4);
    Append(out, track);
  }
  return out;
}

// beats quarter notes of key on program at 120 a minute, each held for half a beat; the song is
// exactly beats long.
inline Bytes BeatSong(uint8_t program, uint8_t key, int beats, int division = 480) {
  Bytes body = Track({Tempo(0, 500000), Event(0, {0xC0, program})});
  const auto half = static_cast<uint32_t>(division / 2);
  for (int beat = 0; beat < beats; ++beat) {
    Append(body, Event(beat == 0 ? 0 : half, {0x90, key, 100}));
    Append(body, Event(half, {0x80, key, 0}));
  }
  Append(body, EndOfTrack(half));  // the song ends on its last beat's bar line
  return File(division, {body});
}

}  // namespace midi_fixture
