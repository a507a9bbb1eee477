// The server's data set read back through the client's own readers: types, tiles, chunks,
// animations and skills, and the map files the local server reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_game_folder.h"
#include "datagen/world/data_set.h"
#include "datagen/world/map_design.h"
#include "datagen/world/tiles.h"
#include "files/components.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/format_constants.h"
#include "files/keyed_record.h"
#include "files/storage_module.h"
#include "files/tile_record.h"
#include "shell/byte_order.h"

using namespace datagen;

// The server's data set is written once into a temporary folder; each test installs the client's
// file manager and reads it back with the small readers below.

struct TypeRow {
  std::string name;
  int32_t anim = 0, icon = 0, fam = 0, flags = 0, alignment = 0, lightValue = 0, lightRadius = 0;
  bool hasAlignmentKey = false;
};

struct AnimationRow {
  std::array<char, 17> name{};
  int32_t speed = 0, random = 0, type = 0, nframes = 0, attack = 0;
  std::array<int32_t, 8> frames{};
};

// A parsed map file: the chunk grid and the directives after it.
// A map file as this test reads it (its own small reader, apart from the client's MapFile).
struct MapText {
  std::vector<int32_t> chunks;  // 256 x 256
  int startX = -1, startY = -1;
  std::vector<std::vector<std::string>> directives;  // each split on spaces
  bool ended = false;
};

class WorldDataSetTest : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static std::string Path(const char* file) { return "Data/Test/" + std::string(file); }
  // Read through the client's keyed record reader.
  static std::vector<TypeRow> ReadTypes();
  static std::vector<AnimationRow> ReadAnimations();
  // Tile records after the XOR, as the client holds them.
  static std::vector<uint8_t> ReadTiles();
  // Chunk tile numbers in cell order, the stored word order undone.
  static std::vector<std::array<uint16_t, 256>> ReadChunks(const char* file);
  static MapText ReadMap(const char* file);

  static std::unique_ptr<TempGameFolder> folder_;
  std::unique_ptr<FileManager> files_;
  FileManager* previous_ = nullptr;
};

std::unique_ptr<TempGameFolder> WorldDataSetTest::folder_;

void WorldDataSetTest::SetUpTestSuite() {
  folder_ = std::make_unique<TempGameFolder>();
  ASSERT_TRUE(folder_->WriteFile("Data/Test/.keep", ""));
  ASSERT_TRUE(WriteWorldDataSet(folder_->Path() + "/Data/Test"));
}

void WorldDataSetTest::TearDownTestSuite() {
  folder_.reset();
}

void WorldDataSetTest::SetUp() {
  files_ = std::make_unique<FileManager>();
  previous_ = gFileManager;
  gFileManager = files_.get();
}

void WorldDataSetTest::TearDown() {
  gFileManager = previous_;
  files_.reset();
}

// A table file as the client's loaders read it: a 4-byte prefix, then count keyed records, each
// turned into a row by read.
template <typename Row, typename ReadRow>
std::vector<Row> ReadTableFile(const std::string& path, int count, ReadRow read) {
  std::vector<Row> rows;
  FileStream stream;
  if (!stream.Open(path, kFileModeRead)) return rows;
  int32_t prefix = 0;
  stream.Read(&prefix, 4);
  KeyedRecord record;
  for (int n = 0; n < count; ++n) {
    record.ReadKeyedRecord(stream);
    rows.push_back(read(record));
  }
  return rows;
}

std::vector<TypeRow> WorldDataSetTest::ReadTypes() {
  return ReadTableFile<TypeRow>(Path("File01"), 2048, [](KeyedRecord& record) {
    TypeRow row;
    char name[32] = {};
    record.GetString("name", name);
    row.name = name;
    record.GetValue("anim", &row.anim, 4);
    record.GetValue("icon", &row.icon, 4);
    record.GetValue("fam", &row.fam, 4);
    record.GetValue("flags", &row.flags, 4);
    record.GetValue("li_v", &row.lightValue, 4);
    record.GetValue("li_r", &row.lightRadius, 4);
    row.hasAlignmentKey = record.GetValue("n_alng", &row.alignment, 4);
    return row;
  });
}

