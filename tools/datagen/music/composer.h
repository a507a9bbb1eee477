#pragma once
// Composes the songs of the music file: a melody over a chord progression with bass, chords or
// arpeggios and, for some songs, drums, all from a fixed seed so every build writes the same notes.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct SongPlan {
  std::string name;
  uint32_t seed = 1;
  int tempo = 100;               // beats per minute
  int root = 60;                 // MIDI key of the tonic
  std::vector<int> scale;        // semitone steps of the mode from the tonic
  std::vector<int> progression;  // scale degree (0-based) of each bar's chord, repeated as needed
  int bars = 16;
  int melodyProgram = 73;  // General MIDI programs
  int harmonyProgram = 48;
  int bassProgram = 32;
  int colourProgram = -1;  // an arpeggio voice, -1 for none
  bool drums = false;
  bool ending = false;  // ends on a held chord instead of leading back to the start
};

// The eight songs in record order (see music_file.h).
std::vector<SongPlan> SongPlans();
// The Standard MIDI File of a plan.
std::vector<uint8_t> ComposeSong(const SongPlan& plan);

}  // namespace datagen
