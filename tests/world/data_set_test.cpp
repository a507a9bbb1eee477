// The demo data set that morvane-data writes, loaded by the game components as the client
// installs them: every table fills, and the maps drawn from it look like the world.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "files/data_file_path.h"
#include "world/animation_system.h"
#include "world/chunk_database.h"
#include "world/components.h"
#include "world/game_components.h"
#include "world/map_file.h"
#include "world/object_database_manager.h"
#include "world/object_type_manager.h"
#include "world/skill_manager.h"
#include "world/tile_manager.h"
#include "world/world_maps.h"
#include "world_fixture.h"

namespace {

// An 8-bit picture with the game palette, written as a BMP when a folder is named for it.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  std::set<uint8_t> Colours() const { return std::set<uint8_t>(pixels.begin(), pixels.end()); }
};

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void WriteBmp(const Picture& picture, const char* palette, const std::string& path) {
  const uint32_t row = static_cast<uint32_t>((picture.width + 3) & ~3);
  std::string out = "BM";
  Put32(out, 54 + 1024 + row * static_cast<uint32_t>(picture.height));
  Put32(out, 0);
  Put32(out, 54 + 1024);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(picture.width));
  Put32(out, static_cast<uint32_t>(picture.height));
  Put32(out, 1 | (8 << 16));
  for (int i = 0; i < 6; ++i) Put32(out, i == 4 ? 256 : 0);
  for (int c = 0; c < 256; ++c) {
    for (int k = 2; k >= 0; --k) out.push_back(static_cast<char>(static_cast<uint8_t>(palette[c * 3 + k]) << 2));
    out.push_back(0);
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(picture.pixels.data()) + static_cast<size_t>(y) * picture.width,
               static_cast<size_t>(picture.width));
    out.append(row - static_cast<uint32_t>(picture.width), '\0');
  }
  std::ofstream(path, std::ios::binary) << out;
}

// One pixel per cell of the map in automap colours, from the map's learned grid.
Picture AutomapPicture(int32_t map) {
  Picture picture(4096, 4096);
  for (int cy = 0; cy < 256; ++cy) {
    for (int cx = 0; cx < 256; ++cx) {
      const ChunkDatabase::ChunkColours* colours =
          gChunkDatabase->GetChunkColours(gWorldMaps->ReadRecordedChunk(map, cx, cy));
      if (colours == nullptr) continue;
      for (int cell = 0; cell < 256; ++cell) picture.At(cx * 16 + cell % 16, cy * 16 + cell / 16) = (*colours)[cell];
    }
  }
  return picture;
}

// The ground tiles of a square of tiles around (x, y), 1:1, through the tile blitter.
Picture GroundPicture(int32_t map, int32_t x0, int32_t y0, int tiles) {
  Picture picture(tiles * 16, tiles * 16);
  TileTarget target;
  target.pixels = picture.pixels.data();
  target.pitch = target.width = target.height = picture.width;
  target.clipRight = target.clipBottom = picture.width - 1;
  for (int ty = 0; ty < tiles; ++ty) {
    for (int tx = 0; tx < tiles; ++tx) {
      const int32_t x = x0 + tx, y = y0 + ty;
      const ChunkDatabase::Chunk* chunk = gChunkDatabase->GetChunk(gWorldMaps->ReadRecordedChunk(map, x / 16, y / 16));
      const uint32_t tile = chunk != nullptr ? (*chunk)[static_cast<size_t>((y % 16) * 16 + x % 16)] : 0;
      DrawTileOpaque(target, TilePixels(static_cast<int>(tile)), 0, tx * 16, ty * 16);
    }
  }
  return picture;
}

}  // namespace

