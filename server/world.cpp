#include "server/world.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace server {
namespace {

constexpr int kCellShift = 4;  // index cells of 16 x 16 tiles
// A creature takes a step about once in this many ticks.
constexpr uint64_t kCreatureTurn = 8;

bool InView(const Mobile& body, int map, int x, int y) {
  return body.map == map && std::abs(x - body.x) <= kViewRadius && std::abs(y - body.y) <= kViewRadius;
}

// The creatures' own generator: the shared formula on each creature's state.
uint32_t NextRandom(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return state >> 16;
}

}  // namespace

bool DirectionOffset(int direction, int& dx, int& dy) {
  static constexpr std::array<std::array<int, 2>, 8> kOffsets = {
      {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  if (direction < 1 || direction > 8) return false;
  dx = kOffsets[direction - 1][0];
  dy = kOffsets[direction - 1][1];
  return true;
}

World::World(const WorldData& data, ViewSink& sink) : data_(data), sink_(sink) {
  const std::vector<Placement>& objects = data_.Objects();
  for (size_t i = 0; i < objects.size(); ++i)
    itemCells_[Cell(objects[i].map, objects[i].x, objects[i].y)].push_back(static_cast<uint32_t>(i));
}

World::CellKey World::Cell(int map, int x, int y) {
  return static_cast<CellKey>(map) << 32 | static_cast<CellKey>(y >> kCellShift) << 16 |
         static_cast<CellKey>(x >> kCellShift);
}

template <typename Visit>
void World::ForEachCellAround(int map, int x, int y, Visit visit) const {
  for (int cy = std::max(0, y - kViewRadius) >> kCellShift; cy <= (y + kViewRadius) >> kCellShift; ++cy)
    for (int cx = std::max(0, x - kViewRadius) >> kCellShift; cx <= (x + kViewRadius) >> kCellShift; ++cx)
      visit(Cell(map, cx << kCellShift, cy << kCellShift));
}

void World::SpawnCreatures() {
  const std::vector<CreatureHome>& homes = data_.Creatures();
  creatures_.reserve(homes.size());
  for (size_t i = 0; i < homes.size(); ++i) {
    Mobile creature;
    creature.id = kFirstCreatureId + static_cast<uint32_t>(i);
    creature.type = homes[i].place.type;
    creature.name = homes[i].name.empty() ? data_.TypeName(creature.type) : homes[i].name;
    creature.homeX = homes[i].place.x;
    creature.homeY = homes[i].place.y;
    creature.wander = homes[i].wander;
    creature.random = static_cast<uint32_t>(i) * 2654435761u + 1;
    creatures_.push_back(creature);
  }
  for (Mobile& creature : creatures_)
    Place(creature, data_.Creatures()[creature.id - kFirstCreatureId].place.map, creature.homeX, creature.homeY);
}

void World::Place(Mobile& mobile, int map, int x, int y) {
  bool indexed = mobile.map >= 0;
  bool sameCell = indexed && Cell(mobile.map, mobile.x, mobile.y) == Cell(map, x, y);
  if (indexed && !sameCell) Unindex(mobile);
  mobile.map = map;
  mobile.x = x;
  mobile.y = y;
  if (!sameCell) mobileCells_[Cell(map, x, y)].push_back(mobile.id);
}

void World::Unindex(const Mobile& mobile) {
  auto cell = mobileCells_.find(Cell(mobile.map, mobile.x, mobile.y));
  if (cell == mobileCells_.end()) return;
  std::vector<uint32_t>& ids = cell->second;
  ids.erase(std::remove(ids.begin(), ids.end(), mobile.id), ids.end());
}

const Mobile& World::AddPlayer(uint32_t body, const std::string& name, int type, int map, int x, int y) {
  RemovePlayer(body);
  Mobile& player = players_[body];
  player.id = body;
  player.name = name;
  player.type = type;
  player.player = true;
  Place(player, map, x, y);
  Viewer& viewer = viewers_[body];
  viewer.map = map;
  ReportChunkBlock(player, viewer);
  return player;
}

void World::RemovePlayer(uint32_t body) {
  auto found = players_.find(body);
  if (found == players_.end()) return;
  Unindex(found->second);
  players_.erase(found);
  viewers_.erase(body);
}

const Mobile& World::AddCompanion(uint32_t id, const std::string& name, int type, int map, int x, int y) {
  Mobile& companion = companions_[id];
  companion.id = id;
  companion.name = name;
  companion.type = type;
  Place(companion, map, x, y);
  return companion;
}

void World::PlaceCompanion(uint32_t id, int map, int x, int y) {
  auto found = companions_.find(id);
  if (found != companions_.end() && WorldData::OnMap(map, x, y)) Place(found->second, map, x, y);
}

void World::RemoveCompanion(uint32_t id) {
  auto found = companions_.find(id);
  if (found == companions_.end()) return;
  Unindex(found->second);
  companions_.erase(found);
}

bool World::MovePlayer(uint32_t body, int direction) {
  auto found = players_.find(body);
  int dx = 0, dy = 0;
  if (found == players_.end() || !DirectionOffset(direction, dx, dy)) return false;
  Mobile& player = found->second;
  int x = player.x + dx, y = player.y + dy;
  if (!data_.Walkable(player.map, x, y)) return false;
  int map = player.map;
  if (const Portal* portal = data_.PortalAt(map, x, y)) {
    map = portal->toMap;
    x = portal->toX;
    y = portal->toY;
  }
  Viewer& viewer = viewers_[body];
  bool mapChanged = map != player.map;
  if (mapChanged) {
    // The client forgets everything of the old map by itself.
    viewer.mobiles.clear();
    viewer.items.clear();
  }
  Place(player, map, x, y);
  viewer.moved = true;
  sink_.PositionChanged(body, map, x, y, mapChanged);
  ReportChunkBlock(player, viewer);
  return true;
}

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
    if ((tick + creature.id) % kCreatureTurn != 0 || creature.wander <= 0) continue;
    int dx = 0, dy = 0;
    if (!DirectionOffset(static_cast<int>(NextRandom(creature.random) % 8) + 1, dx, dy)) continue;
    int x = creature.x + dx, y = creature.y + dy;
    bool home = std::abs(x - creature.homeX) <= creature.wander && std::abs(y - creature.homeY) <= creature.wander;
    if (home && data_.Walkable(creature.map, x, y) && !data_.PortalAt(creature.map, x, y))
      Place(creature, creature.map, x, y);
  }
}

