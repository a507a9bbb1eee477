// The world view: ground from the chunk block, objects, line of sight, light, snow, the target
// frame and tile effects, drawn into a frame of the test's own.
#include "world/camera.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "files/format_constants.h"
#include "files/keyed_record.h"
#include "files/settings.h"
#include "render/tile_blit.h"
#include "shell/components.h"
#include "shell/secure_data_manager.h"
#include "world/animation_system.h"
#include "world/chunk_database.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/object_type.h"
#include "world/object_type_manager.h"
#include "world/tile_manager.h"
#include "world_fixture.h"

namespace {

// Tile numbers come first, then object type numbers. The type table written in SetUp links the
// two, giving kWallType the icon kWall, for example.
constexpr int kFloor = 1;
constexpr int kWall = 10;     // blocks sight
constexpr int kLowWall = 11;  // blocks sight unless next to the player
constexpr int kSnow = 3190;   // a snow ground tile
constexpr int kWallType = 5;
constexpr int kLowWallType = 6;
constexpr int kItemType = 7;
constexpr int kMobileType = 8;
constexpr int kAnimatedType = 9;
constexpr int kLampType = 12;     // a light source: value 63, radius 4
constexpr int kLanternType = 13;  // a light source: value 40, radius 11 (past the map's reach)
constexpr int kEffectTile = 319;  // tile-effect kind 0

// Tile n has every pixel n mod 250 + 1 (never 0 or the transparent 254), walls their flags.
std::string TileFile() {
  std::string bytes = {0x00, 0x18, 0x00, 0x00};
  for (int n = 0; n < TileManager::kTileCount; ++n) {
    TileRecord record{};
    // Only the two wall tiles get a sight flag; the camera learns what blocks from these flags,
    // not from the object types.
    record.flags = n == kWall ? TileRecord::kBlocksSight : n == kLowWall ? TileRecord::kBlocksSightUnlessAdjacent : 0;
    // Distinct colours let a test tell from one pixel which tile was drawn: tile 1 gives 2 and
    // tile 319 gives 70. No tile gives 0, the value of an untouched frame.
    record.pixels.fill(static_cast<uint8_t>(n % 250 + 1));
    const char* raw = reinterpret_cast<const char*>(&record);
    // Each byte of the record is masked with the table's XOR value, as the loader expects to find
    // it.
    for (size_t i = 0; i < sizeof record; ++i) bytes.push_back(static_cast<char>(raw[i] ^ kTileTableXor));
  }
  return bytes;
}

// Chunk 1 is all snow, every other chunk all floor.
std::string ChunkFile() {
  std::string bytes;
  for (int chunk = 0; chunk < ChunkDatabase::kChunksPerSet; ++chunk) {
    const int tile = chunk == 1 ? kSnow : kFloor;
    for (int i = 0; i < ChunkDatabase::kCells; ++i) {
      // Low byte first: tile 3190 is 0x0C76 and is stored as 76 0C.
      bytes.push_back(static_cast<char>(tile & 0xFF));
      bytes.push_back(static_cast<char>(tile >> 8));
    }
  }
  return bytes;
}

// Loads small tile, chunk and type tables from generated files, publishes the managers through the
// globals and puts the player at (100, 100) on map 0 at noon. The tests then place objects by view
// cell, draw into the frame buffer and look at pixels or grids.
class CameraTest : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    gSecureDataManager = &store;
    ASSERT_TRUE(WriteBytes("Tiles", TileFile()));
    ASSERT_TRUE(tiles.Load("Tiles"));
    tiles.Publish();
    ASSERT_TRUE(WriteBytes("Chunks", ChunkFile()));
    ASSERT_TRUE(chunks.LoadSet(false, "Chunks"));
    ASSERT_TRUE(WriteTable("Types", ObjectTypeManager::kTypeCount, [](int n, KeyedRecord& record) {
      // Each row is type, icon, animation. The animated type has animation 1 and no icon.
      const std::array<std::array<int, 3>, 5> kTypes = {{{kWallType, kWall, 0},
                                                         {kLowWallType, kLowWall, 0},
                                                         {kItemType, 40, 0},
                                                         {kMobileType, 50, 0},
                                                         {kAnimatedType, 0, 1}}};
      for (const auto& type : kTypes) {
        if (n != type[0]) continue;
        record.AddString("name", "thing");
        record.AddInt("icon", type[1]);
        record.AddInt("anim", type[2]);
      }
      struct Light {
        int type;
        const char* name;
        int icon, value, radius;
      };
      for (const Light& light : {Light{kLampType, "lamp", 40, 63, 4}, Light{kLanternType, "lantern", 41, 40, 11}}) {
        if (n != light.type) continue;
        record.AddString("name", light.name);
        record.AddInt("icon", light.icon);
        // The flag marks the type as a light; li_v and li_r are its value and radius.
        record.AddInt("flags", kTypeLightSource);
        record.AddInt("li_v", light.value);
        record.AddInt("li_r", light.radius);
      }
    }));
    ASSERT_TRUE(types.Load("Types"));
    gTileManager = &tiles;
    gChunkDatabase = &chunks;
    gObjectTypeManager = &types;
    gObjectDatabaseManager = &objects;
    gAnimationSystem = &animations;
    // Tests change the global settings, so TearDown puts this copy back.
    saved = gSettings;
    frame.assign(640 * 480, 0);
    target.pixels = frame.data();
    target.pitch = 640;
    target.width = 640;
    target.height = 480;
    // The clip edges are inclusive, hence 639 and 479 rather than the width and height.
    target.clipRight = 639;
    target.clipBottom = 479;
    camera.SetPlayerMap(0);
    camera.SetPlayerX(100);
    camera.SetPlayerY(100);
    // All nine chunks around the player are chunk 0, which is plain floor.
    camera.SetChunkBlock({0, 0, 0, 0, 0, 0, 0, 0, 0});
    camera.SetAmbientFromHour(12);
  }
  void TearDown() override {
    // Done first, while the globals still point at the managers, so the camera lets go of its
    // objects before those pointers become null.
    camera.ForgetDrawnObjects();
    gSettings = saved;
    gTileManager = nullptr;
    gChunkDatabase = nullptr;
    gObjectTypeManager = nullptr;
    gObjectDatabaseManager = nullptr;
    gAnimationSystem = nullptr;
    gSecureDataManager = nullptr;
    WorldTest::TearDown();
  }

  // An object of a type at a view cell (column, row) around the player at (100, 100).
  void Place(int id, int type, int column, int row, bool mobile = false) {
    // A failed assertion here returns from Place only; the test itself goes on.
    ASSERT_TRUE(objects.EnsureObject(id));
    objects.SetObjectType(id, type);
    objects.SetObjectMap(id, 0);
    // View cell (10, 10) is the player's, so column 0 lies at x 90 and column 20 at x 110.
    objects.SetObjectPosition(id, 90 + column, 90 + row);
    objects.SetObjectFlags(id, kObjectPlaced | (mobile ? kObjectMobile : 0u));
  }
  // The view starts at pixel (8, 8) with 16-pixel cells, so the top left pixel of cell (column,
  // row) is (8 + 16 * column, 8 + 16 * row).
  void Draw(float frameTime = 0.0f) { camera.DrawWorldViewInto(target, 8, 8, frameTime); }
  // Does no range check: x must lie in 0 to 639 and y in 0 to 479.
  uint8_t Pixel(int x, int y) const { return frame[static_cast<size_t>(y * 640 + x)]; }
  bool Visible(int column, int row) const { return camera.IsCellVisible(column, row); }

  SecureDataManager store;
  TileManager tiles;
  ChunkDatabase chunks;
  ObjectTypeManager types;
  ObjectDatabaseManager objects;
  AnimationSystem animations;
  // Declared after the managers, so it is destroyed before them.
  Camera camera;
  SettingsRecord saved;
  std::vector<uint8_t> frame;
  TileTarget target;
};

}  // namespace

