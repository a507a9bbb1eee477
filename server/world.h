#pragma once
// The living world: the players' bodies and the creatures on the two maps, the placed objects, and
// what each player has been told of them. Every change of what a player may see (someone enters
// the 21 x 21 view around the player, moves inside it or leaves it) is reported to the ViewSink,
// which turns it into messages; the world itself knows nothing of the wire.
//
// Views are brought up to date by what changed, not by looking at everything: a player who moved
// looks around itself, and a mobile that moved (or came, or went) is shown to the players indexed
// in the cells around where it stood and where it stands now. So a tick costs what moved, times
// the crowd around it, and nothing for those who stand still.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/id_map.h"
#include "server/world_data.h"

namespace server {

constexpr int kViewRadius = 10;
constexpr int kViewSide = 2 * kViewRadius + 1;
// Object id ranges: players' characters and bodies, placed objects, creatures.
constexpr uint32_t kFirstPlayerId = 0x100000;
constexpr uint32_t kFirstObjectId = 0x600000;
constexpr uint32_t kFirstCreatureId = 0x700000;
// Players' companions (pets), numbered as they come into the world.
constexpr uint32_t kFirstCompanionId = 0x780000;

// A stored character's object id on the wire; its body's is the next one.
constexpr uint32_t CharacterObjectId(int64_t character) {
  return kFirstPlayerId + static_cast<uint32_t>(character) * 2;
}

struct Mobile {
  uint32_t id = 0;
  int map = -1;  // -1 until placed
  int x = 0;
  int y = 0;
  int type = 0;
  std::string name;
  bool player = false;
  uint32_t index = 0;  // a creature's place in the creatures' array, a player's slot
  // Creatures only: where they belong, how far they stray and their own generator state.
  int homeX = 0;
  int homeY = 0;
  int wander = 0;
  uint32_t random = 0;
  // Where the viewers were last told it stands (map -1: nowhere yet), and whether it has moved
  // since.
  int shownMap = -1;
  int shownX = 0;
  int shownY = 0;
  bool changed = false;
};

// The view index of (x, y) in the view around (centreX, centreY): column + 21 x row.
inline int ViewPlace(int centreX, int centreY, int x, int y) {
  return (y - centreY + kViewRadius) * kViewSide + (x - centreX + kViewRadius);
}

class ViewSink {
public:
  virtual ~ViewSink() = default;
  virtual void MobileEntered(uint32_t viewer, const Mobile& mobile, int place) = 0;
  virtual void ItemEntered(uint32_t viewer, uint32_t id, int type, int place) = 0;
  virtual void ObjectMoved(uint32_t viewer, uint32_t id, int place) = 0;
  virtual void ObjectLeft(uint32_t viewer, uint32_t id) = 0;
  // The viewer's own place; mapChanged when it came there from the other map.
  virtual void PositionChanged(uint32_t viewer, int map, int x, int y, bool mapChanged) = 0;
  virtual void ChunkBlockChanged(uint32_t viewer, const std::array<int32_t, 9>& ids) = 0;
};

// Step offsets of the move directions 1 (north) to 8 (north-west), clockwise.
bool DirectionOffset(int direction, int& dx, int& dy);

class World {
public:
  World(const WorldData& data, ViewSink& sink);
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Puts one creature at each home of the data.
  void SpawnCreatures();
  // A player's body enters the world; its chunk block and position are reported at once and the
  // view is filled at the next UpdateViews.
  const Mobile& AddPlayer(uint32_t body, const std::string& name, int type, int map, int x, int y);
  void RemovePlayer(uint32_t body);
  // The player's body bears a new name (a store rename).
  void RenamePlayer(uint32_t body, const std::string& name);
  // One step; false (nothing changes) when the target tile is blocked or off the map. Stepping on
  // a portal takes the player to its other end.
  bool MovePlayer(uint32_t body, int direction);
  // A player's companion: a mobile everyone sees, walked by whoever keeps it (no creature turns,
  // no blows). Placing one already there moves it, to another map too.
  const Mobile& AddCompanion(uint32_t id, const std::string& name, int type, int map, int x, int y);
  void PlaceCompanion(uint32_t id, int map, int x, int y);
  void RemoveCompanion(uint32_t id);
  // Every creature takes its turn once in a while; tick numbers make the walk deterministic.
  void StepCreatures(uint64_t tick);
  // Reports every entering, moving and leaving since the last call to every player.
  void UpdateViews();
  // Items lying loose on the ground (put there by players), known by their object ids: every
  // player whose view holds the tile is told at once.
  void PutLooseItem(uint32_t id, int type, int map, int x, int y);
  // A creature falls: it leaves every view and stands nowhere until it returns home.
  void FellCreature(uint32_t id);
  void ReturnCreature(uint32_t id);
  void TakeLooseItem(uint32_t id);

