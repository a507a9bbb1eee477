// The tile table, the two chunk sets with their automap colours, the learned map grids and the
// shade tables.
#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "files/format_constants.h"
#include "render/tile_blit.h"
#include "world/chunk_database.h"
#include "world/tile_manager.h"
#include "world/world_maps.h"
#include "world_fixture.h"

namespace {

// A tile file where tile n has flags n, automap colour n mod 256 and every pixel (n + 1) mod 256.
std::string TileFile(int tiles = TileManager::kTileCount) {
  std::string bytes(4, '\0');
  bytes[0] = static_cast<char>(0x00);
  bytes[1] = static_cast<char>(0x18);  // 6144
  for (int n = 0; n < tiles; ++n) {
    TileRecord record{};
    record.flags = static_cast<uint32_t>(n);
    record.automapColour = static_cast<uint8_t>(n);
    record.pixels.fill(static_cast<uint8_t>(n + 1));
    const char* raw = reinterpret_cast<const char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) bytes.push_back(static_cast<char>(raw[i] ^ kTileTableXor));
  }
  return bytes;
}

// A chunk file whose chunk c has cell i = c + i (set A) in the stored word order.
std::string ChunkFile(int chunks, int base) {
  std::string bytes;
  for (int c = 0; c < chunks; ++c) {
    for (int group = 0; group < 256; group += 32) {
      for (int j = 0; j < 32; ++j) {
        const int tile = base + c + group + kChunkWordOrder[static_cast<size_t>(j)];
        bytes.push_back(static_cast<char>(tile & 0xFF));
        bytes.push_back(static_cast<char>(tile >> 8));
      }
    }
  }
  return bytes;
}

class TilesAndChunksTest : public WorldTest {
protected:
  TileManager tiles;
  ChunkDatabase chunks;
};

}  // namespace

TEST_F(TilesAndChunksTest, TheTileTableIsUnmaskedAndPublishedToTheBlitters) {
  ASSERT_TRUE(WriteBytes("Tiles", TileFile()));
  ASSERT_TRUE(tiles.Load("Tiles"));
  ASSERT_NE(tiles.GetTile(6143), nullptr);
  EXPECT_EQ(tiles.GetTile(300)->flags, 300u);
  EXPECT_EQ(tiles.GetTile(300)->automapColour, 300 % 256);
  EXPECT_EQ(tiles.GetTile(6144), nullptr);
  EXPECT_EQ(tiles.GetTile(-1), nullptr);
  tiles.Publish();
  ASSERT_NE(TilePixels(7), nullptr);
  EXPECT_EQ(TilePixels(7)[255], 8);
  {
    TileManager other;
    other.Publish();
  }
  // The table withdraws itself when it goes.
  EXPECT_EQ(TilePixels(7), nullptr);
}

TEST_F(TilesAndChunksTest, AShortTileFileKeepsWhatItHeldAndIsTraced) {
  ASSERT_TRUE(WriteBytes("Tiles", TileFile(3)));
  EXPECT_FALSE(tiles.Load("Tiles"));
  EXPECT_EQ(tiles.GetTile(2)->pixels[0], 3);
  EXPECT_EQ(tiles.GetTile(3)->pixels[0], 0);
  EXPECT_FALSE(platform.traces.empty());
}

TEST_F(TilesAndChunksTest, ChunkIdsSelectTheirSet) {
  ASSERT_TRUE(WriteBytes("Chunks", ChunkFile(ChunkDatabase::kChunksPerSet, 0)));
  ASSERT_TRUE(WriteBytes("CChunks", ChunkFile(ChunkDatabase::kChunksPerSet, 1000)));
  ASSERT_TRUE(chunks.LoadSet(false, "Chunks"));
  ASSERT_TRUE(chunks.LoadSet(true, "CChunks"));
  struct Case {
    int32_t id;
    int32_t firstTile;  // -1: no chunk
  };
  for (const Case c : {Case{5, 5}, Case{0x2005, 1005}, Case{0, 0}, Case{2047, 2047}, Case{0x2000 + 2047, 3047},
                       Case{0x2800, -1}, Case{2048, -1}, Case{-1, -1}, Case{0x1FFF, -1}}) {
    const ChunkDatabase::Chunk* chunk = chunks.GetChunk(c.id);
    if (c.firstTile < 0) {
      EXPECT_EQ(chunk, nullptr) << c.id;
      EXPECT_EQ(chunks.GetChunkColours(c.id), nullptr) << c.id;
      continue;
    }
    ASSERT_NE(chunk, nullptr) << c.id;
    for (int cell = 0; cell < 256; ++cell)
      ASSERT_EQ((*chunk)[static_cast<size_t>(cell)], static_cast<uint32_t>(c.firstTile + cell));
  }
}