TEST_F(CameraTest, AWallHidesWhatLiesBehindItOnlyWithShadowsOn) {
  int id = 1;
  // A closed wall across the whole view, four rows north of the player, leaves sight no way round.
  for (int column = 0; column < Camera::kViewSide; ++column) Place(id++, kWallType, column, 6);
  Draw();
  EXPECT_TRUE(Visible(10, 7));
  EXPECT_TRUE(Visible(3, 6));  // the wall itself touches a seen cell
  // This cell is straight behind the wall, and the corner below is hidden just the same.
  EXPECT_FALSE(Visible(10, 5));
  EXPECT_FALSE(Visible(0, 0));
  // Hidden ground is drawn as tile 0 (not the floor's colour).
  EXPECT_NE(Pixel(8 + 16 * 10, 8 + 16 * 5), kFloor % 250 + 1);

  gSettings.drawShadows = 0;
  Draw();
  EXPECT_TRUE(Visible(10, 5));
  EXPECT_TRUE(Visible(0, 0));
}

TEST_F(CameraTest, ALowWallBlocksFromTwoStepsButNotFromOne) {
  // One step away, |10 - 10| + |9 - 10| = 1, so this wall can be seen past.
  Place(1, kLowWallType, 10, 9);  // directly north: does not block
  Draw();
  EXPECT_TRUE(Visible(10, 8));
  EXPECT_TRUE(Visible(10, 0));

  // World cell (0, 0) is far outside the view, which takes the first wall out of the scene.
  objects.SetObjectPosition(1, 0, 0);
  int id = 2;
  // In row 8 even the nearest cell is two steps from the player, so the whole row blocks.
  for (int column = 0; column < Camera::kViewSide; ++column) Place(id++, kLowWallType, column, 8);
  Draw();
  EXPECT_TRUE(Visible(10, 8));
  EXPECT_FALSE(Visible(10, 7));
}