  const Mobile* Find(uint32_t id) const;
  // The creature standing on (map, x, y), or null; companions are not creatures.
  const Mobile* CreatureAt(int map, int x, int y) const;
  // The player's body whose character bears name (letter case ignored), or 0.
  uint32_t PlayerNamed(const std::string& name) const;
  // Players whose view holds (map, x, y).
  std::vector<uint32_t> PlayersInView(int map, int x, int y) const;
  std::vector<uint32_t> AllPlayers() const;
  size_t CreatureCount() const { return creatures_.size(); }

private:
  struct Viewer {
    // What the viewer knows, as of the last update: the mobiles then in its view, each where it
    // was shown (Mobile::shownX, shownY), and the items in its view.
    IdMap<bool> mobiles;
    IdMap<bool> items;
    bool moved = true;  // the viewer itself moved (or came) since the last update
    int chunkX = -1;
    int chunkY = -1;
    int map = -1;
    uint64_t visit = 0;  // the last mobile's change this viewer was shown (a visit number)
  };
  // One player: its body and what it has been told. Players live in one dense array (a leaving
  // player's slot takes the last one), found by body id through slotOf_.
  struct Player {
    Mobile body;
    Viewer view;
  };
  // A mobile that left the world, where its viewers last saw it.
  struct Gone {
    uint32_t id;
    int map;
    int x;
    int y;
  };
  using CellKey = uint64_t;
  using Cells = std::unordered_map<CellKey, std::vector<uint32_t>>;
  static CellKey Cell(int map, int x, int y);

  void Place(Mobile& mobile, int map, int x, int y);
  Cells& CellsOf(const Mobile& mobile) {
    return mobile.player ? viewerCells_ : mobile.id >= kFirstCompanionId ? companionCells_ : creatureCells_;
  }
  static void Unindex(Cells& cells, const Mobile& mobile);
  void ReportChunkBlock(const Mobile& body, Viewer& viewer);
  void UpdateMobilesOf(const Mobile& body, Viewer& viewer);
  void UpdateItemsOf(const Mobile& body, Viewer& viewer);
  // Shows one mobile's change to the viewers around its old and new places that did not look
  // around themselves in this update.
  void ShowChange(Mobile& mobile);
  void ShowGone(const Gone& gone);
  void ShowTo(Player& viewer, const Mobile& mobile);
  template <typename Visit>
  void ForEachCellAround(int map, int x, int y, Visit visit) const;
  // The cells whose players may see a tile of the rectangle.
  template <typename Visit>
  void ForEachCellSeeing(int map, int left, int top, int right, int bottom, Visit visit) const;
  // Every player indexed in those cells that has not looked around itself in this update, each
  // once per visit number.
  template <typename Visit>
  void ForEachViewerSeeing(int map, int left, int top, int right, int bottom, uint64_t stamp, Visit visit);
  Mobile* FindMutable(uint32_t id);
  Player* FindPlayer(uint32_t body);
  void NoteChange(Mobile& mobile);

  const WorldData& data_;
  ViewSink& sink_;
  std::vector<Player> players_;
  IdMap<size_t> slotOf_;
  std::vector<uint32_t> leaving_;  // scratch: what a viewer's look around found gone
  std::vector<Mobile> creatures_;
  std::map<uint32_t, Mobile> companions_;  // by id: their places stay put as others come and go
  // The cells' indexes hold places in the arrays, so that walking a cell looks nothing up;
  // companions, kept by id, are indexed by their ids.
  Cells creatureCells_;   // creature indices
  Cells viewerCells_;     // player slots
  Cells companionCells_;  // companion ids
  // Where an item of the ground index lies: a placed object of the data or a loose item.
  const Placement* ItemPlacement(uint32_t id) const;
  std::unordered_map<CellKey, std::vector<uint32_t>> itemCells_;  // object ids
  std::unordered_map<uint32_t, Placement> looseItems_;
  std::vector<uint32_t> changed_;  // mobiles that moved or came since the last update
  std::vector<Gone> gone_;
  uint64_t visits_ = 0;
};

}  // namespace server