std::vector<AnimationRow> WorldDataSetTest::ReadAnimations() {
  return ReadTableFile<AnimationRow>(Path("File07"), 1024, [](KeyedRecord& record) {
    AnimationRow row;
    record.GetValue("name", row.name.data(), 16);
    record.GetValue("speed", &row.speed, 4);
    record.GetValue("random", &row.random, 4);
    record.GetValue("nframes", &row.nframes, 4);
    if (row.nframes > 0 && row.nframes <= 8) record.GetValue("frames", row.frames.data(), row.nframes * 4u);
    record.GetValue("type", &row.type, 4);
    record.GetValue("atk_frm", &row.attack, 4);
    return row;
  });
}

std::vector<uint8_t> WorldDataSetTest::ReadTiles() {
  const std::string bytes = folder_->ReadFile(Path("File02"));
  if (bytes.size() < 4) return {};
  std::vector<uint8_t> table(bytes.begin() + 4, bytes.end());
  for (uint8_t& b : table) b ^= kTileTableXor;
  return table;
}

std::vector<std::array<uint16_t, 256>> WorldDataSetTest::ReadChunks(const char* file) {
  const std::string bytes = folder_->ReadFile(Path(file));
  std::vector<std::array<uint16_t, 256>> chunks(bytes.size() / 512);
  for (size_t c = 0; c < chunks.size(); ++c) {
    for (int word = 0; word < 256; ++word) {
      const size_t at = c * 512 + word * 2;
      const uint16_t tile = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
      chunks[c][(word / 32) * 32 + kChunkWordOrder[word % 32]] = tile;
    }
  }
  return chunks;
}

MapText WorldDataSetTest::ReadMap(const char* file) {
  MapText map;
  std::istringstream text(folder_->ReadFile(Path(file)));
  std::string line;
  std::getline(text, line);
  if (line != "MORVANE-MAP 1") return map;
  while (std::getline(text, line)) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty() || parts[0] == "map" || parts[0] == "size") continue;
    if (parts[0] == "chunks") {
      for (int row = 0; row < 256 && std::getline(text, line); ++row) {
        std::istringstream ids(line);
        for (int32_t id; ids >> id;) map.chunks.push_back(id);
      }
    } else if (parts[0] == "start" && parts.size() == 3) {
      map.startX = std::stoi(parts[1]);
      map.startY = std::stoi(parts[2]);
    } else if (parts[0] == "end") {
      map.ended = true;
    } else {
      map.directives.push_back(parts);
    }
  }
  return map;
}

