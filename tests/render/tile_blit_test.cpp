#include "render/tile_blit.h"

#include <array>
#include <numeric>

#include "render_fixture.h"

namespace render_test {
namespace {

// A tile of distinct indexes, none of them transparent nor the background.
std::array<uint8_t, kTilePixels> CountingTile() {
  std::array<uint8_t, kTilePixels> tile{};
  for (int i = 0; i < kTilePixels; ++i) tile[static_cast<size_t>(i)] = static_cast<uint8_t>(10 + i % 240);
  return tile;
}

class TileBlitTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    saved_ = ShadeTables;
    // Level l maps every colour to 100 + l, so a pixel tells which level drew it.
    for (int level = 0; level < kShadeLevels; ++level)
      ShadeTables[static_cast<size_t>(level)].fill(static_cast<uint8_t>(100 + level));
    RefreshTileTarget();
  }
  void TearDown() override {
    ShadeTables = saved_;
    gTileImages = TileImageTable{};
    gTileTarget = TileTarget{};
    RenderTest::TearDown();
  }

  // The 16 x 16 block of the frame at (x, y).
  std::array<uint8_t, kTilePixels> Block(int x, int y) const {
    std::array<uint8_t, kTilePixels> block{};
    for (int r = 0; r < kTileSide; ++r) {
      for (int c = 0; c < kTileSide; ++c)
        block[static_cast<size_t>(r * kTileSide + c)] = static_cast<uint8_t>(Pixel(x + c, y + r));
    }
    return block;
  }

  std::array<ShadeTable, kShadeLevels> saved_{};
};

TEST_F(TileBlitTest, OpaqueLevelZeroCopiesOtherLevelsShade) {
  const auto tile = CountingTile();
  DrawTileOpaque(gTileTarget, tile.data(), 0, 32, 48);
  EXPECT_EQ(Block(32, 48), tile);
  DrawTileOpaque(gTileTarget, tile.data(), 20, 64, 48);
  for (uint8_t v : Block(64, 48)) EXPECT_EQ(v, 120);
  EXPECT_EQ(Changed().size(), 2u * kTilePixels);
}

TEST_F(TileBlitTest, OpaqueClippedPartIsCopiedUnshaded) {
  const auto tile = CountingTile();
  gTileTarget.clipLeft = 100;
  gTileTarget.clipTop = 100;
  DrawTileOpaque(gTileTarget, tile.data(), 20, 92, 96);  // 8 columns and 12 rows visible
  EXPECT_EQ(Changed().size(), 8u * 12u);
  EXPECT_EQ(Pixel(100, 100), tile[4 * kTileSide + 8]);
  EXPECT_EQ(Pixel(107, 111), tile[15 * kTileSide + 15]);
  EXPECT_EQ(Pixel(99, 100), kBackground);
  // Touching the clip's right edge is not "fully inside" (x + 16 must not pass it): unshaded too.
  DrawTileOpaque(gTileTarget, tile.data(), 20, kWidth - 16, 200);
  EXPECT_EQ(Pixel(kWidth - 16, 200), tile[0]);
  DrawTileOpaque(gTileTarget, tile.data(), 20, kWidth - 17, 300);
  EXPECT_EQ(Pixel(kWidth - 17, 300), 120);
  const size_t before = Changed().size();
  DrawTileOpaque(gTileTarget, tile.data(), 0, -16, 0);  // wholly outside
  DrawTileOpaque(gTileTarget, nullptr, 0, 0, 0);
  EXPECT_EQ(Changed().size(), before);
}

TEST_F(TileBlitTest, TransparentDrawsOnlyWhollyInsideAndKeepsIndex254) {
  // Three records of the tile table layout; tile 1 has a transparent checkerboard.
  constexpr int kRecord = sizeof(TileRecord);
  constexpr int kPixelOffset = offsetof(TileRecord, pixels);
  std::array<uint8_t, kRecord * 3> records{};
  for (int i = 0; i < kTilePixels; ++i) {
    records[kRecord + kPixelOffset + static_cast<size_t>(i)] = ((i / 16 + i) % 2 == 0) ? kTileTransparent : 30;
  }
  gTileImages = TileImageTable{records.data(), 3, kRecord, kPixelOffset};

  struct Case {
    int tile, x, y;
    bool drawn;
  };
  const Case cases[] = {
      {1, kWidth - 16, 0, true}, {1, kWidth - 15, 0, false}, {1, 0, kHeight - 15, false}, {1, -1, 10, false},
      {6144, 10, 10, false},     {3, 10, 10, false},         {-1, 10, 10, false},
  };
  for (const Case& c : cases) {
    std::fill(frame_.begin(), frame_.end(), kBackground);
    DrawTileTransparent(c.tile, c.x, c.y, 0);
    EXPECT_EQ(Changed().size(), c.drawn ? kTilePixels / 2u : 0u) << c.tile << " at " << c.x << "," << c.y;
  }
  std::fill(frame_.begin(), frame_.end(), kBackground);
  DrawTileTransparent(1, 10, 10, 0);
  EXPECT_EQ(Pixel(10, 10), kBackground);
  EXPECT_EQ(Pixel(11, 10), 30);
  EXPECT_EQ(Pixel(10, 11), 30);
}