TEST_F(CameraTest, AtNightThePlayerCarriesLightAndFarCellsStayDimButSeen) {
  camera.SetAmbientFromHour(0);
  Draw();
  const auto& light = camera.LightGrid();
  // The night ambient is 20. The player's own cell and its four direct neighbours get 30 more, the
  // diagonal ones 20 more.
  EXPECT_EQ(light[10 * 21 + 10], 50);
  EXPECT_EQ(light[9 * 21 + 10], 50);
  EXPECT_EQ(light[9 * 21 + 9], 40);
  EXPECT_EQ(light[0], 20);
  // A level of 20 is dim but not 0, and only a fully dark cell would count as unseen.
  EXPECT_TRUE(Visible(0, 0));
  // The lit blit darkens the far floor.
  EXPECT_NE(Pixel(8, 8), kFloor % 250 + 1);
  // Away from map 0 the ambient is dark whatever the hour.
  camera.SetAmbientFromHour(12);
  EXPECT_EQ(camera.AmbientForMap(), 63);
  camera.SetPlayerMap(1);
  // Map 1 gives the night level although the hour was just set to noon.
  EXPECT_EQ(camera.AmbientForMap(), 20);
}

TEST_F(CameraTest, ALightSourceAddsItsLightMapAroundItsCell) {
  camera.SetAmbientFromHour(0);
  Place(1, kLampType, 16, 10);
  Draw();
  const auto& light = camera.LightGrid();
  EXPECT_EQ(light[10 * 21 + 16], 63);       // 20 + 47, clamped
  // Columns and rows fall off differently in a light map: three columns away still adds 11, while
  // three rows away adds nothing.
  EXPECT_EQ(light[10 * 21 + 19], 20 + 11);  // three columns right
  EXPECT_EQ(light[13 * 21 + 16], 20);       // three rows down: the row factor is 0 there
  EXPECT_EQ(light[10 * 21 + 0], 20);
  // Out of the view it gives no light.
  camera.SetPlayerX(80);
  Draw();
  EXPECT_EQ(camera.LightGrid()[10 * 21 + 16], 20);
}

