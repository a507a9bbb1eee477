// The figure of an object type: still tiles and animation instances, drawn with 254 transparent.
#include "gui/image.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui_fixture.h"
#include "render/tile_blit.h"

namespace {

constexpr int kTiles = 8;

class ImageTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Tile n is filled with colour 100 + n, its top-left pixel transparent.
    tiles.assign(static_cast<size_t>(kTiles) * kTilePixels, 0);
    for (int n = 0; n < kTiles; ++n) {
      std::fill_n(tiles.begin() + n * kTilePixels, kTilePixels, static_cast<uint8_t>(100 + n));
      tiles[static_cast<size_t>(n) * kTilePixels] = kTileTransparent;
    }
    gTileImages = TileImageTable{tiles.data(), kTiles, kTilePixels, 0};
    host.types[10] = {false, 3};
    host.types[11] = {true, 42};
  }
  void TearDown() override {
    gTileImages = TileImageTable{};
    GuiTest::TearDown();
  }
  void DrawImage(Image& image, int x, int y) {
    std::fill(frame.begin(), frame.end(), 0);
    image.Draw(x, y);
  }
  std::vector<uint8_t> tiles;
};

TEST_F(ImageTest, StillTypeShowsItsIconTile) {
  Image image;
  image.SetType(10);
  EXPECT_EQ(image.animated, 0);
  EXPECT_EQ(image.CurrentTile(), 3);
  DrawImage(image, 100, 50);
  EXPECT_EQ(Pixel(100, 50), 0);  // transparent
  EXPECT_EQ(Pixel(101, 50), 103);
  EXPECT_EQ(Pixel(115, 65), 103);
  EXPECT_EQ(Pixel(116, 65), 0);
  EXPECT_TRUE(host.created.empty());
}

TEST_F(ImageTest, DrawsOnlyWhenTheWholeTileIsOnTheFrame) {
  Image image;
  image.SetType(10);
  struct Case {
    int x, y;
    bool drawn;
  };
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
    image.SetType(11);
    ASSERT_EQ(host.created, std::vector<int32_t>{42});
    const int32_t instance = image.figure;
    EXPECT_EQ(image.animated, 1);
    EXPECT_EQ(image.CurrentTile(), 0);  // the instance shows nothing yet
    host.instanceTiles[instance] = 5;
    EXPECT_EQ(image.CurrentTile(), 5);
    DrawImage(image, 20, 20);
    EXPECT_EQ(Pixel(21, 20), 105);
    image.SetType(10);  // the old instance goes
    EXPECT_EQ(host.released, std::vector<int32_t>{instance});
    image.SetType(11);
  }
  EXPECT_EQ(host.released.size(), 2u);  // the destructor released the second one
}

TEST_F(ImageTest, UnknownTypesHoldNothing) {
  Image image;
  for (int32_t type : {-1, 2048, 500}) {
    image.SetType(type);
    EXPECT_EQ(image.CurrentTile(), 0) << type;
    EXPECT_EQ(image.type, type);
  }
  DrawImage(image, 10, 10);
  EXPECT_EQ(CountColour(0, 0, 0, 639, 479), 640 * 480);
}

}  // namespace