TEST_F(TileBlitTest, TransparentLevels) {
  std::array<uint8_t, kTilePixels> tile{};
  tile.fill(40);
  tile[5] = kTileTransparent;
  struct Case {
    int level;
    int expected;
  };
  const Case cases[] = {{0, 40}, {63, 40}, {200, 40}, {-3, 40}, {1, 101}, {62, 162}};
  for (const Case& c : cases) {
    std::fill(frame_.begin(), frame_.end(), kBackground);
    DrawTileTransparentPixels(gTileTarget, tile.data(), 0, 0, c.level);
    EXPECT_EQ(Pixel(0, 0), c.expected) << "level " << c.level;
    EXPECT_EQ(Pixel(5, 0), kBackground);
    EXPECT_EQ(Changed().size(), kTilePixels - 1u);
  }
}

TEST_F(TileBlitTest, LitEqualCornersMatchTheOpaqueBlit) {
  const auto tile = CountingTile();
  struct Case {
    int corner;
    int opaqueLevel;
  };
  const Case cases[] = {{20 << 16, 20}, {63 << 16, 0}, {5 << 16 | 0x8000, 5}};
  for (const Case& c : cases) {
    DrawTileOpaque(gTileTarget, tile.data(), c.opaqueLevel, 0, 0);
    DrawTileLit(gTileTarget, tile.data(), c.corner, 32, 0, c.corner, c.corner, c.corner);
    EXPECT_EQ(Block(32, 0), Block(0, 0)) << c.corner;
  }
}

TEST_F(TileBlitTest, LitGradientsStepPerRowAndPerPixel) {
  const auto tile = CountingTile();
  // Top 0, bottom 16: each row already takes one step, so row r has level r + 1.
  DrawTileLit(gTileTarget, tile.data(), 0, 0, 0, 0, 16 << 16, 16 << 16);
  for (int r = 0; r < kTileSide; ++r) {
    for (int c = 0; c < kTileSide; ++c) EXPECT_EQ(Pixel(c, r), 100 + r + 1) << c << "," << r;
  }
  // Left 0, right 32: pixel c has level 2 c on every row.
  DrawTileLit(gTileTarget, tile.data(), 0, 32, 0, 32 << 16, 0, 32 << 16);
  for (int r = 0; r < kTileSide; ++r) {
    for (int c = 0; c < kTileSide; ++c) EXPECT_EQ(Pixel(32 + c, r), 100 + 2 * c);
  }
  // Unequal corners draw nothing unless the tile is wholly inside.
  const size_t before = Changed().size();
  DrawTileLit(gTileTarget, tile.data(), 0, kWidth - 16, 0, 32 << 16, 0, 32 << 16);
  EXPECT_EQ(Changed().size(), before);
}

TEST_F(TileBlitTest, LitCornersOutsideTheLevelsStayInsideTheTables) {
  const auto tile = CountingTile();
  DrawTileLit(gTileTarget, tile.data(), -(40 << 16), 0, 0, 500 << 16, 0x7FFFFFFF, -0x7FFFFFFF);
  for (uint8_t v : Block(0, 0)) {
    EXPECT_GE(v, 100);
    EXPECT_LE(v, 100 + kShadeLevels - 1);
  }
}

TEST(ShadeTables, NearestCandidateRule) {
  std::array<uint8_t, 768> palette{};
  auto set = [&](int i, int r, int g, int b) {
    palette[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(r);
    palette[static_cast<size_t>(i) * 3 + 1] = static_cast<uint8_t>(g);
    palette[static_cast<size_t>(i) * 3 + 2] = static_cast<uint8_t>(b);
  };
  // Every entry far away except the ones each case needs.
  for (int i = 0; i < 256; ++i) set(i, 63, 63, 0);
  set(10, 40, 40, 40);
  set(11, 20, 20, 20);   // 40 x 32 >> 6
  set(12, 2, 0, 0);      // distance 3 x 2 = 6 from black
  set(13, 0, 0, 3);      // distance 2 x 3 = 6 from black too: the lower index 12 wins
  set(254, 40, 40, 40);  // never a candidate, even as its own nearest
  set(255, 0, 0, 0);
  BuildShadeTables(palette.data());
  EXPECT_EQ(ShadeTables[63][10], 10);   // level 64 keeps a candidate
  EXPECT_EQ(ShadeTables[31][10], 11);   // level 32 halves it
  EXPECT_EQ(ShadeTables[63][254], 10);  // the nearest among 0..253
  EXPECT_EQ(ShadeTables[63][255], 12);  // black: tie between 12 and 13
  EXPECT_EQ(ShadeTables[0][10], 12);    // level 1 of (40, 40, 40) is black
  for (const ShadeTable& table : ShadeTables) {
    for (uint8_t v : table) EXPECT_LT(v, 254);
  }
  ShadeTables = {};
}

}  // namespace
}  // namespace render_test