namespace {

// Offsets of the record fields as the shared record lays them out (its static_asserts pin them).
constexpr size_t kRecord = sizeof(TileRecord);

uint32_t TileFlags(const std::vector<uint8_t>& tiles, int n) {
  const uint8_t* r = tiles.data() + static_cast<size_t>(n) * kRecord + offsetof(TileRecord, flags);
  return ReadLittleWord(r);
}

uint8_t Pixel(const std::vector<uint8_t>& tiles, int n, int i) {
  return tiles[static_cast<size_t>(n) * kRecord + offsetof(TileRecord, pixels) + static_cast<size_t>(i)];
}

int CountPixels(const std::vector<uint8_t>& tiles, int n, uint8_t colour) {
  int count = 0;
  for (int i = 0; i < 256; ++i) count += Pixel(tiles, n, i) == colour;
  return count;
}

// A set of tile numbers as one flag per tile: the maps' checks look up every one of their 16.7
// million cells, which a node-based set makes slow in a test built without optimisation.
class TileSet {
public:
  // True when the tile was not in the set before.
  bool Insert(int tile) {
    if (tile < 0 || tile >= kTiles || in_[static_cast<size_t>(tile)]) return false;
    in_[static_cast<size_t>(tile)] = true;
    return true;
  }
  bool Has(int tile) const { return tile >= 0 && tile < kTiles && in_[static_cast<size_t>(tile)]; }
  bool AnyIn(int first, int last) const {
    for (int tile = first; tile <= last; ++tile)
      if (Has(tile)) return true;
    return false;
  }

private:
  static constexpr int kTiles = 65536;  // every value a chunk cell can hold
  std::vector<bool> in_ = std::vector<bool>(kTiles, false);
};

TileSet InUse() {
  TileSet used;
  for (int tile : TilesInUse()) used.Insert(tile);
  return used;
}

TEST_F(WorldDataSetTest, TypesReadBackWithTheirFamiliesFlagsAndLight) {
  const std::vector<TypeRow> types = ReadTypes();
  ASSERT_EQ(types.size(), 2048u);
  struct Case {
    int type;
    const char* name;
    int fam;
    int flagsSet;
    int anim;
  };
  const Case cases[] = {
      {1024, "human", 2, 0, 1},        {1039, "tundrian", 2, 0, 1},       {400, "guard", 2, 0, 1},
      {500, "giant rat", 2, 0, 1},     {1, "stone pillar", 0, 0x06, 0},   {2, "stone wall", 0, 0x06, 0},
      {100, "backpack", 1, 0x01, 0},   {102, "wooden chest", 1, 0x05, 0}, {103, "bank box", 1, 0x05, 0},
      {120, "gold coins", 1, 0x08, 0}, {121, "arrows", 1, 0x08, 0},       {123, "bread", 1, 0x08, 0},
      {200, "dagger", 4, 0, 0},        {240, "leather armour", 5, 0, 0},  {270, "robe", 3, 0, 0},
      {67, "camp fire", 0, 0x84, 1},   {66, "lamp post", 0, 0x84, 0},     {12, "dead body", 0, 0x05, 0},
      {10, "ship", 0, 0x04, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeRow& t = types[c.type];
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.fam, c.fam);
    EXPECT_EQ(t.flags & c.flagsSet, c.flagsSet);
    EXPECT_EQ(t.anim, c.anim);
  }
  EXPECT_EQ(types[400].alignment, 100);
  EXPECT_GE(types[500].alignment, 20000);
  EXPECT_GE(types[511].alignment, 20000);
  EXPECT_EQ(types[67].lightValue, 63);
  EXPECT_EQ(types[67].lightRadius, 11);
  EXPECT_TRUE(types[0].name.empty());
  for (int n = 1024; n <= 1039; ++n) EXPECT_TRUE(types[n].anim != 0 && types[n].fam == 2) << n;
}

TEST_F(WorldDataSetTest, EveryTypeIsDrawableAndWithinTheClientsLimits) {
  const std::vector<TypeRow> types = ReadTypes();
  const std::vector<AnimationRow> anims = ReadAnimations();
  ASSERT_EQ(anims.size(), 1024u);
  const TileSet used = InUse();
  int named = 0;
  for (size_t n = 0; n < types.size(); ++n) {
    const TypeRow& t = types[n];
    if (t.name.empty()) continue;
    ++named;
    SCOPED_TRACE(t.name);
    EXPECT_LT(t.name.size(), 32u);
    // The alignment key belongs to creatures only; the client would ignore it elsewhere.
    EXPECT_EQ(t.hasAlignmentKey, t.fam == 2);
    if (t.flags & 0x80) {
      EXPECT_GE(t.lightRadius, 2);  // radius 1 gives no light at all
      EXPECT_LE(t.lightRadius, 11);
      EXPECT_GT(t.lightValue, 0);
      EXPECT_LE(t.lightValue, 63);
    }
    if (t.anim) {
      ASSERT_GT(t.icon, 0);
      ASSERT_LT(t.icon, 1024);
      const AnimationRow& a = anims[t.icon];
      ASSERT_GT(a.nframes, 0);
      for (int f = 0; f < a.nframes; ++f) EXPECT_TRUE(used.Has(a.frames[f])) << a.frames[f];
    } else {
      EXPECT_TRUE(used.Has(t.icon)) << t.icon;
    }
  }
  EXPECT_GT(named, 100);
}

TEST_F(WorldDataSetTest, AnimationsStepWithinTheirLimits) {
  const std::vector<AnimationRow> anims = ReadAnimations();
  const std::vector<uint8_t> tiles = ReadTiles();
  const TileSet used = InUse();
  std::set<int> kinds;
  for (size_t n = 1; n < anims.size(); ++n) {
    const AnimationRow& a = anims[n];
    if (a.nframes == 0) continue;
    SCOPED_TRACE(a.name.data());
    kinds.insert(a.type);
    EXPECT_LE(a.nframes, 8);
    EXPECT_GT(a.speed, 0);
    EXPECT_GT(std::string(a.name.data()).size(), 0u);
    for (int f = 0; f < a.nframes; ++f) EXPECT_TRUE(used.Has(a.frames[f]));
    if (a.type == 4 || a.type == 6) {
      // Masked copy and sparkle work through frames[1]: it must mark some pixels but not all.
      ASSERT_EQ(a.nframes, 3);
      const int unmarked = CountPixels(tiles, a.frames[1], 0);
      EXPECT_GT(unmarked, 0);
      EXPECT_LT(unmarked, 256);
    }
  }
  for (int kind : {1, 2, 3, 4, 5, 6}) EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

struct SkillRow {
  std::string name;
  int32_t sort = 0, tbl = 0, parent = -1, numc = 0, cls = 0, notCounted = 0;
  std::vector<int32_t> kids;
};

// The skill table's ordering of a record's children: exchange passes over neighbours, swapping
// while the left one is greater (names byte by byte with sort 0, signed tbl values otherwise),
// until a pass swaps nothing.
std::vector<int32_t> ClientChildOrder(std::vector<int32_t> kids, int32_t sort, const std::vector<SkillRow>& rows) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < kids.size(); ++i) {
      const SkillRow& a = rows[kids[i]];
      const SkillRow& b = rows[kids[i + 1]];
      const bool greater = sort == 0 ? std::strcmp(a.name.c_str(), b.name.c_str()) > 0 : a.tbl > b.tbl;
      if (greater) {
        std::swap(kids[i], kids[i + 1]);
        swapped = true;
      }
    }
  }
  return kids;
}