TEST_F(TilesAndChunksTest, AutomapColoursComeFromEachCellsTile) {
  ASSERT_TRUE(WriteBytes("Tiles", TileFile()));
  ASSERT_TRUE(tiles.Load("Tiles"));
  // Chunk 1 of set A shows tiles 1..256; chunk 0 of set B runs past the end of the tile table.
  ASSERT_TRUE(WriteBytes("Chunks", ChunkFile(2, 0)));
  ASSERT_TRUE(WriteBytes("CChunks", ChunkFile(1, 6100)));
  EXPECT_FALSE(chunks.LoadSet(false, "Chunks"));  // short: two chunks of 2048
  EXPECT_FALSE(chunks.LoadSet(true, "CChunks"));
  chunks.BuildColours(&tiles);
  EXPECT_EQ((*chunks.GetChunkColours(1))[10], 11);
  EXPECT_EQ((*chunks.GetChunkColours(0x2000))[43], static_cast<uint8_t>(6143));
  EXPECT_EQ((*chunks.GetChunkColours(0x2000))[44], 0);  // tile 6144 does not exist
  EXPECT_EQ((*chunks.GetChunk(2))[0], 0u);              // beyond the short file
}

TEST_F(TilesAndChunksTest, AMissingChunkFileLeavesItsSetEmptyWithoutATrace) {
  EXPECT_FALSE(chunks.LoadSet(true, "Nowhere"));
  EXPECT_TRUE(platform.traces.empty());
  EXPECT_EQ((*chunks.GetChunk(0x2000 + 7))[3], 0u);
}

// The loader against the plain rule over random sets: word j of each stored group of 32 is the
// tile of cell (group + kChunkWordOrder[j]), and a cell's automap colour is its tile record's
// (none past the table: 0). Random tile numbers cover the whole 16-bit range, the files random
// lengths (whole sets, short ones, a cut record), and a set loaded again after its colours were
// read must show the new design's colours.
TEST_F(TilesAndChunksTest, LoadedChunksAndColoursMatchThePlainRule) {
  std::mt19937 random(30);
  std::string tileBytes = TileFile();
  for (int n = 0; n < TileManager::kTileCount; ++n)  // random colours in place of n mod 256
    tileBytes[4 + static_cast<size_t>(n) * sizeof(TileRecord) + offsetof(TileRecord, automapColour)] =
        static_cast<char>((random() & 0xFF) ^ kTileTableXor);
  ASSERT_TRUE(WriteBytes("Tiles", tileBytes));
  ASSERT_TRUE(tiles.Load("Tiles"));
  const auto plainColour = [&](uint32_t tile) -> uint8_t {
    const TileRecord* record =
        tile < static_cast<uint32_t>(kTileCount) ? tiles.GetTile(static_cast<int32_t>(tile)) : nullptr;
    return record != nullptr ? record->automapColour : 0;
  };
  const size_t setBytes = static_cast<size_t>(ChunkDatabase::kChunksPerSet) * ChunkDatabase::kChunkBytes;
  for (int round = 0; round < 6; ++round) {
    std::string files[2];
    for (std::string& bytes : files) {
      const size_t lengths[] = {setBytes, setBytes + 100, static_cast<size_t>(random() % setBytes), 0};
      bytes.resize(lengths[random() % 4]);
      for (char& byte : bytes) byte = static_cast<char>(random());
    }
    ASSERT_TRUE(WriteBytes("Chunks", files[0]));
    ASSERT_TRUE(WriteBytes("CChunks", files[1]));
    chunks.LoadSet(false, "Chunks");
    chunks.LoadSet(true, "CChunks");
    if (round % 2 == 0) chunks.BuildColours(&tiles);  // odd rounds: colours read before, set loaded again
    for (int set = 0; set < 2; ++set) {
      const std::string& bytes = files[set];
      for (int32_t c = 0; c < ChunkDatabase::kChunksPerSet; c += 1 + static_cast<int32_t>(random() % 3)) {
        const int32_t id = set * ChunkDatabase::kSetB + c;
        const ChunkDatabase::Chunk* chunk = chunks.GetChunk(id);
        const ChunkDatabase::ChunkColours* colours = chunks.GetChunkColours(id);
        ASSERT_NE(chunk, nullptr);
        ASSERT_NE(colours, nullptr);
        const size_t record = static_cast<size_t>(c) * ChunkDatabase::kChunkBytes;
        const bool held = record + ChunkDatabase::kChunkBytes <= bytes.size();
        for (int group = 0; group < 256; group += 32) {
          for (int j = 0; j < 32; ++j) {
            const size_t at = record + static_cast<size_t>(group + j) * 2;
            const uint32_t tile = held ? static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 : 0;
            const size_t cell = static_cast<size_t>(group + kChunkWordOrder[static_cast<size_t>(j)]);
            ASSERT_EQ((*chunk)[cell], tile) << "round " << round << " chunk " << id << " cell " << cell;
            ASSERT_EQ((*colours)[cell], plainColour(tile)) << "round " << round << " chunk " << id << " cell " << cell;
          }
        }
      }
    }
  }
}

