#pragma once
// Writes Standard MIDI Files (format 1): a conductor track with the tempo and metre, then one
// track per instrument. Events are collected with absolute ticks and sorted when the file is built.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int kTicksPerQuarter = 480;
constexpr int kPercussionChannel = 9;

class MidiTrack {
public:
  MidiTrack(std::string name, int channel, int program);

  int Channel() const { return channel_; }
  // A note from tick for length ticks (the note-off lands at tick + length).
  void Note(int tick, int length, int key, int velocity);
  void Controller(int tick, int controller, int value);

  // The track chunk ("MTrk" and its length included), ending at endTick.
  std::vector<uint8_t> Encode(int endTick) const;

private:
  struct Event {
    int tick;
    int order;  // at one tick: controllers, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
  };

  std::string name_;
  int channel_;
  int program_;
  std::vector<Event> events_;
};

// The whole file: header, conductor track (name, tempo, 4/4), then the tracks; every track ends
// at endTick so the song loops on a bar line.
std::vector<uint8_t> BuildMidiFile(const std::string& title, int beatsPerMinute, const std::vector<MidiTrack>& tracks,
                                   int endTick);

}  // namespace datagen
