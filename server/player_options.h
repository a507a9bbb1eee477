#pragma once
// What a character chose in the client that the server keeps for it: the alignment lock of the
// options window (command 96, sent back at world entry) and the automap's marker (message 185),
// which the player sets in the game with the chat command "/mark" and which is shown again at
// every world entry. One row per character, made on its first change.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/database.h"

class PacketStream;

namespace server {

// The schema step that adds the table (one version step of the database's migration list).
// marker_map -1: no marker set.
inline constexpr std::array<std::string_view, 1> kPlayerOptionsSchema = {
    "CREATE TABLE player_options (character INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE, "
    "alignment_lock INTEGER NOT NULL DEFAULT 0, marker_map INTEGER NOT NULL DEFAULT -1, marker_x INTEGER NOT NULL "
    "DEFAULT 0, marker_y INTEGER NOT NULL DEFAULT 0)",
};

struct PlayerOptionsRecord {
  bool alignmentLock = false;
  bool markerSet = false;
  int markerX = 0;
  int markerY = 0;
  int markerMap = 0;
};

class PlayerOptionsStore {
public:
  explicit PlayerOptionsStore(Database& db);

  // The defaults (nothing locked, no marker) for a character without a row.
  PlayerOptionsRecord Load(int64_t character);
  bool SaveAlignmentLock(int64_t character, bool locked);
  bool SaveMarker(int64_t character, int map, int x, int y);

private:
  Statement load_, lock_, marker_;
};

// Message 185 with the record's marker, when it has one.
void SendMarker(PacketStream& link, const PlayerOptionsRecord& record);

// The place "/mark" names: no arguments marks the player's own tile; "X Y" a tile of the same map.
// False (with the answer for the player in reply) when the arguments are not two tiles of the map.
bool ParseMarkPlace(std::string_view arguments, int ownX, int ownY, int& x, int& y, std::string& reply);

}  // namespace server
