#include "datagen/ui/filter_words.h"

#include <array>

namespace datagen {

namespace {

// Mild rude words of everyday English, chosen so that few ordinary words contain one; "sod off"
// shows that a listed entry may hold a space. Longer words that contain a shorter one come first
// only where their own masking matters (both are masked either way).
constexpr std::array<const char*, 50> kWords = {
    "arsehole", "arse",       "bastard",  "bellend",   "bloody",   "bollocks", "bugger",   "butthead", "crap",
    "cretin",   "damn",       "dickhead", "dimwit",    "dipstick", "dork",     "douche",   "dumbass",  "dweeb",
    "feck",     "frick",      "goddamn",  "halfwit",   "imbecile", "jackass",  "knobhead", "minger",   "moron",
    "muppet",   "nincompoop", "nitwit",   "numbskull", "numpty",   "pillock",  "piss",     "plonker",  "prat",
    "scrote",   "scumbag",    "shithead", "shite",     "shit",     "skank",    "slag",     "sod off",  "tosser",
    "turd",     "twat",       "twit",     "wanker",    "wazzock",
};

}  // namespace

std::string BuildFilterWords() {
  std::string text = "# Morvane chat filter: one lower-case word or phrase per line\n";
  for (const char* word : kWords) {
    text += word;
    text += '\n';
  }
  return text;
}

}  // namespace datagen
