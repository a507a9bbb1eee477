/*
 * Collects notes and controller changes with absolute ticks and encodes them as a Standard MIDI
 * File. Events may be added in any order, because each track is sorted when it is encoded; only
 * then are ticks turned into the distances between events that the format stores. A conductor
 * track with title, tempo and metre is put before the instrument tracks, and all of them close at
 * the same end tick.
 */
#include "datagen/music/midi_writer.h"

#include <algorithm>

namespace datagen {

namespace {

// Splits the value into groups of 7 bits, lowest first, then writes them highest first with the
// top bit set on all but the last. 480 is 3 * 128 + 96 and becomes 0x83 0x60; zero still takes one
// byte.
void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[5];
  int count = 0;
  do {
    bytes[count++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0 && count < 5);
  for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(bytes[i] | (i > 0 ? 0x80 : 0)));
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> MetaText(uint8_t kind, const std::string& text) {
  std::vector<uint8_t> bytes = {0xFF, kind};
  AppendVariableLength(bytes, static_cast<uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// Wraps timed events (already sorted) into an MTrk chunk closed by end of track at endTick.
struct TimedBytes {
  int tick;
  // Not owned: the bytes must outlive the TrackChunk call.
  const std::vector<uint8_t>* bytes;
};

std::vector<uint8_t> TrackChunk(const std::vector<TimedBytes>& events, int endTick) {
  std::vector<uint8_t> body;
  int now = 0;
  for (const TimedBytes& e : events) {
    // The tick is kept between the previous event and the end, so the unsigned distance cannot
    // wrap. A release at 2000 in a track ending at 1920 is written at 1920.
    const int tick = std::min(std::max(e.tick, now), endTick);
    AppendVariableLength(body, static_cast<uint32_t>(tick - now));
    body.insert(body.end(), e.bytes->begin(), e.bytes->end());
    now = tick;
  }
  AppendVariableLength(body, static_cast<uint32_t>(endTick - now));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
  // The chunk length is known only once the body is complete, so the body is built separately.
  AppendBigEndian(chunk, static_cast<uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

}  // namespace

MidiTrack::MidiTrack(std::string name, int channel, int program)
    : name_(std::move(name)), channel_(channel & 0x0F), program_(program & 0x7F) {}

void MidiTrack::Note(int tick, int length, int key, int velocity) {
  // A note without length or outside the MIDI key range is dropped whole, so no release is left
  // without its start.
  if (length <= 0 || key < 0 || key > 127) return;
  const uint8_t status = static_cast<uint8_t>(channel_);
  // Velocity is at least 1, because a note-on with velocity 0 would act as a release.
  const uint8_t k = static_cast<uint8_t>(key), v = static_cast<uint8_t>(std::clamp(velocity, 1, 127));
  // The second value ranks events on the same tick: controllers 0, releases 1, starts 2. When a
  // key ends and is struck again at tick 480, the release comes first and does not cut off the new
  // note.
  events_.push_back({tick, 2, {static_cast<uint8_t>(0x90 | status), k, v}});
  // Note-off as a note-on of velocity 0, the usual running form.
  events_.push_back({tick + length, 1, {static_cast<uint8_t>(0x90 | status), k, 0}});
}

void MidiTrack::Controller(int tick, int controller, int value) {
  events_.push_back({tick,
                     0,
                     {static_cast<uint8_t>(0xB0 | channel_), static_cast<uint8_t>(controller & 0x7F),
                      static_cast<uint8_t>(value & 0x7F)}});
}

std::vector<uint8_t> MidiTrack::Encode(int endTick) const {
  std::vector<Event> sorted = events_;
  // Stable, so events equal in tick and rank keep the order in which they were added.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  const std::vector<uint8_t> name = MetaText(0x03, name_);
  const std::vector<uint8_t> program = {static_cast<uint8_t>(0xC0 | channel_), static_cast<uint8_t>(program_)};
  std::vector<TimedBytes> timed = {{0, &name}};
  // The percussion channel gets no program change; its keys select the drum sounds. Elsewhere the
  // program comes before the first note.
  if (channel_ != kPercussionChannel) timed.push_back({0, &program});
  for (const Event& e : sorted) timed.push_back({e.tick, &e.bytes});
  return TrackChunk(timed, endTick);
}

std::vector<uint8_t> BuildMidiFile(const std::string& title, int beatsPerMinute, const std::vector<MidiTrack>& tracks,
                                   int endTick) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  // The count includes the conductor track.
  AppendBigEndian(out, static_cast<uint32_t>(tracks.size() + 1), 2);
  AppendBigEndian(out, kTicksPerQuarter, 2);
  // The tempo is stored as microseconds per quarter note in three bytes: 120 beats per minute give
  // 500000, or 07 A1 20. The lower bound of 1 prevents a division by zero.
  const uint32_t microsPerQuarter = 60000000u / static_cast<uint32_t>(std::max(beatsPerMinute, 1));
  const std::vector<uint8_t> name = MetaText(0x03, title);
  const std::vector<uint8_t> tempo = {0xFF,
                                      0x51,
                                      0x03,
                                      static_cast<uint8_t>(microsPerQuarter >> 16),
                                      static_cast<uint8_t>(microsPerQuarter >> 8),
                                      static_cast<uint8_t>(microsPerQuarter)};
  // Four-four time: the second number is a power of two, so 2 means quarter notes.
  const std::vector<uint8_t> metre = {0xFF, 0x58, 0x04, 4, 2, 24, 8};
  const std::vector<uint8_t> conductor = TrackChunk({{0, &name}, {0, &tempo}, {0, &metre}}, endTick);
  out.insert(out.end(), conductor.begin(), conductor.end());
  for (const MidiTrack& track : tracks) {
    const std::vector<uint8_t> chunk = track.Encode(endTick);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

}  // namespace datagen
