/*
 * Builds the server's picture of the world, either from a data set folder or call by call for
 * hand-made worlds. Load reads the type, tile and chunk tables first, because each map is then
 * boiled down through them: a map names chunks, a chunk names tiles, and a tile's movement flags
 * become one blocked bit. The map's text directives are then sorted into lists of objects,
 * creatures, portals, books, containers and wares. Blocking objects are added to the same bits
 * last, when both maps' lists are complete. Books and containers refer to their objects by
 * position, so the object list may only grow at its end.
 */
#include "server/world_data.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "files/components.h"
#include "files/file_manager.h"
#include "files/md5_checksum.h"
#include "server/log.h"
#include "world/chunk_database.h"
#include "world/map_file.h"
#include "world/object_type_manager.h"
#include "world/skill_manager.h"
#include "world/tile_manager.h"

namespace server {
namespace {

// Players walk on neither a wall nor water that only ships cross.
constexpr uint32_t kTileStopsWalking = TileRecord::kBlocksWalking | TileRecord::kWater;
// A price or a stock from the data set: far below where a price times an amount could wrap.
constexpr int kMaxPrice = 1000000;
constexpr int kMaxStock = 10000;

// Row-major tile number; callers must have checked the range, since an x past the edge would land
// in the next row. The cast comes before the multiplication so that it is done in size_t.
size_t TileIndex(int x, int y) {
  return static_cast<size_t>(y) * kMapTiles + static_cast<size_t>(x);
}

// The blocked cells of one chunk: a mask per row of tiles, bit n for column n.
static_assert(kChunkTiles == 16, "a chunk row is one 16-bit mask");
using ChunkRows = std::array<uint16_t, kChunkTiles>;

// Marks columns of one chunk row in a map's bit grid. A chunk starts at a multiple of sixteen
// tiles, so its row lies within one 64-bit word.
void BlockRow(std::vector<uint64_t>& blocked, int x, int y, uint16_t columns) {
  static_assert(kMapTiles % 64 == 0 && 64 % kChunkTiles == 0);
  const size_t index = TileIndex(x, y);
  // Or-ing keeps what the word's other chunks have set. With x = 16 and columns 0x0003 the shift
  // is 16, so bits 16 and 17 of the word are set: tiles 16 and 17 of that row.
  blocked[index / 64] |= static_cast<uint64_t>(columns) << (index % 64);
}

// Works out a chunk's mask from its cells, which run row by row: cell 35 is row 2, column 3, so it
// sets bit 3 of rows[2]. A null chunk or an unknown tile blocks nothing.
ChunkRows BlockedRows(const ChunkDatabase::Chunk* chunk, const TileManager& tiles) {
  ChunkRows rows{};
  for (int cell = 0; chunk != nullptr && cell < ChunkDatabase::kCells; ++cell) {
    const TileRecord* tile = tiles.GetTile(static_cast<int32_t>((*chunk)[cell]));
    if (tile != nullptr && (tile->movement & kTileStopsWalking) != 0)
      rows[static_cast<size_t>(cell / kChunkTiles)] |= static_cast<uint16_t>(1u << (cell % kChunkTiles));
  }
  return rows;
}

// The loaders open files through the file layer; a program without the client's start-up
// installs one here.
void EnsureFileManager() {
  // Static, because gFileManager keeps pointing at it after this call returns. A manager that is
  // already installed is left alone.
  static std::unique_ptr<FileManager> own;
  if (gFileManager != nullptr) return;
  own = std::make_unique<FileManager>();
  own->Init();
  gFileManager = own.get();
}

bool InRange(int value, int low, int high) {
  return value >= low && value <= high;
}

// A directive is one line, so a page writes each of its line breaks as a backslash and an n.
std::string UnescapeLineBreaks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash before any other character, or at the very end, is kept as it is. There is no
    // escape for the backslash itself: two of them and an n give one backslash and a line break.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

bool ValidPlacement(const Placement& p) {
  return WorldData::OnMap(p.map, p.x, p.y) && InRange(p.type, 0, 2047);
}

}  // namespace

// Before any load every tile is walkable and every chunk id is 0, so a hand-made world only sets
// what differs. The grids get their full size here, which the setters rely on.
WorldData::WorldData() {
  for (MapGrid& grid : maps_) {
    grid.chunks.assign(kMapChunks * kMapChunks, 0);
    grid.blocked.assign(kMapTiles * kMapTiles / 64, 0);
  }
}

// Defined here because the header only forward-declares the type and skill managers, and
// unique_ptr needs the complete types to delete them.
WorldData::~WorldData() = default;

int32_t WorldData::ChunkAt(int map, int chunkX, int chunkY) const {
  if (map < 0 || map >= kMapCount || chunkX < 0 || chunkY < 0 || chunkX >= kMapChunks || chunkY >= kMapChunks)
    return kNoChunk;
  return maps_[map].chunks[static_cast<size_t>(chunkY) * kMapChunks + chunkX];
}

void WorldData::SetChunk(int map, int chunkX, int chunkY, int32_t id) {
  if (map < 0 || map >= kMapCount || chunkX < 0 || chunkY < 0 || chunkX >= kMapChunks || chunkY >= kMapChunks) return;
  maps_[map].chunks[static_cast<size_t>(chunkY) * kMapChunks + chunkX] = id;
}

bool WorldData::Walkable(int map, int x, int y) const {
  if (!OnMap(map, x, y)) return false;
  size_t index = TileIndex(x, y);
  // Tile 70 of row 0 is bit 6 of word 1.
  return (maps_[map].blocked[index / 64] >> (index % 64) & 1) == 0;
}

// One bit holds both reasons for blocking, ground and object, without counting them: clearing it
// opens the tile whatever had closed it.
void WorldData::SetBlocked(int map, int x, int y, bool blocked) {
  if (!OnMap(map, x, y)) return;
  size_t index = TileIndex(x, y);
  uint64_t bit = uint64_t{1} << (index % 64);
  if (blocked)
    maps_[map].blocked[index / 64] |= bit;
  else
    maps_[map].blocked[index / 64] &= ~bit;
}

const std::vector<Ware>* WorldData::WaresOf(int map, int shop) const {
  auto found = wares_.find({map, shop});
  // The vector sits in a map node, so the pointer outlives the adding of other shops; adding to
  // this shop may still move its wares.
  return found != wares_.end() ? &found->second : nullptr;
}

// Where several portals start on one tile, the first one added wins.
const Portal* WorldData::PortalAt(int map, int x, int y) const {
  for (const Portal& portal : portals_)
    if (portal.from.map == map && portal.from.x == x && portal.from.y == y) return &portal;
  return nullptr;
}

std::string WorldData::TypeName(int type) const {
  const ObjectType* record = types_ ? types_->GetType(type) : nullptr;
  if (record == nullptr) return {};
  // The name is a fixed-size array that may be filled to its last byte, so the search for its end
  // is bounded by its size.
  return std::string(record->name.data(), strnlen(record->name.data(), record->name.size()));
}

SkillManager& WorldData::MutableSkills() {
  if (!skills_) skills_ = std::make_unique<SkillManager>();
  return *skills_;
}

void WorldData::SetType(int type, std::string_view name, int family, uint32_t flags, int32_t alignment) {
  if (!types_) types_ = std::make_unique<ObjectTypeManager>();
  ObjectType* record = types_->MutableType(type);
  if (record == nullptr) return;
  record->name = {};
  // copy writes no terminator: clearing the array first and leaving its last byte alone ends the
  // name, and also wipes the tail of a longer old one. Longer names are cut.
  name.copy(record->name.data(), std::min(name.size(), record->name.size() - 1));
  record->fam = family;
  record->flags = flags;
  record->n_alng = alignment;
}

// Compares whole names, letter case included. An empty name matches the first type that has none.
int WorldData::TypeNamed(std::string_view name) const {
  for (int type = 0; types_ && type < ObjectTypeManager::kTypeCount; ++type)
    if (TypeName(type) == name) return type;
  return -1;
}

int WorldData::TypeFamily(int type) const {
  const ObjectType* record = types_ ? types_->GetType(type) : nullptr;
  return record != nullptr ? record->fam : 0;
}

uint32_t WorldData::TypeFlags(int type) const {
  const ObjectType* record = types_ ? types_->GetType(type) : nullptr;
  return record != nullptr ? record->flags : 0;
}

size_t WorldData::AddContainer(const Placement& place, bool bank, std::vector<std::pair<int, int>> holds) {
  ContainerHome home;
  home.place = place;
  // Taken before the push below, so it is the position the new object is about to get.
  home.objectIndex = objects_.size();
  home.bank = bank;
  home.holds = std::move(holds);
  objects_.push_back(place);
  containers_.push_back(std::move(home));
  return containers_.size() - 1;
}

void WorldData::AddBook(const Placement& place, const std::string& title, const std::vector<std::string>& pages) {
  objects_.push_back(place);
  books_.push_back({objects_.size() - 1, title, pages});
}

// Needs both the scenery family and the projectile flag. Without a type table nothing blocks, so
// the types must be loaded before objects are turned into blocked tiles.
bool WorldData::BlocksWalking(int type) const {
  const ObjectType* record = types_ ? types_->GetType(type) : nullptr;
  return record != nullptr && record->fam == kFamilyScenery && (record->flags & kTypeBlocksProjectiles) != 0;
}

std::string WorldData::Load(const std::string& folder) {
  EnsureFileManager();
  types_ = std::make_unique<ObjectTypeManager>();
  if (!types_->Load(folder + "/File01")) return "cannot read the object types " + folder + "/File01";
  auto tiles = std::make_unique<TileManager>();
  if (!tiles->Load(folder + "/File02")) return "cannot read the tiles " + folder + "/File02";
  tilesDigest_ = DigestFile(folder + "/File02");
  auto chunks = std::make_unique<ChunkDatabase>();
  chunks->LoadSet(false, folder + "/File05");
  chunks->LoadSet(true, folder + "/File06");
  skills_ = std::make_unique<SkillManager>();
  // Missing skills only bring a warning, and the table stays in place; unreadable types, tiles or
  // maps end the load.
  if (!skills_->Load(folder + "/File08")) Log(LogLevel::kWarning, "world: no skills in %s/File08", folder.c_str());
  for (int map = 0; map < kMapCount; ++map) {
    std::string error = LoadMap(folder + (map == 0 ? "/File03" : "/File04"), map, *tiles, *chunks);
    if (!error.empty()) return error;
  }
  for (const Placement& object : objects_)
    if (BlocksWalking(object.type)) SetBlocked(object.map, object.x, object.y, true);
  Log(LogLevel::kInfo, "world: %zu objects, %zu creatures, %zu portals", objects_.size(), creatures_.size(),
      portals_.size());
  return {};
}

std::string WorldData::LoadMap(const std::string& path, int map, const TileManager& tiles,
                               const ChunkDatabase& chunks) {
  MapFile file;
  // The file must carry the number of the map it is loaded as, so swapped map files are refused.
  // Its size must match too, because the grid is indexed with the fixed constants.
  if (!ReadMapFile(path, file) || file.map != map || file.width != kMapChunks || file.height != kMapChunks)
    return "cannot read the map " + path;
  MapGrid& grid = maps_[map];
  grid.chunks = file.chunks;
  // A map repeats few chunks many times over: each chunk's blocked rows are worked out once.
  std::unordered_map<int32_t, ChunkRows> rowsOfChunk;
  for (int cy = 0; cy < kMapChunks; ++cy) {
    for (int cx = 0; cx < kMapChunks; ++cx) {
      const int32_t id = grid.chunks[static_cast<size_t>(cy) * kMapChunks + cx];
      // try_emplace adds all-zero rows on the first sight of an id and says so in added; only then
      // are the chunk's cells walked.
      auto [known, added] = rowsOfChunk.try_emplace(id);
      if (added) known->second = BlockedRows(chunks.GetChunk(id), tiles);
      for (int row = 0; row < kChunkTiles; ++row) {
        const uint16_t blocked = known->second[static_cast<size_t>(row)];
        if (blocked != 0) BlockRow(grid.blocked, cx * kChunkTiles, cy * kChunkTiles + row, blocked);
      }
    }
  }
  // Only the first map sets the start, and one that lies off the map leaves the earlier start
  // standing.
  if (map == 0 && OnMap(map, file.startX, file.startY)) start_ = {map, file.startX, file.startY, 0};
  ReadDirectives(map, file.directives);
  return {};
}

// Takes the lines in order, so a container or book must come before the lines that name it by
// number. When a number is used again, later lines go to the newer one. Unknown kinds and lines
// that fail their checks are skipped without ending the load.
void WorldData::ReadDirectives(int map, const std::vector<std::string>& directives) {
  // Container numbers count within one map file; "holds" and "bank" lines name them.
  std::unordered_map<int, size_t> containerOfNumber;
  // Book numbers count within one map's directives; pages name their book by number.
  std::unordered_map<int, size_t> booksByNumber;
  for (const std::string& line : directives) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    Placement p{map, 0, 0, 0};
    if (kind == "object" || kind == "light") {
      if (words >> p.x >> p.y >> p.type && ValidPlacement(p)) objects_.push_back(p);
    } else if (kind == "container") {
      int number = 0;
      if (words >> number >> p.x >> p.y >> p.type && ValidPlacement(p))
        containerOfNumber[number] = AddContainer(p, false);
    } else if (kind == "holds" || kind == "bank") {
      int number = 0, type = 0, quantity = 0;
      words >> number;
      auto found = containerOfNumber.find(number);
      if (found == containerOfNumber.end()) continue;
      if (kind == "bank") {
        containers_[found->second].bank = true;
      } else if (words >> type >> quantity && InRange(type, 0, 2047) && quantity > 0) {
        containers_[found->second].holds.emplace_back(type, quantity);
      }
    } else if (kind == "book") {
      int number = 0;
      std::string title;
      // The title is the rest of the line, spaces included. With nothing left to read getline
      // fails, so a book without a title is dropped, and its pages with it.
      if (words >> number >> p.x >> p.y >> p.type && ValidPlacement(p) && std::getline(words >> std::ws, title)) {
        AddBook(p, title, {});
        booksByNumber[number] = books_.size() - 1;
      }
    } else if (kind == "page") {
      int number = 0;
      std::string text;
      auto book = words >> number ? booksByNumber.find(number) : booksByNumber.end();
      if (book != booksByNumber.end() && std::getline(words >> std::ws, text))
        books_[book->second].pages.push_back(UnescapeLineBreaks(text));
    } else if (kind == "creature") {
      CreatureHome home;
      home.place = p;
      if (words >> home.place.x >> home.place.y >> home.place.type >> home.wander && ValidPlacement(home.place))
        creatures_.push_back(home);
    } else if (kind == "merchant") {
      CreatureHome home;
      home.place = p;
      int shop = 0;
      if (words >> home.place.x >> home.place.y >> home.place.type >> shop && ValidPlacement(home.place)) {
        // The result is not tested: a merchant without a name is still placed, with an empty one.
        std::getline(words >> std::ws, home.name);
        // A shopkeeper keeps to the counter, so the player can find and choose it.
        home.wander = 0;
        home.shop = shop > 0 ? shop : 0;
        creatures_.push_back(home);
      }
    } else if (kind == "sells") {
      // sells <shop> <type> <price> [<stock>]: without a stock the merchant never runs out.
      int shop = 0;
      Ware ware;
      if (!(words >> shop >> ware.type >> ware.price) || shop <= 0 || !InRange(ware.type, 1, 2047) ||
          !InRange(ware.price, 1, kMaxPrice))
        continue;
      int stock = 0;
      // The stock is optional, so a failed read leaves the ware unlimited. A number that is read
      // but out of range, 0 included, drops the whole line.
      if (words >> stock) {
        if (!InRange(stock, 1, kMaxStock)) continue;
        ware.stock = stock;
      }
      AddWare(map, shop, ware);
    } else if (kind == "portal") {
      Portal portal;
      portal.from = p;
      // Both ends are checked, the far one against its own map, which may be the other one.
      if (words >> portal.from.x >> portal.from.y >> portal.toMap >> portal.toX >> portal.toY &&
          OnMap(portal.toMap, portal.toX, portal.toY) && OnMap(map, portal.from.x, portal.from.y))
        portals_.push_back(portal);
    }
  }
}

}  // namespace server