TEST_F(WorldDataSetTest, SkillTreeHasTheNamedSkillsUnderFiveCategories) {
  StorageModule file;
  ASSERT_TRUE(file.OpenForReading(Path("File08")));
  using Row = SkillRow;
  std::vector<Row> rows(256);
  std::vector<bool> seen(256, false);
  for (int i = 0; i < 256; ++i) {
    file.ReadNext();
    int32_t id = -1;
    ASSERT_TRUE(file.GetValue("id", &id, 4));
    if (id < 0 || id > 255) continue;
    Row& r = rows[id];
    seen[id] = true;
    char name[32] = {};
    file.GetString("name", name);
    r.name = name;
    file.GetValue("sort", &r.sort, 4);
    file.GetValue("tbl", &r.tbl, 4);
    file.GetValue("parent", &r.parent, 4);
    file.GetValue("numc", &r.numc, 4);
    file.GetValue("cls", &r.cls, 4);
    file.GetValue("bool", &r.notCounted, 4);
    if (r.numc > 0 && r.numc <= 64) {
      r.kids.resize(r.numc);
      file.GetValue("kids", r.kids.data(), r.numc * 4u);
    }
  }
  ASSERT_TRUE(seen[0]);
  ASSERT_EQ(rows[0].kids.size(), 5u);
  std::set<std::string> categories, skills;
  bool nameOrder = false, tblOrder = false;
  for (int32_t c : rows[0].kids) {
    ASSERT_TRUE(c >= 0 && c < 256 && seen[c]);
    categories.insert(rows[c].name);
    EXPECT_EQ(rows[c].parent, 0);
    EXPECT_NE(rows[c].cls, 0) << "a category is not counted in the total";
    (rows[c].sort == 0 ? nameOrder : tblOrder) = true;
    for (int32_t k : rows[c].kids) {
      ASSERT_TRUE(k > 0 && k < 256 && seen[k]);
      EXPECT_EQ(rows[k].parent, c);
      EXPECT_EQ(rows[k].cls, 0);
      // A plain skill's tbl also picks one of the six experience tables of the skill box.
      EXPECT_GE(rows[k].tbl, 0) << rows[k].name;
      EXPECT_LE(rows[k].tbl, 5) << rows[k].name;
      skills.insert(rows[k].name);
    }
    // Sorted the client's way, by tbl the children come out differently than by name, or the
    // order flag would show nothing; neither order is the file's own.
    const std::vector<int32_t> byName = ClientChildOrder(rows[c].kids, 0, rows);
    const std::vector<int32_t> byTbl = ClientChildOrder(rows[c].kids, 1, rows);
    EXPECT_NE(byName, byTbl) << rows[c].name;
    EXPECT_NE(rows[c].kids, rows[c].sort == 0 ? byName : byTbl) << rows[c].name;
  }
  EXPECT_TRUE(nameOrder && tblOrder);
  EXPECT_EQ(categories, (std::set<std::string>{"Combat", "Magic", "Crafting", "Gathering", "Other"}));
  EXPECT_EQ(skills.size(), 38u);
  for (const char* s : {"Snooping", "Masonry", "Resist Earth Magic", "Craftmanship", "Agriculturing", "Dodging"})
    EXPECT_EQ(skills.count(s), 1u) << s;
  // The built-in list's flagged skills are the ones left out of the skill total.
  EXPECT_EQ(rows[1].notCounted, 1);
  EXPECT_EQ(rows[7].notCounted, 1);
  EXPECT_EQ(rows[15].notCounted, 0);
}