void World::UpdateViews() {
  for (auto& [id, viewer] : viewers_) {
    const Mobile& body = players_.at(id);
    UpdateMobilesOf(body, viewer);
    if (viewer.moved) UpdateItemsOf(body, viewer);
    viewer.moved = false;
  }
}

void World::UpdateMobilesOf(const Mobile& body, Viewer& viewer) {
  for (auto it = viewer.mobiles.begin(); it != viewer.mobiles.end();) {
    const Mobile* other = Find(it->first);
    if (other == nullptr || !InView(body, other->map, other->x, other->y)) {
      sink_.ObjectLeft(body.id, it->first);
      it = viewer.mobiles.erase(it);
      continue;
    }
    if (other->x != it->second.x || other->y != it->second.y) {
      it->second = {other->x, other->y};
      sink_.ObjectMoved(body.id, other->id, ViewPlace(body.x, body.y, other->x, other->y));
    }
    ++it;
  }
  ForEachCellAround(body.map, body.x, body.y, [&](CellKey key) {
    auto cell = mobileCells_.find(key);
    if (cell == mobileCells_.end()) return;
    for (uint32_t otherId : cell->second) {
      const Mobile* other = Find(otherId);
      if (otherId == body.id || other == nullptr || viewer.mobiles.count(otherId) != 0) continue;
      if (!InView(body, other->map, other->x, other->y)) continue;
      viewer.mobiles[otherId] = {other->x, other->y};
      sink_.MobileEntered(body.id, *other, ViewPlace(body.x, body.y, other->x, other->y));
    }
  });
}

void World::UpdateItemsOf(const Mobile& body, Viewer& viewer) {
  const std::vector<Placement>& objects = data_.Objects();
  for (auto it = viewer.items.begin(); it != viewer.items.end();) {
    const Placement& item = objects[it->first - kFirstObjectId];
    if (InView(body, item.map, item.x, item.y)) {
      ++it;
      continue;
    }
    sink_.ObjectLeft(body.id, it->first);
    it = viewer.items.erase(it);
  }
  ForEachCellAround(body.map, body.x, body.y, [&](CellKey key) {
    auto cell = itemCells_.find(key);
    if (cell == itemCells_.end()) return;
    for (uint32_t index : cell->second) {
      const Placement& item = objects[index];
      uint32_t id = kFirstObjectId + index;
      if (viewer.items.count(id) != 0 || !InView(body, item.map, item.x, item.y)) continue;
      viewer.items[id] = true;
      sink_.ItemEntered(body.id, id, item.type, ViewPlace(body.x, body.y, item.x, item.y));
    }
  });
}

const Mobile* World::CreatureAt(int map, int x, int y) const {
  auto cell = mobileCells_.find(Cell(map, x, y));
  if (cell == mobileCells_.end()) return nullptr;
  for (uint32_t id : cell->second) {
    const Mobile* mobile = Find(id);
    if (mobile != nullptr && !mobile->player && id < kFirstCompanionId && mobile->map == map && mobile->x == x &&
        mobile->y == y)
      return mobile;
  }
  return nullptr;
}

uint32_t World::PlayerNamed(const std::string& name) const {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = lower(name);
  for (const auto& [body, player] : players_)
    if (lower(player.name) == wanted) return body;
  return 0;
}

const Mobile* World::Find(uint32_t id) const {
  return const_cast<World*>(this)->FindMutable(id);
}

Mobile* World::FindMutable(uint32_t id) {
  if (id >= kFirstCompanionId) {
    auto found = companions_.find(id);
    return found != companions_.end() ? &found->second : nullptr;
  }
  if (id >= kFirstCreatureId) {
    size_t index = id - kFirstCreatureId;
    return index < creatures_.size() ? &creatures_[index] : nullptr;
  }
  auto found = players_.find(id);
  return found != players_.end() ? &found->second : nullptr;
}

std::vector<uint32_t> World::PlayersInView(int map, int x, int y) const {
  std::vector<uint32_t> ids;
  for (const auto& [id, player] : players_)
    if (InView(player, map, x, y)) ids.push_back(id);
  return ids;
}

std::vector<uint32_t> World::AllPlayers() const {
  std::vector<uint32_t> ids;
  for (const auto& entry : players_) ids.push_back(entry.first);
  return ids;
}

}  // namespace server
