#include "datagen/music/composer.h"

#include <algorithm>

#include "datagen/music/midi_writer.h"

namespace datagen {

namespace {

constexpr int kBar = 4 * kTicksPerQuarter;
constexpr int kEighth = kTicksPerQuarter / 2;

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kPhrygian = {0, 1, 3, 5, 7, 8, 10};

// The composer's own generator, so the songs do not depend on the client's shared one.
class Dice {
public:
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
  int Roll(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return n <= 1 ? 0 : static_cast<int>((state_ >> 16) % static_cast<uint32_t>(n));
  }

private:
  uint32_t state_;
};

// The MIDI key of scale step s (may run past an octave either way).
int KeyOf(const SongPlan& plan, int step) {
  const int n = static_cast<int>(plan.scale.size());
  const int octave = step >= 0 ? step / n : -((-step + n - 1) / n);
  return plan.root + 12 * octave + plan.scale[step - octave * n];
}

int ChordOf(const SongPlan& plan, int bar) {
  return plan.progression[static_cast<size_t>(bar) % plan.progression.size()];
}

// Rhythms of one bar in eighths (they sum to 8).
const std::vector<std::vector<int>> kRhythms = {
    {2, 2, 2, 2}, {3, 1, 2, 2}, {4, 2, 2}, {2, 1, 1, 4}, {1, 1, 2, 2, 2}, {2, 2, 4}, {3, 3, 2}, {6, 2},
};

struct Phrase {
  std::vector<int> rhythm;
  std::vector<int> steps;  // scale steps relative to the chord root
};

// A four-bar idea: each bar a rhythm and a walk over the scale that starts on a chord tone.
std::vector<Phrase> Motif(Dice& dice) {
  std::vector<Phrase> motif(4);
  for (Phrase& bar : motif) {
    bar.rhythm = kRhythms[dice.Roll(static_cast<int>(kRhythms.size()))];
    int step = 2 * dice.Roll(3);  // root, third or fifth
    for (size_t i = 0; i < bar.rhythm.size(); ++i) {
      bar.steps.push_back(step);
      const int move = dice.Roll(5) - 2;
      step = std::clamp(step + (move == 0 ? 1 : move), -2, 7);
    }
  }
  return motif;
}

void Melody(const SongPlan& plan, MidiTrack& track, Dice& dice) {
  const std::vector<Phrase> a = Motif(dice), b = Motif(dice);
  for (int bar = 0; bar < plan.bars; ++bar) {
    // A A' B A: the second A moves its last note, the B section is new.
    const int section = (bar / 4) % 4;
    const Phrase& phrase = (section == 2 ? b : a)[bar % 4];
    const int chord = ChordOf(plan, bar);
    int tick = bar * kBar;
    const bool last = bar == plan.bars - 1;
    for (size_t i = 0; i < phrase.rhythm.size(); ++i) {
      int step = phrase.steps[i] + chord;
      if (section == 1 && i + 1 == phrase.rhythm.size()) step += 1;
      int length = phrase.rhythm[i] * kEighth;
      if (step > 9) step -= 7;                              // keep the tune inside a singable range
      if (last && i + 1 == phrase.rhythm.size()) step = 7;  // close on the tonic
      const int velocity = 78 + (i == 0 ? 14 : 0) + dice.Roll(8);
      track.Note(tick, length - 20, KeyOf(plan, step + 7), velocity);
      tick += length;
    }
  }
}

void Harmony(const SongPlan& plan, MidiTrack& track) {
  for (int bar = 0; bar < plan.bars; ++bar) {
    const int chord = ChordOf(plan, bar);
    // Held triads, re-struck on beat three for movement.
    for (int half = 0; half < 2; ++half) {
      const int tick = bar * kBar + half * 2 * kTicksPerQuarter;
      for (int tone = 0; tone < 3; ++tone)
        track.Note(tick, 2 * kTicksPerQuarter - 30, KeyOf(plan, chord + 2 * tone), 58);
    }
  }
}

void Bass(const SongPlan& plan, MidiTrack& track) {
  for (int bar = 0; bar < plan.bars; ++bar) {
    const int chord = ChordOf(plan, bar);
    const int root = KeyOf(plan, chord) - 24;
    track.Note(bar * kBar, 2 * kTicksPerQuarter - 40, root, 90);
    track.Note(bar * kBar + 2 * kTicksPerQuarter, kTicksPerQuarter - 40, KeyOf(plan, chord + 4) - 24, 80);
    track.Note(bar * kBar + 3 * kTicksPerQuarter, kTicksPerQuarter - 40, root, 84);
  }
}

void Arpeggio(const SongPlan& plan, MidiTrack& track) {
  static const int kPattern[8] = {0, 2, 4, 7, 4, 2, 4, 2};
  for (int bar = 0; bar < plan.bars; ++bar) {
    const int chord = ChordOf(plan, bar);
    for (int e = 0; e < 8; ++e)
      track.Note(bar * kBar + e * kEighth, kEighth - 10, KeyOf(plan, chord + kPattern[e]), 60);
  }
}

void Drums(const SongPlan& plan, MidiTrack& track) {
  constexpr int kKick = 36, kSnare = 38, kHat = 42, kCrash = 49;
  for (int bar = 0; bar < plan.bars; ++bar) {
    const int start = bar * kBar;
    if (bar % 4 == 0) track.Note(start, kTicksPerQuarter, kCrash, 70);
    for (int beat = 0; beat < 4; ++beat) {
      const int tick = start + beat * kTicksPerQuarter;
      track.Note(tick, kEighth, beat % 2 == 0 ? kKick : kSnare, beat % 2 == 0 ? 92 : 76);
      track.Note(tick, kEighth / 2, kHat, 54);
      track.Note(tick + kEighth, kEighth / 2, kHat, 44);
    }
  }
}

}  // namespace

std::vector<SongPlan> SongPlans() {
  auto plan = [](const char* name, uint32_t seed, int tempo, int root, const std::vector<int>& scale,
                 std::vector<int> progression, int melody, int harmony, int bass, int colour, bool drums) {
    SongPlan p;
    p.name = name;
    p.seed = seed;
    p.tempo = tempo;
    p.root = root;
    p.scale = scale;
    p.progression = std::move(progression);
    p.melodyProgram = melody;
    p.harmonyProgram = harmony;
    p.bassProgram = bass;
    p.colourProgram = colour;
    p.drums = drums;
    return p;
  };
  std::vector<SongPlan> songs = {
      // Meadow: flute over nylon guitar.
      plan("WORLD1", 11, 96, 65, kMajor, {0, 4, 5, 3}, 73, 48, 32, 24, false),
      // Town: recorder and harpsichord with a light beat.
      plan("WORLD2", 22, 112, 62, kMajor, {0, 3, 4, 0, 5, 3, 4, 4}, 74, 6, 45, -1, true),
      // Forest: oboe and harp in the dorian mode.
      plan("WORLD3", 33, 84, 57, kDorian, {0, 3, 0, 6}, 68, 60, 42, 46, false),
      // Coast: clarinet over choir and harp.
      plan("WORLD4", 44, 90, 67, kMajor, {0, 5, 3, 4}, 71, 52, 43, 46, false),
      // Snowfield: music box over warm strings.
      plan("WORLD5", 55, 72, 64, kMinor, {0, 5, 2, 6}, 10, 89, 42, 8, false),
      // Dungeon: bassoon in the phrygian mode over low strings and timpani.
      plan("WORLD6", 66, 66, 50, kPhrygian, {0, 0, 5, 4, 0, 1, 5, 4}, 70, 48, 47, -1, false),
      // Title: brass and strings with drums.
      plan("TITLE", 77, 100, 60, kMajor, {0, 5, 3, 4, 0, 3, 4, 0}, 61, 48, 43, 47, true),
      // Death: a slow organ lament, played once.
      plan("DEATH", 88, 60, 57, kMinor, {0, 5, 3, 4, 0, 3, 4, 0}, 19, 52, 19, -1, false),
  };
  songs.back().bars = 8;
  songs.back().ending = true;
  return songs;
}

std::vector<uint8_t> ComposeSong(const SongPlan& plan) {
  Dice dice(plan.seed);
  std::vector<MidiTrack> tracks;
  tracks.emplace_back("melody", 0, plan.melodyProgram);
  Melody(plan, tracks.back(), dice);
  tracks.emplace_back("harmony", 1, plan.harmonyProgram);
  Harmony(plan, tracks.back());
  tracks.emplace_back("bass", 2, plan.bassProgram);
  Bass(plan, tracks.back());
  if (plan.colourProgram >= 0) {
    tracks.emplace_back("arpeggio", 3, plan.colourProgram);
    Arpeggio(plan, tracks.back());
  }
  if (plan.drums) {
    tracks.emplace_back("drums", kPercussionChannel, 0);
    Drums(plan, tracks.back());
  }
  int end = plan.bars * kBar;
  if (plan.ending) {
    // One more bar: the tonic chord held to the end.
    for (int tone = 0; tone < 3; ++tone) tracks[1].Note(end, kBar - 60, KeyOf(plan, 2 * tone), 64);
    tracks[2].Note(end, kBar - 60, plan.root - 24, 80);
    end += kBar;
  }
  for (MidiTrack& t : tracks)
    if (t.Channel() != kPercussionChannel) t.Controller(0, 7, 100);  // channel volume
  return BuildMidiFile(plan.name, plan.tempo, tracks, end);
}

}  // namespace datagen