TEST_F(WorldDataSetTest, TileTableHasFlagsColoursAndTransparencyWhereTheViewNeedsThem) {
  const std::string raw = folder_->ReadFile(Path("File02"));
  ASSERT_EQ(raw.size(), 4u + static_cast<size_t>(kTileCount) * kRecord);
  EXPECT_EQ(static_cast<uint8_t>(raw[0]) | static_cast<uint8_t>(raw[1]) << 8, 6144);
  const std::vector<uint8_t> tiles = ReadTiles();
  EXPECT_EQ(CountPixels(tiles, 0, 0), 256) << "tile 0 is the blank tile";
  struct Case {
    int tile;
    uint32_t flags;
  };
  const Case cases[] = {{128, 0x02}, {132, 0x02}, {136, 0x02}, {154, 0x02}, {160, 0x02}, {3224, 0x02},
                        {130, 0x04}, {131, 0x04}, {134, 0x04}, {135, 0x04}, {162, 0x04}, {13, 0},
                        {1, 0},      {120, 0},    {3184, 0},   {150, 0}};
  for (const Case& c : cases) EXPECT_EQ(TileFlags(tiles, c.tile) & 0x06, c.flags) << c.tile;
  for (int effect : {319, 525, 245, 279, 278}) {
    // Drawn over a cell, skipping 254: partly transparent, partly painted.
    EXPECT_GT(CountPixels(tiles, effect, 254), 0) << effect;
    EXPECT_LT(CountPixels(tiles, effect, 254), 256) << effect;
  }
  for (int tile : TilesInUse()) {
    SCOPED_TRACE(tile);
    const uint8_t colour = tiles[static_cast<size_t>(tile) * kRecord + offsetof(TileRecord, automapColour)];
    EXPECT_LT(colour, 254) << "automap colour";
    EXPECT_EQ(CountPixels(tiles, tile, 255), 0);
    // Ground and walls are drawn whole by the lit blit; objects stand on the ground, so at least
    // their corners must let it show.
    if (tile >= 1024 && tile < 2048) {
      for (int corner : {0, 15, 240, 255}) EXPECT_EQ(Pixel(tiles, tile, corner), 254) << corner;
    }
    if (tile < 1024 && tile != 245 && tile != 278 && tile != 279 && tile != 319 && tile != 525) {
      EXPECT_EQ(CountPixels(tiles, tile, 254), 0);
    }
  }
  const TileSet used = InUse();
  for (int snow = 3184; snow <= 3187; ++snow) EXPECT_TRUE(used.Has(snow));
}