namespace {

// The sight, light and corner-light passes done the plain way, cell by cell with every range
// tested, from the frame's sight grid and its light sources.
struct PlainViewLight {
  // A light by its view cell, with its own copy of the light map it spreads.
  struct Source {
    int column;
    int row;
    LightMap map;
  };

  // The player's own cell does not block. A low wall lets sight through only from one step up,
  // down, left or right; a diagonal neighbour is at distance 2 and blocks.
  static bool Blocks(const Camera::Grid& sight, int column, int row) {
    if (column == 10 && row == 10) return false;
    const int tile = sight[static_cast<size_t>(row * 21 + column)];
    if (tile == kWall) return true;
    return tile == kLowWall && std::abs(column - 10) + std::abs(row - 10) != 1;
  }

  // Runs the passes in the order they depend on each other: sight decides which lights count, the
  // summed light can hide cells, and the corner values average the clamped light.
  void Compute(const Camera::Grid& sight, bool shadows, int ambient, const std::vector<Source>& sources) {
    auto inView = [](int c, int r) { return c >= 0 && c < 21 && r >= 0 && r < 21; };
    // Visibility is a grid of tile numbers: a cell keeps its sight tile while it is seen and
    // becomes 0 when hidden. With shadows off, no cell is hidden by this pass.
    visibility = sight;
    if (shadows) {
      std::array<bool, 441> seen{};
      // A flood fill from the player's cell, index 10 * 21 + 10 = 220, in the four straight
      // directions. The queue grows while head walks along it.
      std::vector<int> queue = {10 * 21 + 10};
      seen[220] = true;
      for (size_t head = 0; head < queue.size(); ++head) {
        const int column = queue[head] % 21, row = queue[head] / 21;
        for (const auto& step : {std::array<int, 2>{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
          const int c = column + step[0], r = row + step[1];
          // Blocking cells are left out of seen, so sight does not spread through them; whether
          // they show is settled in the next pass.
          if (!inView(c, r) || seen[static_cast<size_t>(r * 21 + c)] || Blocks(sight, c, r)) continue;
          seen[static_cast<size_t>(r * 21 + c)] = true;
          queue.push_back(r * 21 + c);
        }
      }
      for (int row = 0; row < 21; ++row) {
        for (int column = 0; column < 21; ++column) {
          // The nine cells around the player are seen in any case, even walls.
          bool visible =
              seen[static_cast<size_t>(row * 21 + column)] || (std::abs(column - 10) <= 1 && std::abs(row - 10) <= 1);
          // Only a blocking cell enters this loop. It shows if one of its eight neighbours was
          // reached by the flood, which is how the face of a wall appears while what is behind it
          // does not.
          for (int dr = -1; dr <= 1 && Blocks(sight, column, row); ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
              const int c = column + dc, r = row + dr;
              if ((dc != 0 || dr != 0) && inView(c, r) && seen[static_cast<size_t>(r * 21 + c)] && !Blocks(sight, c, r))
                visible = true;
            }
          }
          if (!visible) visibility[static_cast<size_t>(row * 21 + column)] = 0;
        }
      }
    }
    light.fill(ambient);
    // The light the player carries: 30 on the own cell and the straight neighbours, 20 on the
    // diagonals.
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc)
        light[static_cast<size_t>((10 + dr) * 21 + 10 + dc)] += dr != 0 && dc != 0 ? 20 : 30;
    }
    for (const Source& source : sources) {
      // A lamp in a hidden cell sheds no light, not even onto cells that are seen.
      if (visibility[static_cast<size_t>(source.row * 21 + source.column)] == 0) continue;
      for (int r = 0; r < 21; ++r) {
        for (int c = 0; c < 21; ++c) {
          // The centre of a light map is its cell (10, 10), so that offset is taken off to lay it
          // over the source; parts that fall outside the view are dropped.
          const int column = source.column + c - 10, row = source.row + r - 10;
          if (inView(column, row)) light[static_cast<size_t>(row * 21 + column)] += source.map.At(r, c);
        }
      }
    }
    for (size_t cell = 0; cell < light.size(); ++cell) {
      // Tested on the raw sum before the clamp, because after it a negative sum would look like 0
      // too.
      if (light[cell] == 0) visibility[cell] = 0;
      light[cell] = std::clamp(light[cell], 0, kShadeLevels - 1);
    }
    // The 21 x 21 cells have 22 x 22 corners. Corner (row, column) touches the cells of rows row -
    // 1 and row and columns column - 1 and column.
    for (int row = 0; row < 22; ++row) {
      for (int column = 0; column < 22; ++column) {
        int sum = 0, cells = 0;
        for (int r = row - 1; r <= row; ++r) {
          for (int c = column - 1; c <= column; ++c) {
            if (!inView(c, r)) continue;
            // Scaled by 65536 to keep the fraction of the average: cells of 20, 20, 20 and 40 give
            // 25 * 65536 = 1638400.
            sum += light[static_cast<size_t>(r * 21 + c)] * 65536;
            ++cells;
          }
        }
        // The divisor is 4 inside the view, 2 along an edge and 1 at the four outer corners, so it
        // cannot be 0.
        vertex[static_cast<size_t>(row * 22 + column)] = sum / cells;
      }
    }
  }

