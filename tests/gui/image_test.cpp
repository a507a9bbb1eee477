// The figure of an object type: still tiles and animation instances, drawn with 254 transparent.
#include "gui/image.h"

#include <gtest/gtest.h>

#include <vector>

#include "../support/temp_game_folder.h"
#include "files/components.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/keyed_record.h"
#include "gui_fixture.h"
#include "render/tile_blit.h"
#include "world/animation_system.h"
#include "world/components.h"
#include "world/object_type_manager.h"
#include "world/tile_manager.h"

namespace {

constexpr int kTiles = 8;
constexpr int32_t kStill = 10, kAnimated = 11, kDefinition = 42;

// The world's own type table, animation system and tile table, small: type 10 shows tile 3,
// type 11 is animated by definition 42 (tiles 5 and 6).
class ImageTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The file manager must be ready and published before WriteTypes opens its stream, and the
    // file must be written before Load reads it.
    files.Init();
    gFileManager = &files;
    ASSERT_TRUE(WriteTypes());
    ASSERT_TRUE(types.Load("Types"));
    gObjectTypeManager = &types;
    AnimationDefinition& definition = *animations.GetDefinition(kDefinition);
    definition.type = kAnimationLoop;
    definition.speed = 1;
    // Matches the two entries in frames. With speed 1, a single step moves an instance from tile 5
    // to tile 6.
    definition.nframes = 2;
    definition.frames = {5, 6};
    gAnimationSystem = &animations;
    // Tile n is filled with colour 100 + n, its top-left pixel transparent.
    for (int n = 0; n < kTiles; ++n) {
      uint8_t* pixels = tiles.Pixels(n);
      std::fill_n(pixels, kTilePixels, static_cast<uint8_t>(100 + n));
      pixels[0] = kTileTransparent;
    }
    tiles.Publish();
  }
  // The globals point at members of this fixture, so they are cleared before those members are
  // destroyed.
  void TearDown() override {
    gTileImages = TileImageTable{};
    gAnimationSystem = nullptr;
    gObjectTypeManager = nullptr;
    gFileManager = nullptr;
    GuiTest::TearDown();
  }
  // The file is a record count followed by one record per type. All types but 10 and 11 get an
  // empty record, so that each record's place matches its type number.
  bool WriteTypes() {
    FileStream stream;
    if (!stream.Open("Types", kFileModeCreate)) return false;
    const int32_t prefix = ObjectTypeManager::kTypeCount;
    stream.Write(&prefix, sizeof prefix);
    KeyedRecord record;
    for (int32_t n = 0; n < ObjectTypeManager::kTypeCount; ++n) {
      record.Clear();
      if (n == kStill || n == kAnimated) {
        record.AddInt("anim", n == kAnimated ? 1 : 0);
        // The meaning of icon depends on anim: a definition number for the animated type, a tile
        // number for the still one.
        record.AddInt("icon", n == kAnimated ? kDefinition : 3);
      }
      if (!record.WriteKeyedRecord(stream)) return false;
    }
    return true;
  }
  void DrawImage(Image& image, int x, int y) {
    std::fill(frame.begin(), frame.end(), 0);
    image.Draw(x, y);
  }
  // Declared first, so the folder is created before the managers and removed after them.
  TempGameFolder folder;
  FileManager files;
  ObjectTypeManager types;
  AnimationSystem animations;
  TileManager tiles;
};

TEST_F(ImageTest, StillTypeShowsItsIconTile) {
  Image image;
  image.SetType(10);
  EXPECT_EQ(image.animated, 0);
  EXPECT_EQ(image.CurrentTile(), 3);
  DrawImage(image, 100, 50);
  EXPECT_EQ(Pixel(100, 50), 0);  // transparent
  EXPECT_EQ(Pixel(101, 50), 103);
  // A tile is 16 x 16, so one drawn at (100, 50) ends at (115, 65), and column 116 stays clear.
  EXPECT_EQ(Pixel(115, 65), 103);
  EXPECT_EQ(Pixel(116, 65), 0);
  EXPECT_EQ(animations.InstancesInUse(), 0);
}

TEST_F(ImageTest, DrawsOnlyWhenTheWholeTileIsOnTheFrame) {
  Image image;
  image.SetType(10);
  struct Case {
    int x, y;
    bool drawn;
  };
  // At (624, 464) the tile ends exactly on column 639 and row 479. One pixel further, or a
  // negative coordinate, and the whole tile is left out rather than clipped.
  const Case cases[] = {{624, 464, true}, {625, 0, false}, {0, 465, false}, {-1, 0, false}, {0, -1, false}};
  for (const Case& c : cases) {
    DrawImage(image, c.x, c.y);
    EXPECT_EQ(CountColour(103, 0, 0, 639, 479) > 0, c.drawn) << c.x << "," << c.y;
  }
  // Without the tile manager's table nothing is drawn.
  gTileImages = TileImageTable{};
  DrawImage(image, 10, 10);
  EXPECT_EQ(CountColour(103, 0, 0, 639, 479), 0);
}

TEST_F(ImageTest, AnimatedTypeHoldsAnInstanceAndReleasesIt) {
  {
    Image image;
    image.SetType(kAnimated);
    EXPECT_EQ(image.animated, 1);
    ASSERT_GT(image.figure, 0);
    EXPECT_EQ(animations.InstancesInUse(), 1);
    EXPECT_EQ(image.CurrentTile(), 5);
    // The animation step moves the figure the image shows.
    animations.StepInstances(nullptr);
    EXPECT_EQ(image.CurrentTile(), 6);
    DrawImage(image, 20, 20);
    // Tile 6 has colour 106. Column 21 is read because the tile's top-left pixel, at (20, 20), is
    // transparent.
    EXPECT_EQ(Pixel(21, 20), 106);
    image.SetType(kStill);  // the old instance goes
    EXPECT_EQ(animations.InstancesInUse(), 0);
    image.SetType(kAnimated);
    EXPECT_EQ(animations.InstancesInUse(), 1);
  }
  EXPECT_EQ(animations.InstancesInUse(), 0);  // the destructor released the second one
}

TEST_F(ImageTest, WithoutAFreeInstanceAnAnimatedTypeShowsNothing) {
  // Counting from 1 makes kInstanceCount - 1 instances, which is all there are to give: the
  // image's own request then yields figure 0, meaning none.
  for (int i = 1; i < AnimationSystem::kInstanceCount; ++i) ASSERT_GT(animations.CreateInstance(kDefinition), 0);
  Image image;
  image.SetType(kAnimated);
  EXPECT_EQ(image.figure, 0);
  EXPECT_EQ(image.CurrentTile(), 0);
  image.SetType(kStill);
  // Changing type while figure is 0 must not release an instance that belongs to someone else.
  EXPECT_EQ(animations.InstancesInUse(), AnimationSystem::kInstanceCount - 1);
}

TEST_F(ImageTest, UnknownTypesHoldNothing) {
  Image image;
  // None of these has anim or icon fields in the file. The image still remembers the number it was
  // given, even -1.
  for (int32_t type : {-1, 2048, 500}) {
    image.SetType(type);
    EXPECT_EQ(image.CurrentTile(), 0) << type;
    EXPECT_EQ(image.type, type);
  }
  DrawImage(image, 10, 10);
  // Tile 0 is filled with colour 100, so a frame of nothing but 0 shows that the current tile 0
  // was not drawn as a real tile.
  EXPECT_EQ(CountColour(0, 0, 0, 639, 479), 640 * 480);
}

}  // namespace
