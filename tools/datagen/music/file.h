#pragma once
// The music file (Data/Data04): a record file whose entry 0 is the song table and whose entries
// 1.. hold Standard MIDI Files composed by code. The server picks world music by record number,
// so the numbered world tracks sit at the records of their numbers:
//   records 1..6  "WORLD1" .. "WORLD6"   (meadow, town, forest, coast, snowfield, dungeon)
//   record 7      "TITLE"                the title screen
//   record 8      "DEATH"                played once when the player dies
// Every song loops cleanly: each track ends on a bar line with its notes released.
#include <string>

namespace datagen {

constexpr int kWorldSongCount = 6;
constexpr int kTitleSongRecord = 7;
constexpr int kDeathSongRecord = 8;
constexpr int kSongRecordCount = 8;  // songs in records 1..8

// Writes the music file at path. Returns false and traces when it cannot be written.
bool WriteMusicFile(const std::string& path);

}  // namespace datagen