  Camera::Grid visibility{};
  Camera::Grid light{};
  std::array<int, 22 * 22> vertex{};
};

}  // namespace

// Many random scenes of walls, low walls and lights of two reaches, by day and night, with and
// without shadows: what the view computes must be what the plain passes give, cell for cell.
TEST_F(CameraTest, SightAndLightMatchThePlainPassesOverRandomScenes) {
  // The fixed seed gives the same scenes on each run, so a scene number in a failure message can
  // be found again.
  std::mt19937 random(30);
  LightMap lamp, lantern;
  // The values and radii must stay equal to those SetUp writes for kLampType and kLanternType, or
  // the plain passes would light the scene differently.
  BuildLightMap(lamp, 63, 4);
  BuildLightMap(lantern, 40, 11);
  // Counts on across the scenes, so an id from a deleted object is not used again.
  int id = 1;
  for (int scene = 0; scene < 300; ++scene) {
    // Shadows are off in every fifth scene, beginning with scene 0.
    gSettings.drawShadows = scene % 5 == 0 ? 0 : 1;
    camera.SetAmbientFromHour(static_cast<int>(random() % 24));
    std::vector<PlainViewLight::Source> sources;
    const int things = 1 + static_cast<int>(random() % 120);
    const int first = id;
    for (int n = 0; n < things; ++n, ++id) {
      const int column = static_cast<int>(random() % 21), row = static_cast<int>(random() % 21);
      const int kind = static_cast<int>(random() % 10);
      // Out of ten draws, on average five are walls, two low walls, two lamps and one a lantern.
      const int type = kind < 5 ? kWallType : kind < 7 ? kLowWallType : kind < 9 ? kLampType : kLanternType;
      Place(id, type, column, row);
      if (type == kLampType || type == kLanternType)
        sources.push_back({column, row, type == kLampType ? lamp : lantern});
    }
    Draw();
    PlainViewLight plain;
    // The plain passes start from the camera's own sight grid, since several things may share a
    // cell and which of them decides its tile is not under test here.
    plain.Compute(camera.SightGrid(), gSettings.drawShadows != 0, camera.AmbientForMap(), sources);
    ASSERT_EQ(camera.VisibilityGrid(), plain.visibility) << "scene " << scene;
    ASSERT_EQ(camera.LightGrid(), plain.light) << "scene " << scene;
    for (int row = 0; row < 22; ++row) {
      for (int column = 0; column < 22; ++column)
        ASSERT_EQ(camera.VertexLight(row, column), plain.vertex[static_cast<size_t>(row * 22 + column)])
            << "scene " << scene << " corner " << column << "," << row;
    }
    // The camera drops what it drew before the objects are deleted, so it does not keep hold of
    // ids that are gone.
    camera.ForgetDrawnObjects();
    for (int gone = first; gone < id; ++gone) {
      int doomed = gone;
      objects.DeleteObject(doomed);
    }
  }
}

