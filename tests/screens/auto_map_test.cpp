// The automap on the in-game screen: its key shows and hides it (and the world coming back keeps
// that choice), it draws the learned chunks at one pixel per tile around the player, right even at
// the map's top and left edges, the server's marker only once it is set and never outside the
// panel, the right button switches its size and pushes the large panel back on screen, and its
// small place is kept in the settings.
#include "screens/auto_map.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "files/settings.h"
#include "game_fixture.h"
#include "gui/components.h"
#include "gui/mouse_device.h"
#include "net/wire_constants.h"
#include "screens/game_gui.h"
#include "screens/key_command.h"
#include "world/chunk_database.h"
#include "world/components.h"
#include "world/tile_manager.h"
#include "world/world_maps.h"

namespace {

constexpr int32_t kLearnedColumns = 24;
constexpr int32_t kLearnedRows = 24;

// The learned chunk id of a chunk position (never 0), and the colour its chunk draws in.
int32_t IdAt(int32_t column, int32_t row) {
  return 1 + column + kLearnedColumns * row;
}
uint8_t ColourOf(int32_t id) {
  return static_cast<uint8_t>(id < 100 ? id + 5 : id - 90);  // 6..104 and 10..486 -> kept off 120
}

class AutoMapTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    gSettings = SettingsRecord{};
    // Chunk k is made of tile k everywhere, and tile k's automap colour names the chunk.
    std::string bytes;
    for (int chunk = 0; chunk < ChunkDatabase::kChunksPerSet; ++chunk) {
      for (int cell = 0; cell < ChunkDatabase::kCells; ++cell) {
        bytes.push_back(static_cast<char>(chunk & 0xFF));
        bytes.push_back(static_cast<char>(chunk >> 8));
      }
    }
    ASSERT_TRUE(folder.WriteFile("MapChunks", bytes));
    ASSERT_TRUE(mapChunks.LoadSet(false, "MapChunks"));
    for (int32_t id = 1; id <= IdAt(kLearnedColumns - 1, kLearnedRows - 1); ++id) {
      tiles.GetTile(id)->automapColour = ColourOf(id);
    }
    mapChunks.BuildColours(&tiles);
    gChunkDatabase = &mapChunks;
    gWorldMaps = &maps;
    screen = &EnterWorld();
    ASSERT_NE(screen->Map(), nullptr);
  }
  void TearDown() override {
    GameTest::TearDown();
    gWorldMaps = nullptr;
    gSettings = SettingsRecord{};
  }
  void LearnAll() {
    for (int32_t row = 0; row < kLearnedRows; ++row)
      for (int32_t column = 0; column < kLearnedColumns; ++column) maps.RecordChunk(0, column, row, IdAt(column, row));
  }
  void ShowMap() {
    input.commands.push_back(kKeyCommandAutoMap);
    screen->Step();
  }
  // The camera records the server's 3 x 3 chunk block around the player each frame: it is the
  // block of the learned layout there (0 off the map).
  void PlayerAt(int32_t x, int32_t y) {
    camera.SetPlayerX(x);
    camera.SetPlayerY(y);
    std::array<int32_t, 9> block{};
    for (int32_t row = 0; row < 3; ++row) {
      for (int32_t column = 0; column < 3; ++column) {
        const int32_t cx = FloorDivide(x, 16) - 1 + column;
        const int32_t cy = FloorDivide(y, 16) - 1 + row;
        const bool inside = cx >= 0 && cy >= 0 && cx < kLearnedColumns && cy < kLearnedRows;
        block[static_cast<size_t>(row * 3 + column)] = inside ? IdAt(cx, cy) : 0;
      }
    }
    camera.SetChunkBlock(block);
  }
  // Every pixel inside the panel's frame shows the chunk of its tile (the centre is the player).
  void ExpectChunksUnder(int32_t playerX, int32_t playerY) {
    const AutoMap& map = *screen->Map();
    const int32_t side = map.Width() + 1;
    int wrong = 0;
    for (int32_t py = AutoMap::kInset; py < side - AutoMap::kInset; ++py) {
      for (int32_t px = AutoMap::kInset; px < side - AutoMap::kInset; ++px) {
        if (px == side / 2 && py == side / 2) continue;
        const int32_t tileX = map.OriginX(playerX) + px;
        const int32_t tileY = map.OriginY(playerY) + py;
        const bool learned = tileX >= 0 && tileY >= 0 && tileX / 16 < kLearnedColumns && tileY / 16 < kLearnedRows;
        const int expected = learned ? ColourOf(IdAt(tileX / 16, tileY / 16)) : 0;
        if (Pixel(map.rect.left + px, map.rect.top + py) != expected && ++wrong < 5) {
          ADD_FAILURE() << "panel pixel (" << px << ", " << py << ") is tile (" << tileX << ", " << tileY << ") drawn "
                        << Pixel(map.rect.left + px, map.rect.top + py) << " not " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
  int MarkerPixels(int left, int top, int right, int bottom) const {
    return CountColour(AutoMap::kMarkerColour, left, top, right, bottom);
  }

  ChunkDatabase mapChunks;
  TileManager tiles;
  WorldMaps maps;
  GameGUI* screen = nullptr;
};

TEST_F(AutoMapTest, TheKeyShowsAndHidesItAndTheWorldComingBackKeepsTheChoice) {
  AutoMap& map = *screen->Map();
  EXPECT_EQ(map.hidden, 1);
  EXPECT_EQ(map.rect.left, 480);
  EXPECT_EQ(map.rect.top, 144);
  EXPECT_EQ(map.Width(), AutoMap::kSmallSide - 1);
  screen->HideWorld();
  screen->ShowWorld();
  EXPECT_EQ(map.hidden, 1);
  ShowMap();
  EXPECT_EQ(map.hidden, 0);
  screen->HideWorld();
  EXPECT_EQ(map.hidden, 1);
  screen->ShowWorld();
  EXPECT_EQ(map.hidden, 0);
  ShowMap();
  EXPECT_EQ(map.hidden, 1);
}

struct PlaceCase {
  int32_t x;
  int32_t y;
  bool large;
};

TEST_F(AutoMapTest, TheLearnedChunksLieUnderTheirTilesAlsoAtTheMapsTopAndLeftEdges) {
  LearnAll();
  ShowMap();
  const std::vector<PlaceCase> cases = {
      {5, 5, false},     {0, 0, false}, {5, 200, false}, {200, 5, false}, {63, 64, false},
      {100, 100, false}, {5, 5, true},  {17, 300, true}, {130, 2, true},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "player at (" << c.x << ", " << c.y << ")" << (c.large ? " large" : ""));
    if (screen->Map()->Large() != c.large) screen->Map()->ToggleSize();
    PlayerAt(c.x, c.y);
    DrawFrame();
    ExpectChunksUnder(c.x, c.y);
  }
}

TEST_F(AutoMapTest, TheMarkerIsDrawnOnlyOnceSetAndNeverOutsideThePanel) {
  ShowMap();
  AutoMap& map = *screen->Map();
  // Near the world's corner the unset marker (-1, -1) would fall inside the panel.
  PlayerAt(10, 10);
  DrawFrame();
  EXPECT_EQ(MarkerPixels(0, 0, 639, 479), 0);

  PlayerAt(100, 100);
  screen->player.markerX = 110;
  screen->player.markerY = 90;
  screen->player.markerMap = 0;
  screen->player.markerSet = true;
  DrawFrame();
  const int cx = map.rect.left + 110 - map.OriginX(100);
  const int cy = map.rect.top + 90 - map.OriginY(100);
  EXPECT_EQ(MarkerPixels(cx - 3, cy - 3, cx + 3, cy + 3), 13);
  EXPECT_EQ(Pixel(cx - 3, cy - 3), AutoMap::kMarkerColour);
  EXPECT_EQ(Pixel(cx + 3, cy - 3), AutoMap::kMarkerColour);

  // A marker on another map is not this map's.
  screen->player.markerMap = 1;
  DrawFrame();
  EXPECT_EQ(MarkerPixels(0, 0, 639, 479), 0);

  // Right at the inner edge the cross is cut at the frame.
  screen->player.markerMap = 0;
  screen->player.markerX = map.OriginX(100) + AutoMap::kInset;
  DrawFrame();
  EXPECT_GT(MarkerPixels(0, 0, 639, 479), 0);
  EXPECT_EQ(MarkerPixels(0, 0, map.rect.left + AutoMap::kInset - 1, 479), 0);
}

TEST_F(AutoMapTest, TheRightButtonSwitchesSizeAndTheLargePanelIsPushedBackOnScreen) {
  ShowMap();
  AutoMap& map = *screen->Map();
  Press(map.rect.left + 20, map.rect.top + 20, true);
  Pass();
  EXPECT_TRUE(map.Large());
  // 480 - 64 + 240 would end past the screen's last column.
  EXPECT_EQ(map.rect.left, 640 - 240);
  EXPECT_EQ(map.rect.right, 639);
  EXPECT_EQ(map.rect.top, 144 - 64);
  EXPECT_EQ(map.rect.bottom, 144 - 64 + 239);
  Release(map.rect.left + 20, map.rect.top + 20, true);
  Press(map.rect.left + 20, map.rect.top + 20, true);
  Pass();
  EXPECT_FALSE(map.Large());
  EXPECT_EQ(map.rect.left, 480);
  EXPECT_EQ(map.rect.top, 144);
}

TEST_F(AutoMapTest, TheSmallPlaceIsDraggedAndKeptInTheSettings) {
  ShowMap();
  AutoMap& map = *screen->Map();
  Press(500, 150);
  Pass();
  Move(400, 60);
  Pass();
  Release(400, 60);
  Pass();
  EXPECT_EQ(map.rect.left, 380);
  EXPECT_EQ(map.rect.top, 54);
  map.ToggleSize();  // closed while large: the small place is what is kept
  screen->CloseGump();
  EXPECT_EQ(gSettings.autoMapX, 380);
  EXPECT_EQ(gSettings.autoMapY, 54);
}

TEST_F(AutoMapTest, HoldingTheRightButtonOnTheMapDoesNotWalk) {
  ShowMap();
  Sent();
  AutoMap& map = *screen->Map();
  map.MoveTo(200, 100);  // dragged over the world view
  input.rightHeld = true;
  gMouseDevice->SetPosition(map.rect.left + 30, map.rect.top + 30);
  screen->Step();
  EXPECT_TRUE(OfType(Sent(), kCmdMove).empty());
  // Beside the map the held button walks as ever.
  gMouseDevice->SetPosition(map.rect.left - 40, map.rect.top + 30);
  screen->Step();
  EXPECT_EQ(OfType(Sent(), kCmdMove).size(), 1u);
}

TEST(FloorDivisionTest, RoundsTowardMinusInfinity) {
  EXPECT_EQ(FloorDivide(-59, 16), -4);
  EXPECT_EQ(FloorModulo(-59, 16), 5);
  EXPECT_EQ(FloorDivide(-16, 16), -1);
  EXPECT_EQ(FloorModulo(-16, 16), 0);
  EXPECT_EQ(FloorDivide(-1, 16), -1);
  EXPECT_EQ(FloorModulo(-1, 16), 15);
  EXPECT_EQ(FloorDivide(37, 16), 2);
  EXPECT_EQ(FloorModulo(37, 16), 5);
}

}  // namespace
