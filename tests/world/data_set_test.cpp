// The demo data set that morvane-data writes, loaded by the game components as the client
// installs them: every table fills. (That every map cell is the designed tile, read through the
// client's chunk reader, is checked in tests/datagen/world_data_set_test.cpp.)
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

namespace {}  // namespace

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