TEST_F(CameraTest, DawnAndDuskRampEveryFifthStep) {
  camera.SetAmbientFromHour(4);
  EXPECT_TRUE(camera.DawnRamp());
  EXPECT_EQ(camera.SavedAmbient(), 20);
  // Four steps change nothing; the fifth raises the ambient by one.
  for (int step = 0; step < 5; ++step) camera.StepDayLight();
  EXPECT_EQ(camera.SavedAmbient(), 21);
  // These 250 steps would be enough for 50 more levels, 71 in all, but the ramp stops at 63 and
  // switches itself off.
  for (int step = 0; step < 5 * 50; ++step) camera.StepDayLight();
  EXPECT_EQ(camera.SavedAmbient(), 63);
  EXPECT_FALSE(camera.DawnRamp());
  camera.SetAmbientFromHour(23);
  EXPECT_TRUE(camera.DuskRamp());
  EXPECT_EQ(camera.SavedAmbient(), 63);
  // Ten steps at one level per five bring 63 down to 61.
  for (int step = 0; step < 10; ++step) camera.StepDayLight();
  EXPECT_EQ(camera.SavedAmbient(), 61);
}

TEST_F(CameraTest, SnowByHourAndOnlyOverSnowGround) {
  struct Case {
    int hour;
    bool noBlizzards;
    int wanted;
  };
  // Each case is an hour, whether blizzards are turned off, and the number of flakes wanted. Noon
  // appears twice because that setting brings it from 2000 down to 100.
  for (const Case& c : {Case{5, true, 0}, Case{6, false, 0}, Case{12, false, 2000}, Case{12, true, 100},
                        Case{3, false, 100}, Case{13, false, 1500}, Case{20, false, 100}}) {
    EXPECT_EQ(Camera::WantedFlakes(c.hour, c.noBlizzards), c.wanted) << c.hour;
  }
  camera.SetAmbientFromHour(12);
  Draw(0.05f);
  EXPECT_EQ(camera.LiveFlakes(), 0);  // floor under the player
  // Chunk 1 is all snow, so the player now stands on snow ground wherever the view looks.
  camera.SetChunkBlock({1, 1, 1, 1, 1, 1, 1, 1, 1});
  Draw(0.05f);
  EXPECT_GT(camera.LiveFlakes(), 0);
  // A long frame spawns no more than the wanted slots hold.
  for (int i = 0; i < 5; ++i) Draw(10.0f);
  EXPECT_LE(camera.LiveFlakes(), Camera::kSnowSlots);
}

TEST_F(CameraTest, TheTargetFrameShowsAFullHealthBar) {
  Place(1, kMobileType, 12, 10, true);
  WorldObject* mobile = objects.FindObject(1);
  mobile->health = 30;
  mobile->maxHealth = 30;
  camera.targetId = 1;
  Draw();
  const int x = 8 + 16 * 12;
  // The bar lies on the last pixel row of the mobile's cell.
  const int b = 8 + 16 * 10 + 15;
  // The bar covers the 14 inner pixels of the 16 in the cell, so the loop leaves out both ends. At
  // full health all of them have the bar's colour; at 0 health they are all black.
  for (int px = x + 1; px <= x + 14; ++px) EXPECT_EQ(Pixel(px, b), 224) << px;
  mobile->health = 0;
  Draw();
  for (int px = x + 1; px <= x + 14; ++px) EXPECT_EQ(Pixel(px, b), 0) << px;
}

