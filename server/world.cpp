/*
 * Keeps the places of players, creatures, companions and items in a grid of cells and tells each
 * player, through the sink, what enters, moves in or leaves its view. A mobile changes place
 * through Place, which updates the grid at once and queues the id; other viewers learn of it when
 * UpdateViews compares the place last shown with the present one. So UpdateViews has to follow the
 * moves and creature steps of a tick. Loose items skip that queue and are shown as they are put or
 * taken. Each viewer's sets of known ids keep anything from being announced twice.
 */
#include "server/world.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace server {
namespace {

// A shift of 3 divides by 8, so tiles 16 to 23 share column 2.
constexpr int kCellShift = 3;  // index cells of 8 x 8 tiles
// A creature takes a step about once in this many ticks.
constexpr uint64_t kCreatureTurn = 8;

// The view is a square with its edges included, 2 * kViewRadius + 1 tiles wide. A felled creature
// has map -1 and so is in no view of a body on a real map.
bool InView(const Mobile& body, int map, int x, int y) {
  return body.map == map && std::abs(x - body.x) <= kViewRadius && std::abs(y - body.y) <= kViewRadius;
}

// The creatures' own generator: the shared formula on each creature's state.
uint32_t NextRandom(uint32_t& state) {
  // The product wraps at 32 bits by design. The high half is returned because the low bits of such
  // a generator repeat after very few calls, and StepCreatures takes the result modulo 8.
  state = state * 1103515245u + 12345u;
  return state >> 16;
}

}  // namespace

