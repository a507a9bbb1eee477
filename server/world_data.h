#pragma once
// What the server knows of its world before anyone plays: the chunk layout of both maps, where
// walking is blocked (by ground tiles and by fixed objects), where new characters start, the
// placed objects, the creatures' homes and the portals. Read once from the data set with the
// client's own loaders, or filled by hand for tests.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/world_geometry.h"

class ChunkDatabase;
class ObjectTypeManager;
class SkillManager;
class TileManager;

namespace server {

// The world's shape is the shared one; these names let the server's code and tests say
// server::kMapChunks as before.
using ::kChunkTiles;
using ::kMapChunks;
using ::kMapTiles;
constexpr int kMapCount = kWorldMapCount;
// The chunk id standing for "no chunk" (outside the map); the client draws its cells blank.
constexpr int32_t kNoChunk = -1;

struct Placement {
  int map = 0;
  int x = 0;
  int y = 0;
  int type = 0;
};

struct CreatureHome {
  Placement place;
  int wander = 0;  // tiles it may stray from home
  std::string name;
  int shop = 0;  // a merchant's shop number within its map file; 0 for a creature that keeps none
};

// One thing a shop sells: its type, the price of one in gold, and how many the merchant keeps
// (kUnlimitedStock: as many as anyone wants).
struct Ware {
  static constexpr int kUnlimitedStock = -1;
  int type = 0;
  int price = 0;
  int stock = kUnlimitedStock;
};

// A book lying in the world: its placement (an index into Objects()), title and pages as the
// data set's book and page directives give them.
struct BookText {
  size_t object = 0;
  std::string title;
  std::vector<std::string> pages;
};

// A fixed container of the data set: a chest with what it holds at first, or a bank box, which
// opens each player's own bank.
struct ContainerHome {
  Placement place;
  size_t objectIndex = 0;  // among Objects(): its object id is kFirstObjectId + objectIndex
  bool bank = false;
  std::vector<std::pair<int, int>> holds;  // type, quantity
};

struct Portal {
  Placement from;  // type unused
  int toMap = 0;
  int toX = 0;
  int toY = 0;
};

class WorldData {
public:
  WorldData();
  ~WorldData();
  WorldData(const WorldData&) = delete;
  WorldData& operator=(const WorldData&) = delete;

  // Reads the data set folder (File01 .. File08 beside each other). Returns the empty text or a
  // one-line error naming the file that is missing or damaged.
  std::string Load(const std::string& dataSetFolder);

  static bool OnMap(int map, int x, int y) {
    return map >= 0 && map < kMapCount && x >= 0 && y >= 0 && x < kMapTiles && y < kMapTiles;
  }
  // kNoChunk outside the map.
  int32_t ChunkAt(int map, int chunkX, int chunkY) const;
  bool Walkable(int map, int x, int y) const;
  void SetBlocked(int map, int x, int y, bool blocked);
  void SetChunk(int map, int chunkX, int chunkY, int32_t id);
  Placement Start() const { return start_; }
  void SetStart(const Placement& start) { start_ = start; }

  const std::vector<Placement>& Objects() const { return objects_; }
  const std::vector<CreatureHome>& Creatures() const { return creatures_; }
  const std::vector<Portal>& Portals() const { return portals_; }
  const std::vector<ContainerHome>& Containers() const { return containers_; }
  // Places a container (its object too), for tests and tools; its index among Containers().
  size_t AddContainer(const Placement& place, bool bank, std::vector<std::pair<int, int>> holds = {});
  std::vector<Placement>& MutableObjects() { return objects_; }
  std::vector<CreatureHome>& MutableCreatures() { return creatures_; }
  void AddPortal(const Portal& portal) { portals_.push_back(portal); }
  const Portal* PortalAt(int map, int x, int y) const;
  const std::vector<BookText>& Books() const { return books_; }
  // A book placed at (map, x, y) with its pages (hand-made worlds).
  void AddBook(const Placement& place, const std::string& title, const std::vector<std::string>& pages);
  // What the merchant of a shop sells (null for a shop without wares).
  const std::vector<Ware>* WaresOf(int map, int shop) const;
  void AddWare(int map, int shop, const Ware& ware) { wares_[{map, shop}].push_back(ware); }

  // The type table and the skills (null until loaded).
  const ObjectTypeManager* Types() const { return types_.get(); }
  // Sets one type of the table by hand (tests, tools); makes an empty table first when none is loaded.
  void SetType(int type, std::string_view name, int family, uint32_t flags, int32_t alignment = 0);
  // The first type of that name, or -1.
  int TypeNamed(std::string_view name) const;
  // The type's family and flags (0 for an unknown type).
  int TypeFamily(int type) const;
  uint32_t TypeFlags(int type) const;
  const SkillManager* Skills() const { return skills_.get(); }
  // The skill table to set by hand (tests, tools); an empty one is made first when none is loaded.
  SkillManager& MutableSkills();
  // The name of a type ("" for none).
  std::string TypeName(int type) const;
  // The digest of the tile file, which clients must hold too.
  const std::string& TilesDigest() const { return tilesDigest_; }

private:
  struct MapGrid {
    std::vector<int32_t> chunks;    // kMapChunks x kMapChunks
    std::vector<uint64_t> blocked;  // one bit per tile, row-major
  };
  std::string LoadMap(const std::string& path, int map, const TileManager& tiles, const ChunkDatabase& chunks);
  void ReadDirectives(int map, const std::vector<std::string>& directives);
  bool BlocksWalking(int type) const;

  std::array<MapGrid, kMapCount> maps_;
  Placement start_{0, 2048, 2048, 0};
  std::vector<Placement> objects_;
  std::vector<CreatureHome> creatures_;
  std::vector<Portal> portals_;
  std::vector<BookText> books_;
  std::vector<ContainerHome> containers_;
  std::map<std::pair<int, int>, std::vector<Ware>> wares_;  // by map and shop number
  std::unique_ptr<ObjectTypeManager> types_;
  std::unique_ptr<SkillManager> skills_;
  std::string tilesDigest_;
};

}  // namespace server