TEST(WorldMapsTest, RecordingAroundTileFiveFive) {
  WorldMaps maps;
  const std::array<int32_t, 9> block = {11, 12, 13, 21, 22, 23, 31, 32, 33};
  maps.RecordBlock(0, 5, 5, block);
  // Row by row from the upper left: the centre's row and column collapse onto chunk 0.
  EXPECT_EQ(maps.ReadRecordedChunk(0, 0, 0), 22);
  EXPECT_EQ(maps.ReadRecordedChunk(0, 1, 0), 23);
  EXPECT_EQ(maps.ReadRecordedChunk(0, 0, 1), 32);
  EXPECT_EQ(maps.ReadRecordedChunk(0, 1, 1), 33);
  EXPECT_EQ(maps.ReadRecordedChunk(0, 2, 0), 0);
  EXPECT_TRUE(maps.ShadowMatches(0));
  maps.RecordBlock(1, 5, 5, block);
  EXPECT_EQ(maps.ReadRecordedChunk(1, 0, 0), 0);
  EXPECT_EQ(maps.ReadRecordedChunk(2, 0, 0), 0);
  EXPECT_EQ(maps.GetMap(-1), nullptr);
  EXPECT_NE(maps.GetMap(7), nullptr);
  EXPECT_EQ(maps.GetMap(8), nullptr);
}

TEST(WorldMapsTest, TheFarEdgeOfTheMapRecordsInsideTheGrid) {
  WorldMaps maps;
  maps.RecordBlock(0, 4095, 4095, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(maps.ReadRecordedChunk(0, 255, 255), 5);
  EXPECT_EQ(maps.ReadRecordedChunk(0, 254, 254), 1);
  EXPECT_EQ(maps.ReadRecordedChunk(0, 256, 255), 0);
  EXPECT_TRUE(maps.ShadowMatches(0));
}

TEST(WorldMapsTest, TheShadowShowsAChangedGrid) {
  WorldMaps maps;
  maps.RecordChunk(0, 3, 4, 77);
  EXPECT_TRUE(maps.ShadowMatches(0));
  maps.GetMap(0)->chunks[4 * 256 + 3] = 78;
  EXPECT_FALSE(maps.ShadowMatches(0));
  maps.ClearGrid(0);
  EXPECT_TRUE(maps.ShadowMatches(0));
  EXPECT_EQ(maps.ReadRecordedChunk(0, 3, 4), 0);
  // A whole layout bypasses the no-record rule of map 1.
  std::vector<int32_t> layout(256 * 256, 0x2003);
  EXPECT_TRUE(maps.SetLayout(1, layout));
  EXPECT_EQ(maps.ReadRecordedChunk(1, 200, 100), 0x2003);
  EXPECT_FALSE(maps.SetLayout(1, std::vector<int32_t>(5)));
}

TEST(ShadeTablesTest, LevelSixtyFourNeverPicksTheTwoReservedColours) {
  // A palette whose reserved entries are the only exact matches of themselves.
  std::array<uint8_t, 768> palette{};
  for (int c = 0; c < 254; ++c) {
    palette[static_cast<size_t>(c * 3)] = static_cast<uint8_t>(c % 64);
    palette[static_cast<size_t>(c * 3 + 1)] = static_cast<uint8_t>((c / 4) % 64);
    palette[static_cast<size_t>(c * 3 + 2)] = static_cast<uint8_t>(c / 64);
  }
  for (int c : {254, 255}) {
    palette[static_cast<size_t>(c * 3)] = 63;
    palette[static_cast<size_t>(c * 3 + 1)] = 63;
    palette[static_cast<size_t>(c * 3 + 2)] = 63;
  }
  BuildShadeTables(palette.data());
  for (const ShadeTable& table : ShadeTables) {
    for (uint8_t colour : table) ASSERT_LT(colour, 254);
  }
  // Level 64 keeps a candidate that is itself the nearest.
  EXPECT_EQ(ShadeTables[63][100], 100);
}