// Directions run from 1 to 8, starting at smaller y and turning through larger x: 1 is (0, -1), 3
// is (1, 0), 5 is (0, 1). For any other number dx and dy stay as the caller set them.
bool DirectionOffset(int direction, int& dx, int& dy) {
  static constexpr std::array<std::array<int, 2>, 8> kOffsets = {
      {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  if (direction < 1 || direction > 8) return false;
  dx = kOffsets[direction - 1][0];
  dy = kOffsets[direction - 1][1];
  return true;
}

World::World(const WorldData& data, ViewSink& sink) : data_(data), sink_(sink) {
  // A fixed object's id is its position in the data's list, so ItemPlacement finds it by
  // subtraction. The list must keep its order while the world lives.
  const std::vector<Placement>& objects = data_.Objects();
  for (size_t i = 0; i < objects.size(); ++i)
    itemCells_[Cell(objects[i].map, objects[i].x, objects[i].y)].push_back(kFirstObjectId + static_cast<uint32_t>(i));
}

// Packs the map above bit 32, the cell's row into bits 16 to 31 and its column into the low 16.
// Map 1, x 17, y 40 gives row 5 and column 2, that is 1 << 32 | 5 << 16 | 2. Tiles must not be
// negative, or the sign bits would spill over the other parts.
World::CellKey World::Cell(int map, int x, int y) {
  return static_cast<CellKey>(map) << 32 | static_cast<CellKey>(y >> kCellShift) << 16 |
         static_cast<CellKey>(x >> kCellShift);
}

template <typename Visit>
void World::ForEachCellAround(int map, int x, int y, Visit visit) const {
  ForEachCellSeeing(map, x, y, x, y, visit);
}

// Visits each cell in which a viewer of any tile in the rectangle could stand, once. With a radius
// of 10, x 20 alone would give columns 10 >> 3 = 1 to 30 >> 3 = 3. The low side is clamped to 0 to
// keep keys valid; cells past the far edge just find no entry. Whole cells reach further than the
// view, so callers still test InView.
template <typename Visit>
void World::ForEachCellSeeing(int map, int left, int top, int right, int bottom, Visit visit) const {
  for (int cy = std::max(0, top - kViewRadius) >> kCellShift; cy <= (bottom + kViewRadius) >> kCellShift; ++cy)
    for (int cx = std::max(0, left - kViewRadius) >> kCellShift; cx <= (right + kViewRadius) >> kCellShift; ++cx)
      visit(Cell(map, cx << kCellShift, cy << kCellShift));
}

template <typename Visit>
void World::ForEachViewerSeeing(int map, int left, int top, int right, int bottom, uint64_t stamp, Visit visit) {
  ForEachCellSeeing(map, left, top, right, bottom, [&](CellKey key) {
    auto cell = viewerCells_.find(key);
    if (cell == viewerCells_.end()) return;
    for (uint32_t slot : cell->second) {
      Player& viewer = players_[slot];
      // A viewer that moved has already compared its whole view in UpdateViews, and would hear of
      // the change twice. The stamp does the same for two passes that overlap: the second finds it
      // set and goes on.
      if (viewer.view.moved || viewer.view.visit == stamp) continue;
      viewer.view.visit = stamp;
      visit(viewer);
    }
  });
}

void World::SpawnCreatures() {
  const std::vector<CreatureHome>& homes = data_.Creatures();
  creatures_.reserve(homes.size());
  for (size_t i = 0; i < homes.size(); ++i) {
    Mobile creature;
    // Ids follow the order of the homes, so id - kFirstCreatureId leads to both the creature and
    // its home, as ReturnCreature needs.
    creature.id = kFirstCreatureId + static_cast<uint32_t>(i);
    creature.index = static_cast<uint32_t>(i);
    creature.type = homes[i].place.type;
    creature.name = homes[i].name.empty() ? data_.TypeName(creature.type) : homes[i].name;
    creature.homeX = homes[i].place.x;
    creature.homeY = homes[i].place.y;
    creature.wander = homes[i].wander;
    // The multiplier is odd, so no two creatures share a seed. Creature 0 starts from 1, and the
    // same data gives the same walks at every start.
    creature.random = static_cast<uint32_t>(i) * 2654435761u + 1;
    creatures_.push_back(creature);
  }
  for (Mobile& creature : creatures_)
    Place(creature, data_.Creatures()[creature.id - kFirstCreatureId].place.map, creature.homeX, creature.homeY);
}

// However often a mobile is placed in one tick, its id is queued once, until ShowChange lowers the
// flag. An id is kept rather than a pointer because players change slots when one leaves.
void World::NoteChange(Mobile& mobile) {
  if (mobile.changed) return;
  mobile.changed = true;
  changed_.push_back(mobile.id);
}

// A negative map means the mobile is in no cell yet, so there is nothing to take out. Unindex must
// run before the new place is written, because it finds the cell from the old one. A step from x
// 16 to 17 stays in column 2 and leaves the index alone; from 15 to 16 it changes cell.
void World::Place(Mobile& mobile, int map, int x, int y) {
  bool indexed = mobile.map >= 0;
  bool sameCell = indexed && Cell(mobile.map, mobile.x, mobile.y) == Cell(map, x, y);
  if (indexed && !sameCell) Unindex(CellsOf(mobile), mobile);
  mobile.map = map;
  mobile.x = x;
  mobile.y = y;
  if (!sameCell) CellsOf(mobile)[Cell(map, x, y)].push_back(mobile.index);
  NoteChange(mobile);
}

void World::Unindex(Cells& cells, const Mobile& mobile) {
  auto cell = cells.find(Cell(mobile.map, mobile.x, mobile.y));
  if (cell == cells.end()) return;
  std::vector<uint32_t>& indices = cell->second;
  indices.erase(std::remove(indices.begin(), indices.end(), mobile.index), indices.end());
  // Dropping empty cells keeps the index as small as the number of occupied cells.
  if (indices.empty()) cells.erase(cell);
}

World::Player* World::FindPlayer(uint32_t body) {
  const size_t* slot = slotOf_.Find(body);
  return slot != nullptr ? &players_[*slot] : nullptr;
}

const Mobile& World::AddPlayer(uint32_t body, const std::string& name, int type, int map, int x, int y) {
  // A body that is already in the world is taken out first, so that it starts with a fresh view
  // and its old appearance is withdrawn from those who saw it.
  RemovePlayer(body);
  slotOf_.Put(body, players_.size());
  Player& player = players_.emplace_back();
  player.body.id = body;
  player.body.name = name;
  player.body.type = type;
  player.body.player = true;
  // The index must be set before Place, which writes it into the cell.
  player.body.index = static_cast<uint32_t>(players_.size() - 1);
  Place(player.body, map, x, y);
  player.view.map = map;
  ReportChunkBlock(player.body, player.view);
  return player.body;
}

void World::RemovePlayer(uint32_t body) {
  const size_t* found = slotOf_.Find(body);
  if (found == nullptr) return;
  const size_t slot = *found;
  Mobile& leaving = players_[slot].body;
  Unindex(viewerCells_, leaving);
  // A body that was never shown is known to nobody. Otherwise the last shown place is kept, since
  // that is where the viewers who know it are found.
  if (leaving.shownMap >= 0) gone_.push_back({body, leaving.shownMap, leaving.shownX, leaving.shownY});
  slotOf_.Erase(body);
  // With slots 0 to 3 and slot 1 leaving, player 3 moves to slot 1, the 3 in its cell becomes 1,
  // and the last slot is dropped. The leaving body had to be out of its cell before this, as its
  // data is overwritten here.
  if (slot + 1 != players_.size()) {
    // The last player takes the free slot; its cell's entry follows it.
    players_[slot] = std::move(players_.back());
    Mobile& moved = players_[slot].body;
    std::vector<uint32_t>& entries = viewerCells_[Cell(moved.map, moved.x, moved.y)];
    // The cell still holds the old slot number, so the index may change only after this
    // replacement.
    std::replace(entries.begin(), entries.end(), moved.index, static_cast<uint32_t>(slot));
    moved.index = static_cast<uint32_t>(slot);
    slotOf_.Put(moved.id, slot);
  }
  players_.pop_back();
}

// Companions live in a map by id, so their cells hold ids and not slots. The id must be at least
// kFirstCompanionId, or FindMutable would look for it elsewhere. An id already present is placed
// anew and keeps its last shown place.
const Mobile& World::AddCompanion(uint32_t id, const std::string& name, int type, int map, int x, int y) {
  Mobile& companion = companions_[id];
  companion.id = id;
  companion.index = id;
  companion.name = name;
  companion.type = type;
  Place(companion, map, x, y);
  return companion;
}

void World::PlaceCompanion(uint32_t id, int map, int x, int y) {
  auto found = companions_.find(id);
  // An unknown id or a place off the map leaves everything as it was.
  if (found != companions_.end() && WorldData::OnMap(map, x, y)) Place(found->second, map, x, y);
}

void World::RemoveCompanion(uint32_t id) {
  auto found = companions_.find(id);
  if (found == companions_.end()) return;
  const Mobile& leaving = found->second;
  Unindex(companionCells_, leaving);
  if (leaving.shownMap >= 0) gone_.push_back({id, leaving.shownMap, leaving.shownX, leaving.shownY});
  companions_.erase(found);
}

// Returns false, with nothing changed or sent, for an unknown body, a direction outside 1 to 8 or
// a tile that can't be walked on. A portal is followed once: another one at its target does
// nothing until a later step leads onto it.
bool World::MovePlayer(uint32_t body, int direction) {
  Player* found = FindPlayer(body);
  int dx = 0, dy = 0;
  if (found == nullptr || !DirectionOffset(direction, dx, dy)) return false;
  Mobile& player = found->body;
  int x = player.x + dx, y = player.y + dy;
  if (!data_.Walkable(player.map, x, y)) return false;
  int map = player.map;
  if (const Portal* portal = data_.PortalAt(map, x, y)) {
    map = portal->toMap;
    x = portal->toX;
    y = portal->toY;
  }
  Viewer& viewer = found->view;
  bool mapChanged = map != player.map;
  if (mapChanged) {
    // The client forgets everything of the old map by itself.
    viewer.mobiles.Clear();
    viewer.items.Clear();
  }
  Place(player, map, x, y);
  // Makes UpdateViews compare this player's whole view and keeps the single changes of others away
  // from it until then.
  viewer.moved = true;
  sink_.PositionChanged(body, map, x, y, mapChanged);
  ReportChunkBlock(player, viewer);
  return true;
}

// Sends the 3 x 3 chunks around the body only when its chunk or map differs from the last one
// sent. The body's own chunk lands at index 1 * 3 + 1 = 4. Beside the map's edge ChunkAt is asked
// for neighbours such as -1.
void World::ReportChunkBlock(const Mobile& body, Viewer& viewer) {
  int chunkX = body.x / kChunkTiles, chunkY = body.y / kChunkTiles;
  if (chunkX == viewer.chunkX && chunkY == viewer.chunkY && body.map == viewer.map) return;
  viewer.chunkX = chunkX;
  viewer.chunkY = chunkY;
  viewer.map = body.map;
  std::array<int32_t, 9> ids{};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      ids[row * 3 + column] = data_.ChunkAt(body.map, chunkX + column - 1, chunkY + row - 1);
  sink_.ChunkBlockChanged(body.id, ids);
}

void World::StepCreatures(uint64_t tick) {
  for (Mobile& creature : creatures_) {
    // Adding the id spreads the turns over the ticks: a creature with id % 8 == 3 steps when tick
    // % 8 == 5. Those with no range to wander and those felled are passed over.
    if ((tick + creature.id) % kCreatureTurn != 0 || creature.wander <= 0 || creature.map < 0) continue;
    int dx = 0, dy = 0;
    if (!DirectionOffset(static_cast<int>(NextRandom(creature.random) % 8) + 1, dx, dy)) continue;
    int x = creature.x + dx, y = creature.y + dy;
    // With home x 100 and a range of 3, x may run from 97 to 103. A step that is refused is lost
    // until the next turn, and portal tiles are refused so that creatures stay on their map.
    bool home = std::abs(x - creature.homeX) <= creature.wander && std::abs(y - creature.homeY) <= creature.wander;
    if (home && data_.Walkable(creature.map, x, y) && !data_.PortalAt(creature.map, x, y))
      Place(creature, creature.map, x, y);
  }
}

void World::UpdateViews() {
  // Players that moved look around themselves, and so have seen every change shown below.
  for (Player& player : players_) {
    if (!player.view.moved) continue;
    UpdateMobilesOf(player.body, player.view);
    UpdateItemsOf(player.body, player.view);
  }
  // Those who left go first: a body that left and came back in one tick is a new body.
  for (const Gone& gone : gone_) ShowGone(gone);
  gone_.clear();
  for (uint32_t id : changed_) {
    Mobile* mobile = FindMutable(id);
    // The id may have left since it was queued, or be queued twice when a body left and came back;
    // the flag lets only the first entry through.
    if (mobile != nullptr && mobile->changed) ShowChange(*mobile);
  }
  changed_.clear();
  // Lowered last, because the passes above use it to skip those who have already looked around.
  for (Player& player : players_) player.view.moved = false;
}

void World::ShowGone(const Gone& gone) {
  const uint64_t stamp = ++visits_;
  ForEachViewerSeeing(gone.map, gone.x, gone.y, gone.x, gone.y, stamp, [&](Player& viewer) {
    // Erase tells whether the viewer knew the id, so only those who were shown it hear that it
    // left.
    if (viewer.view.mobiles.Erase(gone.id)) sink_.ObjectLeft(viewer.body.id, gone.id);
  });
}

void World::ShowChange(Mobile& mobile) {
  mobile.changed = false;
  const uint64_t stamp = ++visits_;
  auto show = [&](Player& viewer) { ShowTo(viewer, mobile); };
  // A step: the viewers around both places at once, each cell once. A jump (a portal) visits the
  // two places apart, so that the cells between them are not walked.
  const bool step = mobile.shownMap == mobile.map && std::abs(mobile.x - mobile.shownX) <= kViewRadius &&
                    std::abs(mobile.y - mobile.shownY) <= kViewRadius;
  if (step) {
    ForEachViewerSeeing(mobile.map, std::min(mobile.x, mobile.shownX), std::min(mobile.y, mobile.shownY),
                        std::max(mobile.x, mobile.shownX), std::max(mobile.y, mobile.shownY), stamp, show);
  } else {
    // Both passes use one stamp, so a viewer near both places gets a single ShowTo, which by
    // itself decides between entering, moving and leaving.
    if (mobile.shownMap >= 0)
      ForEachViewerSeeing(mobile.shownMap, mobile.shownX, mobile.shownY, mobile.shownX, mobile.shownY, stamp, show);
    ForEachViewerSeeing(mobile.map, mobile.x, mobile.y, mobile.x, mobile.y, stamp, show);
  }
  // Must wait until every viewer is served, as ShowTo takes the old place from these fields.
  mobile.shownMap = mobile.map;
  mobile.shownX = mobile.x;
  mobile.shownY = mobile.y;
}

// One viewer that stood still, one mobile: it enters, moves in the view or leaves it. A viewer
// that stood still knows exactly the mobiles that stood in its view at the last update, so whether
// it knows this one follows from where the mobile was shown, and the viewer's map of what it
// knows is looked at only when it does.
void World::ShowTo(Player& viewer, const Mobile& mobile) {
  // A player's own steps reach it through PositionChanged.
  if (viewer.body.id == mobile.id) return;
  const Mobile& body = viewer.body;
  // With a radius of 10 and a viewer at x 50, a mobile shown at 61 and now at 60 enters, one going
  // from 60 to 61 leaves, and one going from 59 to 58 moves.
  const bool wasInView = mobile.shownMap >= 0 && InView(body, mobile.shownMap, mobile.shownX, mobile.shownY);
  const bool inView = InView(body, mobile.map, mobile.x, mobile.y);
  if (!wasInView) {
    if (!inView) return;
    viewer.view.mobiles.Put(mobile.id, true);
    sink_.MobileEntered(body.id, mobile, ViewPlace(body.x, body.y, mobile.x, mobile.y));
  } else if (!inView) {
    viewer.view.mobiles.Erase(mobile.id);
    sink_.ObjectLeft(body.id, mobile.id);
  } else if (mobile.x != mobile.shownX || mobile.y != mobile.shownY) {
    sink_.ObjectMoved(body.id, mobile.id, ViewPlace(body.x, body.y, mobile.x, mobile.y));
  }
}

void World::UpdateMobilesOf(const Mobile& body, Viewer& viewer) {
  leaving_.clear();
  // Every mobile is still where it was shown at the last update until its own change is shown,
  // which comes after this.
  viewer.mobiles.ForEach([&](uint32_t id, bool&) {
    const Mobile* other = Find(id);
    if (other == nullptr || !InView(body, other->map, other->x, other->y)) {
      // Collected first and erased afterwards, so that the set isn't changed while it is walked.
      leaving_.push_back(id);
    } else if (other->x != other->shownX || other->y != other->shownY) {
      sink_.ObjectMoved(body.id, id, ViewPlace(body.x, body.y, other->x, other->y));
    }
  });
  for (uint32_t id : leaving_) {
    viewer.mobiles.Erase(id);
    sink_.ObjectLeft(body.id, id);
  }
  auto enter = [&](const Mobile& other) {
    // Known mobiles were dealt with in the pass above, so only new ones are announced here.
    if (other.id == body.id || !InView(body, other.map, other.x, other.y) || viewer.mobiles.Contains(other.id)) return;
    viewer.mobiles.Put(other.id, true);
    sink_.MobileEntered(body.id, other, ViewPlace(body.x, body.y, other.x, other.y));
  };
  ForEachCellAround(body.map, body.x, body.y, [&](CellKey key) {
    if (auto cell = creatureCells_.find(key); cell != creatureCells_.end())
      for (uint32_t index : cell->second) enter(creatures_[index]);
    if (auto cell = viewerCells_.find(key); cell != viewerCells_.end())
      for (uint32_t slot : cell->second) enter(players_[slot].body);
    if (auto cell = companionCells_.find(key); cell != companionCells_.end())
      for (uint32_t id : cell->second) enter(companions_.at(id));
  });
}

// Items don't move, so they can only enter or leave. One that was taken has no placement any more
// and counts as out of view.
void World::UpdateItemsOf(const Mobile& body, Viewer& viewer) {
  leaving_.clear();
  viewer.items.ForEach([&](uint32_t id, bool&) {
    const Placement* item = ItemPlacement(id);
    if (item == nullptr || !InView(body, item->map, item->x, item->y)) leaving_.push_back(id);
  });
  for (uint32_t id : leaving_) {
    viewer.items.Erase(id);
    sink_.ObjectLeft(body.id, id);
  }
  ForEachCellAround(body.map, body.x, body.y, [&](CellKey key) {
    auto cell = itemCells_.find(key);
    if (cell == itemCells_.end()) return;
    for (uint32_t id : cell->second) {
      const Placement* item = ItemPlacement(id);
      if (item == nullptr || viewer.items.Contains(id) || !InView(body, item->map, item->x, item->y)) continue;
      viewer.items.Put(id, true);
      sink_.ItemEntered(body.id, id, item->type, ViewPlace(body.x, body.y, item->x, item->y));
    }
  });
}

const Placement* World::ItemPlacement(uint32_t id) const {
  const std::vector<Placement>& objects = data_.Objects();
  if (id >= kFirstObjectId && id - kFirstObjectId < objects.size()) return &objects[id - kFirstObjectId];
  auto loose = looseItems_.find(id);
  return loose != looseItems_.end() ? &loose->second : nullptr;
}

void World::PutLooseItem(uint32_t id, int type, int map, int x, int y) {
  // Putting an id that already lies somewhere moves it: its viewers see it leave before it enters
  // at the new place.
  TakeLooseItem(id);
  looseItems_[id] = {map, x, y, type};
  itemCells_[Cell(map, x, y)].push_back(id);
  for (Player& player : players_) {
    const Mobile& body = player.body;
    if (!InView(body, map, x, y)) continue;
    // Recorded here so that a later UpdateItemsOf doesn't announce the item again.
    player.view.items.Put(id, true);
    sink_.ItemEntered(body.id, id, type, ViewPlace(body.x, body.y, x, y));
  }
}

void World::TakeLooseItem(uint32_t id) {
  auto loose = looseItems_.find(id);
  if (loose == looseItems_.end()) return;
  // The cell is found from the stored placement, so the entry there has to go before the placement
  // does. An id that isn't loose, such as a fixed object's, has already returned above.
  auto cell = itemCells_.find(Cell(loose->second.map, loose->second.x, loose->second.y));
  if (cell != itemCells_.end()) std::erase(cell->second, id);
  looseItems_.erase(loose);
  // Asks every player's set instead of looking around the item, because one that has walked away
  // since the last update may still know it.
  for (Player& player : players_)
    if (player.view.items.Erase(id)) sink_.ObjectLeft(player.body.id, id);
}

void World::FellCreature(uint32_t id) {
  Mobile* creature = id >= kFirstCreatureId ? FindMutable(id) : nullptr;
  if (creature == nullptr || creature->player || creature->map < 0) return;
  // Has to come before the map is set to -1, for the cell is looked up from the creature's place.
  Unindex(creatureCells_, *creature);
  if (creature->shownMap >= 0) gone_.push_back({id, creature->shownMap, creature->shownX, creature->shownY});
  creature->map = -1;
  // Counts as never shown from now on, so that its return is announced as an entry. It keeps its
  // id and slot meanwhile.
  creature->shownMap = -1;
}

void World::ReturnCreature(uint32_t id) {
  Mobile* creature = id >= kFirstCreatureId ? FindMutable(id) : nullptr;
  // Only a creature that was felled, and so has a negative map, is put back; for one still
  // standing the call does nothing.
  if (creature == nullptr || creature->player || creature->map >= 0) return;
  const CreatureHome& home = data_.Creatures()[id - kFirstCreatureId];
  Place(*creature, home.place.map, creature->homeX, creature->homeY);
}

// One cell is enough, as a creature is indexed under the tile it stands on. Felled creatures are
// in no cell and are not found.
const Mobile* World::CreatureAt(int map, int x, int y) const {
  auto cell = creatureCells_.find(Cell(map, x, y));
  if (cell == creatureCells_.end()) return nullptr;
  for (uint32_t index : cell->second) {
    const Mobile& creature = creatures_[index];
    if (creature.map == map && creature.x == x && creature.y == y) return &creature;
  }
  return nullptr;
}

uint32_t World::PlayerNamed(const std::string& name) const {
  auto lower = [](std::string text) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = lower(name);
  for (const Player& player : players_)
    if (lower(player.body.name) == wanted) return player.body.id;
  // 0 stands for no such player, so it can't serve as a body id.
  return 0;
}

const Mobile* World::Find(uint32_t id) const {
  return const_cast<World*>(this)->FindMutable(id);
}

void World::RenamePlayer(uint32_t body, const std::string& name) {
  if (Player* player = FindPlayer(body)) player->body.name = name;
}

Mobile* World::FindMutable(uint32_t id) {
  // The ranges are tested from the highest down, since a companion's id would pass the creature
  // test too.
  if (id >= kFirstCompanionId) {
    auto found = companions_.find(id);
    return found != companions_.end() ? &found->second : nullptr;
  }
  if (id >= kFirstCreatureId) {
    size_t index = id - kFirstCreatureId;
    return index < creatures_.size() ? &creatures_[index] : nullptr;
  }
  Player* player = FindPlayer(id);
  return player != nullptr ? &player->body : nullptr;
}

// Goes by where players stand now, not by what they were last shown. A player on the tile itself
// is included.
std::vector<uint32_t> World::PlayersInView(int map, int x, int y) const {
  std::vector<uint32_t> ids;
  ForEachCellAround(map, x, y, [&](CellKey key) {
    auto cell = viewerCells_.find(key);
    if (cell == viewerCells_.end()) return;
    for (uint32_t slot : cell->second) {
      const Mobile& player = players_[slot].body;
      if (InView(player, map, x, y)) ids.push_back(player.id);
    }
  });
  return ids;
}

// Hands out a copy, so players may be added or removed while the caller walks it. The order is
// that of the slots and changes when someone leaves.
std::vector<uint32_t> World::AllPlayers() const {
  std::vector<uint32_t> ids;
  ids.reserve(players_.size());
  for (const Player& player : players_) ids.push_back(player.body.id);
  return ids;
}

}  // namespace server