TEST_F(CameraTest, ATileEffectAtTheCornerIsDrawnInTheTopLeftCellUntilItEnds) {
  // The offsets are counted from the player, so (-10, -10) is view cell (0, 0).
  camera.AddTileEffect(0, -10, -10);
  Draw(0.01f);
  EXPECT_EQ(Pixel(8, 8), kEffectTile % 250 + 1);
  // Together with the frame before, 0.31 s have passed.
  Draw(0.3f);  // past its 0.2 s
  EXPECT_EQ(camera.Effect(0).tile, 0);
  // Adds one effect more than there are slots; the extra one must neither overrun the table nor
  // leave a slot empty.
  for (int i = 0; i < Camera::kTileEffectCount + 1; ++i) camera.AddTileEffect(1, 0, 0);
  for (int i = 0; i < Camera::kTileEffectCount; ++i) EXPECT_NE(camera.Effect(i).tile, 0);
}

TEST_F(CameraTest, TheObjectAtACellIsTheMobileOverTheItem) {
  Place(1, kItemType, 11, 10);
  Place(2, kMobileType, 11, 10, true);
  Place(3, kItemType, 12, 10);
  Draw();
  EXPECT_EQ(camera.ObjectAtCell(11, 10), 2);
  EXPECT_EQ(camera.ObjectAtCell(12, 10), 3);
  EXPECT_EQ(camera.ObjectAtCell(13, 10), 0);
  // Column 30 is outside the view and gives 0, the same answer as an empty cell.
  EXPECT_EQ(camera.ObjectAtCell(30, 10), 0);
}

TEST_F(CameraTest, ACrowdPastTheDrawListIsCutAndNothingOverruns) {
  // Spreads the items over all the cells, several to a cell once the ids pass 441.
  for (int id = 1; id <= 1100; ++id) Place(id, kItemType, id % 21, (id / 21) % 21);
  // These ids start well above the items' so that no item is turned into a mobile.
  for (int id = 2001; id <= 2200; ++id) Place(id, kMobileType, id % 21, 3, true);
  Draw();
  // More items were placed than the list holds, so it must be exactly full. The mobiles are
  // counted on their own, and all 200 fit.
  EXPECT_EQ(camera.ItemCount(), Camera::kDrawListSize);
  EXPECT_EQ(camera.MobileCount(), 200);
  EXPECT_LE(camera.LabelCount(), Camera::kMaxLabels);
}

TEST_F(CameraTest, AnAnimatedObjectLeavingTheViewGivesItsInstanceBack) {
  Place(1, kAnimatedType, 12, 10);
  Draw();
  EXPECT_EQ(animations.InstancesInUse(), 1);
  EXPECT_NE(objects.TestObjectFlags(1, kObjectPrepared), 0u);
  // Far outside the 21 x 21 cells around (100, 100); the next draw has to notice that the object
  // is gone.
  objects.SetObjectPosition(1, 500, 500);
  Draw();
  EXPECT_EQ(animations.InstancesInUse(), 0);
  // The prepared flag goes together with the instance, so the object can be prepared anew when it
  // comes back into view.
  EXPECT_EQ(objects.TestObjectFlags(1, kObjectPrepared), 0u);
}

TEST_F(CameraTest, NothingIsDrawnBeforeWorldEntryOrWhileTheViewIsBlocked) {
  // This camera was not told a map or a position, unlike the fixture's own.
  Camera fresh;
  EXPECT_EQ(fresh.PlayerMap(), -1);
  fresh.DrawWorldViewInto(target, 8, 8, 0.0f);
  // The frame starts at 0 and no tile has that colour, so a 0 in the middle of the view means
  // nothing was drawn there.
  EXPECT_EQ(Pixel(8 + 160, 8 + 160), 0);
  camera.viewBlocked = true;
  Draw();
  EXPECT_EQ(Pixel(8 + 160, 8 + 160), 0);
  camera.viewBlocked = false;
  Draw();
  // Pixel (168, 168) is the top left of the player's cell, where the floor shows again once the
  // block is lifted.
  EXPECT_EQ(Pixel(8 + 160, 8 + 160), kFloor % 250 + 1);
}
