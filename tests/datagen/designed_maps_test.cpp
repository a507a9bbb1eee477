// Both designed maps against what the client's own readers make of the written files: every cell
// of the design, looked up as the world view does (the map file's chunk id, then the cell of the
// chunk record), is the tile the design put there. A chunk reader or writer that put a chunk's
// cells out of order, or a map file whose ids point at the wrong chunks, is seen here.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "datagen/world/data_set.h"
#include "datagen/world/map_design.h"
#include "files/components.h"
#include "files/file_manager.h"
#include "support/temp_game_folder.h"
#include "world/chunk_database.h"
#include "world/map_file.h"

using namespace datagen;

namespace {

// The client's file manager while a test runs (the readers open files through it).
struct InstalledFileManager {
  InstalledFileManager() { gFileManager = &files; }
  ~InstalledFileManager() { gFileManager = previous; }
  FileManager files;
  FileManager* previous = gFileManager;
};

TEST(DesignedMapsTest, EveryDesignedCellIsTheTileTheClientReadsThere) {
  TempGameFolder folder;
  ASSERT_TRUE(folder.WriteFile("Data/Test/.keep", ""));
  const std::string data = folder.Path() + "/Data/Test/";
  ASSERT_TRUE(WriteWorldDataSet(data));
  InstalledFileManager files;
  ChunkDatabase chunks;
  EXPECT_TRUE(chunks.LoadSet(false, data + "File05"));
  EXPECT_TRUE(chunks.LoadSet(true, data + "File06"));
  struct Case {
    MapDesign design;
    const char* file;
  };
  for (const Case& c : {Case{DesignSurfaceMap(), "File03"}, Case{DesignDungeonMap(), "File04"}}) {
    SCOPED_TRACE(c.file);
    MapFile map;
    ASSERT_TRUE(ReadMapFile(data + c.file, map));
    ASSERT_EQ(map.map, c.design.Map());
    ASSERT_EQ(map.chunks.size(), static_cast<size_t>(kMapChunks) * kMapChunks);
    int mismatches = 0;
    for (int y = 0; y < c.design.Height(); ++y) {
      for (int x = 0; x < c.design.Width(); ++x) {
        const int wx = c.design.OriginX() + x, wy = c.design.OriginY() + y;
        const int32_t id = map.chunks[static_cast<size_t>(wy / kChunkTiles) * kMapChunks + wx / kChunkTiles];
        const ChunkDatabase::Chunk* chunk = chunks.GetChunk(id);
        ASSERT_NE(chunk, nullptr) << id;
        const uint32_t tile = (*chunk)[static_cast<size_t>((wy % kChunkTiles) * kChunkTiles + wx % kChunkTiles)];
        mismatches += tile != static_cast<uint32_t>(c.design.Tile(x, y));
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

}  // namespace
