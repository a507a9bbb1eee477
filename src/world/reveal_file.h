#pragma once
// The automap's reveal file: what a character has seen of map 0, kept per character under
// "Data/User_Data" as "<name digest>.dat". The name digest is the MD5 text of the server's name and
// the character's name joined by a fixed separator, so each character of each server has its own
// file and the file name tells nothing of either. Layout: the 33-byte header (the MD5 text of the
// plain grid and a zero), then the 65536 chunk ids as little-endian int32, each masked with a word
// of the name digest and the whole block scrambled as the file stream scrambles. A file whose
// digest does not match its content (an edit, a cut-off write of another program) is discarded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class WorldMaps;

constexpr size_t kRevealHeaderSize = 33;
constexpr size_t kRevealBlockSize = 65536 * sizeof(int32_t);
constexpr size_t kRevealFileSize = kRevealHeaderSize + kRevealBlockSize;

enum class RevealLoad {
  kMissing,    // no file (or it cannot be opened): the grid is left empty
  kLoaded,     // the grid now holds the file's content
  kDiscarded,  // damaged: the grid is empty and the empty file was written in its place
};

// The name digest of a character of a server.
std::string RevealNameDigest(std::string_view serverName, std::string_view characterName);
// "Data/User_Data/<name digest>.dat".
std::string RevealFilePath(std::string_view nameDigest);

// The whole file's bytes for map 0's grid of maps, masked with the name digest.
std::string RevealFileBytes(const WorldMaps& maps, std::string_view nameDigest);

// Makes the character of the name digest the owner of map 0's grid and reads its file into the
// grid (a grid owned by another character is saved first). A damaged file is replaced by the empty
// grid's file.
RevealLoad LoadReveal(WorldMaps& maps, std::string_view nameDigest);
// Writes the owner's file (beside and renamed, so a failed write keeps the last one) unless it
// already holds this grid; false with a trace line when it cannot be written, and false without
// one while no character owns the grid.
bool SaveReveal(WorldMaps& maps);
// The grid's protected copy no longer agrees with it: the grid is emptied and its file written
// again, as for a damaged file.
void DiscardReveal(WorldMaps& maps);