TEST_F(DataSetTest, EveryTableFillsFromTheDataSet) {
  InstallAllGameComponents();
  ASSERT_NE(gObjectTypeManager, nullptr);
  int named = 0, lights = 0, animated = 0;
  for (int32_t t = 0; t < ObjectTypeManager::kTypeCount; ++t) {
    const ObjectType* type = gObjectTypeManager->GetType(t);
    named += type->name[0] != '\0';
    animated += type->anim != 0;
    if (type->flags & kTypeLightSource) {
      ++lights;
      ASSERT_NE(type->lightMap, nullptr) << t;
      EXPECT_GT(type->lightMap->At(10, 10), 0) << t;
    }
    if (type->fam != kFamilyCreature) {
      EXPECT_EQ(type->n_alng, 0) << t;
    }
    if (type->anim != 0) {
      EXPECT_GT(gAnimationSystem->GetDefinition(type->icon)->nframes, 0) << t;
    }
  }
  EXPECT_GT(named, 50);
  EXPECT_GT(lights, 0);
  EXPECT_GT(animated, 0);
  // Tiles: blank tile 0 and drawn tiles with automap colours.
  int drawn = 0;
  for (int32_t t = 1; t < TileManager::kTileCount; ++t) drawn += gTileManager->GetTile(t)->automapColour != 0;
  EXPECT_GT(drawn, 100);
  EXPECT_NE(TilePixels(1), nullptr);
  // Chunks in both sets, colours from their tiles.
  int chunksA = 0, chunksB = 0;
  for (int32_t c = 1; c < ChunkDatabase::kChunksPerSet; ++c) {
    chunksA += (*gChunkDatabase->GetChunk(c))[0] != 0;
    chunksB += (*gChunkDatabase->GetChunk(ChunkDatabase::kSetB | c))[0] != 0;
  }
  EXPECT_GT(chunksA, 10);
  EXPECT_GT(chunksB, 1);
  const uint32_t tile = (*gChunkDatabase->GetChunk(1))[17];
  EXPECT_EQ((*gChunkDatabase->GetChunkColours(1))[17],
            gTileManager->GetTile(static_cast<int32_t>(tile))->automapColour);
  // Animations: the tile effects run from the start; skills: the tree is ordered.
  EXPECT_GT(gAnimationSystem->InstancesInUse(), 0);
  EXPECT_GT(gSkillManager->GetSkill(0)->numc, 1);
  EXPECT_STREQ(gSkillManager->GetSkill(34)->name.data(), "Mining");
  EXPECT_EQ(gObjectDatabaseManager->Count(), 0);
  EXPECT_TRUE(platform.traces.empty()) << platform.traces.front();
}

TEST_F(DataSetTest, ASecondInstallAfterAnUninstallWorks) {
  InstallAllGameComponents();
  ASSERT_TRUE(gObjectDatabaseManager->EnsureObject(5));
  UninstallAllGameComponents();
  EXPECT_EQ(gTileManager, nullptr);
  EXPECT_EQ(gObjectDatabaseManager, nullptr);
  EXPECT_EQ(TilePixels(1), nullptr);
  InstallAllGameComponents();
  EXPECT_FALSE(gObjectDatabaseManager->IsObjectInUse(5));
  EXPECT_NE(TilePixels(1), nullptr);
  EXPECT_NE(gObjectTypeManager->GetType(1)->name[0], '\0');
}

TEST_F(DataSetTest, BothMapsDrawnFromTheirLayoutsLookLikeTheWorld) {
  InstallAllGameComponents();
  // Set MORVANE_WORLD_PICTURES to a folder to keep the pictures for a look.
  const char* picturesFolder = std::getenv("MORVANE_WORLD_PICTURES");
  std::string palette(768, '\0');
  std::ifstream(DataFilePath("Palette"), std::ios::binary).read(palette.data(), 768);
  for (int32_t map = 0; map < 2; ++map) {
    MapFile file;
    ASSERT_TRUE(ReadMapFile(DataPath(map == 0 ? "File03" : "File04"), file));
    ASSERT_EQ(file.map, map);
    ASSERT_TRUE(gWorldMaps->SetLayout(map, file.chunks));
    Picture automap = AutomapPicture(map);
    // Many colours: water, grass, roads, walls...
    EXPECT_GT(automap.Colours().size(), 4u) << map;
    Picture ground = GroundPicture(map, file.startX - 20, file.startY - 15, 40);
    EXPECT_GT(ground.Colours().size(), 8u) << map;
    if (picturesFolder != nullptr) {
      const std::string base = std::string(picturesFolder) + "/map" + std::to_string(map);
      WriteBmp(automap, palette.data(), base + "_automap.bmp");
      WriteBmp(ground, palette.data(), base + "_ground.bmp");
    }
  }
}