// Every chunk id the map names decodes to tiles that exist; the start is on walkable ground.
void CheckMap(const MapText& map, const std::vector<std::array<uint16_t, 256>>& chunks, int32_t setBit,
              const std::vector<uint8_t>& tiles, TileSet& groundSeen) {
  ASSERT_EQ(map.chunks.size(), 65536u);
  ASSERT_TRUE(map.ended);
  const TileSet used = InUse();
  // Most chunks stand at many places: each one's cells are looked at once.
  std::vector<bool> chunkSeen(chunks.size(), false);
  for (int32_t id : map.chunks) {
    ASSERT_EQ(id & 0x2000, setBit);
    const int index = id & 0x1FFF;
    ASSERT_LT(index, static_cast<int>(chunks.size()));
    if (chunkSeen[static_cast<size_t>(index)]) continue;
    chunkSeen[static_cast<size_t>(index)] = true;
    for (uint16_t t : chunks[index]) {
      if (groundSeen.Insert(t)) {
        EXPECT_TRUE(used.Has(t)) << t;
      }
    }
  }
  const int32_t startChunk = map.chunks[(map.startY / 16) * 256 + map.startX / 16] & 0x1FFF;
  const int startTile = chunks[startChunk][(map.startY % 16) * 16 + map.startX % 16];
  EXPECT_EQ(
      tiles[static_cast<size_t>(startTile) * kRecord + offsetof(TileRecord, movement)] & TileRecord::kBlocksWalking, 0u)
      << "start on tile " << startTile;
}

TEST_F(WorldDataSetTest, MapsAreMadeOfChunksThatDecodeIntoTheWorld) {
  const std::vector<uint8_t> tiles = ReadTiles();
  const auto setA = ReadChunks("File05");
  const auto setB = ReadChunks("File06");
  ASSERT_EQ(setA.size(), 2048u);
  ASSERT_EQ(setB.size(), 2048u);
  for (uint16_t t : setA[0]) EXPECT_EQ(t, 0) << "chunk 0 is blank, so unexplored places stay black";
  TileSet surface, dungeon;
  const MapText map0 = ReadMap("File03"), map1 = ReadMap("File04");
  CheckMap(map0, setA, 0, tiles, surface);
  CheckMap(map1, setB, 0x2000, tiles, dungeon);
  // Meadow, forest, coast, deep water, snow, town walls, doorways, roads on the surface.
  for (auto [first, last] :
       {std::pair{13, 16}, {17, 20}, {48, 63}, {1, 4}, {3184, 3236}, {128, 129}, {135, 135}, {96, 111}, {120, 123}})
    EXPECT_TRUE(surface.AnyIn(first, last)) << first;
  for (auto [first, last] : {std::pair{150, 153}, {154, 157}, {160, 161}, {162, 162}, {163, 163}, {164, 165}})
    EXPECT_TRUE(dungeon.AnyIn(first, last)) << first;
}

TEST_F(WorldDataSetTest, MapDirectivesNameTypesThatFitThem) {
  const std::vector<TypeRow> types = ReadTypes();
  struct Need {
    const char* directive;
    size_t typeField;
    int family;  // -1: any
    int flag;
  };
  const Need needs[] = {{"light", 3, -1, 0x80},     {"creature", 3, 2, 0}, {"merchant", 3, 2, 0},
                        {"container", 4, -1, 0x01}, {"object", 3, -1, 0},  {"sells", 2, -1, 0},
                        {"holds", 2, -1, 0}};
  std::set<std::string> kinds;
  for (const char* file : {"File03", "File04"}) {
    const MapText map = ReadMap(file);
    EXPECT_GE(map.startX, 0);
    for (const auto& d : map.directives) {
      kinds.insert(d[0]);
      for (const Need& n : needs) {
        if (d[0] != n.directive) continue;
        ASSERT_GT(d.size(), n.typeField);
        const int type = std::stoi(d[n.typeField]);
        ASSERT_TRUE(type > 0 && type < 2048);
        SCOPED_TRACE(d[0] + " " + std::to_string(type));
        EXPECT_FALSE(types[type].name.empty());
        if (n.family >= 0) {
          EXPECT_EQ(types[type].fam, n.family);
        }
        EXPECT_EQ(types[type].flags & n.flag, n.flag);
        if (d[0] == "merchant") {
          EXPECT_EQ(types[type].alignment, 100);
        }
      }
    }
  }
  for (const char* kind : {"light", "creature", "merchant", "sells", "container", "holds", "book", "page", "portal"})
    EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

}  // namespace
