/*
 * Keeps each character's alignment lock and map marker in one database row, sends the marker to
 * the client and reads the place typed after "/mark". The store prepares its three statements once
 * and reuses them, so each call resets its statement before binding. ParseMarkPlace only works out
 * a tile; storing and sending it are separate calls.
 */
#include "server/player_options.h"

#include <charconv>

#include "net/wire_constants.h"
#include "net/wire_layout.h"
#include "server/world_data.h"

namespace server {

// Each upsert updates only its own columns, so saving the lock keeps the marker and the reverse. A
// row first made by the lock takes the schema's marker_map of -1, meaning no marker.
PlayerOptionsStore::PlayerOptionsStore(Database& db)
    : load_(
          db.Prepare("SELECT alignment_lock, marker_map, marker_x, marker_y FROM player_options WHERE character = ?1")),
      lock_(db.Prepare("INSERT INTO player_options (character, alignment_lock) VALUES (?1, ?2) ON CONFLICT (character) "
                       "DO UPDATE SET alignment_lock = excluded.alignment_lock")),
      marker_(db.Prepare("INSERT INTO player_options (character, marker_map, marker_x, marker_y) VALUES (?1, ?2, ?3, "
                         "?4) ON CONFLICT (character) DO UPDATE SET marker_map = excluded.marker_map, marker_x = "
                         "excluded.marker_x, marker_y = excluded.marker_y")) {}

PlayerOptionsRecord PlayerOptionsStore::Load(int64_t character) {
  PlayerOptionsRecord record;
  load_.Reset();
  load_.Bind(1, character);
  if (load_.Step()) {
    record.alignmentLock = load_.Int(0) != 0;
    // Map 0 counts as a set marker; only a negative map means none.
    record.markerSet = load_.Int(1) >= 0;
    record.markerMap = static_cast<int>(load_.Int(1));
    record.markerX = static_cast<int>(load_.Int(2));
    record.markerY = static_cast<int>(load_.Int(3));
  }
  // Resetting again ends the read, so the statement does not stay open on its row between calls.
  load_.Reset();
  return record;
}

bool PlayerOptionsStore::SaveAlignmentLock(int64_t character, bool locked) {
  lock_.Reset();
  return lock_.Bind(1, character).Bind(2, locked ? 1 : 0).Run();
}

bool PlayerOptionsStore::SaveMarker(int64_t character, int map, int x, int y) {
  marker_.Reset();
  return marker_.Bind(1, character).Bind(2, map).Bind(3, x).Bind(4, y).Run();
}

void SendMarker(PacketStream& link, const PlayerOptionsRecord& record) {
  if (record.markerSet) wire::WriteMessage(link, kMsgMapMarker, {record.markerX, record.markerY, record.markerMap});
}

namespace {

// One whole decimal tile coordinate of the map, and what follows it.
bool ReadCoordinate(std::string_view& text, int& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Valid places run from 0 to kMapTiles - 1; a number too large for int fails through the error
  // code.
  if (error != std::errc() || stop == text.data() || value < 0 || value >= kMapTiles) return false;
  text.remove_prefix(static_cast<size_t>(stop - text.data()));
  // A number must end at a space or the end of the text: "12 34" leaves " 34" for the next call,
  // "12x" is refused.
  return text.empty() || text.front() == ' ';
}

}  // namespace

bool ParseMarkPlace(std::string_view arguments, int ownX, int ownY, int& x, int& y, std::string& reply) {
  while (!arguments.empty() && arguments.front() == ' ') arguments.remove_prefix(1);
  if (arguments.empty()) {
    x = ownX;
    y = ownY;
    return true;
  }
  // The first call moves arguments past X so the second reads Y. With "5 abc" x is already written
  // when the parse fails, so use x and y only after true.
  if (!ReadCoordinate(arguments, x) || !ReadCoordinate(arguments, y)) {
    reply = "Mark where? Type /mark alone for where you stand, or /mark and two map places from 0 to " +
            std::to_string(kMapTiles - 1) + ".";
    return false;
  }
  while (!arguments.empty() && arguments.front() == ' ') arguments.remove_prefix(1);
  // Anything left after two good numbers is refused, as in "5 6 7".
  if (!arguments.empty()) {
    reply = "Mark where? Only two map places follow /mark.";
    return false;
  }
  return true;
}

}  // namespace server
