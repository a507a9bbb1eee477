#include "render/tile_blit.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <random>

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

// The lit blit as the rule reads, pixel by pixel: corners clamped to the levels, each row's ends
// stepped from the corners, each pixel's level stepped from the row's left end.
void PlainLit(uint8_t* frame, int pitch, const uint8_t* pixels, int topLeft, int topRight, int bottomLeft,
              int bottomRight) {
  const int top = (kShadeLevels << 16) - 1;
  int left = std::clamp(topLeft, 0, top);
  int right = std::clamp(topRight, 0, top);
  const int dl = (std::clamp(bottomLeft, 0, top) - left) / kTileSide;
  const int dr = (std::clamp(bottomRight, 0, top) - right) / kTileSide;
  for (int r = 0; r < kTileSide; ++r) {
    left += dl;
    right += dr;
    const int step = (right - left) / kTileSide;
    for (int c = 0; c < kTileSide; ++c) {
      const int v = left + c * step;
      frame[r * pitch + c] = ShadeTables[static_cast<size_t>(v >> 16)][pixels[r * kTileSide + c]];
    }
  }
}

TEST_F(TileBlitTest, LitPixelsEqualThePlainRuleForManyCorners) {
  // Tables where every level and every colour gives its own value.
  for (int level = 0; level < kShadeLevels; ++level) {
    for (int c = 0; c < 256; ++c)
      ShadeTables[static_cast<size_t>(level)][static_cast<size_t>(c)] = static_cast<uint8_t>(level * 37 + c * 11);
  }
  const auto tile = CountingTile();
  std::mt19937 random(23);
  auto corner = [&]() {
    switch (random() % 4) {
      case 0:
        return static_cast<int>(random() % (64 << 16));  // anywhere in the levels
      case 1:
        return static_cast<int>((20 << 16) + random() % 0x30000);  // near one level
      case 2:
        return -static_cast<int>(random() % (8 << 16));  // below
      default:
        return static_cast<int>((60 << 16) + random() % (8 << 16));  // up to above
    }
  };
  std::array<uint8_t, kTilePixels> expected{};
  for (int trial = 0; trial < 3000; ++trial) {
    const int tl = corner(), tr = corner(), bl = corner(), br = corner();
    if (tl == tr && tl == bl && tl == br) continue;  // the opaque blit's case, tested above
    DrawTileLit(gTileTarget, tile.data(), tl, 16, 16, tr, bl, br);
    PlainLit(expected.data(), kTileSide, tile.data(), tl, tr, bl, br);
    ASSERT_EQ(Block(16, 16), expected) << tl << " " << tr << " " << bl << " " << br;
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

// The tables as the rule reads: every level, every colour, every candidate in index order.
std::array<ShadeTable, kShadeLevels> PlainShadeTables(const std::array<uint8_t, 768>& palette) {
  std::array<ShadeTable, kShadeLevels> tables{};
  for (int level = 1; level <= kShadeLevels; ++level) {
    for (int c = 0; c < 256; ++c) {
      const int r = (palette[static_cast<size_t>(c) * 3] * level) >> 6;
      const int g = (palette[static_cast<size_t>(c) * 3 + 1] * level) >> 6;
      const int b = (palette[static_cast<size_t>(c) * 3 + 2] * level) >> 6;
      int best = 1000;
      int bestIndex = 0;
      for (int i = 0; i < 254; ++i) {
        const uint8_t* e = &palette[static_cast<size_t>(i) * 3];
        const int d = 3 * std::abs(e[0] - r) + 4 * std::abs(e[1] - g) + 2 * std::abs(e[2] - b);
        if (d < best) {
          best = d;
          bestIndex = i;
        }
      }
      tables[static_cast<size_t>(level - 1)][static_cast<size_t>(c)] = static_cast<uint8_t>(bestIndex);
    }
  }
  return tables;
}

TEST(ShadeTables, EqualThePlainRuleOverManyPalettes) {
  std::mt19937 random(17);
  struct Kind {
    const char* name;
    int values;  // components drawn from 0..values - 1 (256: a damaged palette of whole bytes)
    int step;    // and made multiples of this, so many entries tie
  };
  const Kind kinds[] = {{"six-bit", 64, 1},
                        {"whole bytes", 256, 1},
                        {"coarse, many ties", 64, 16},
                        {"grey ramp", 0, 1},
                        {"one colour", 1, 1}};
  for (const Kind& kind : kinds) {
    for (int trial = 0; trial < 5; ++trial) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(trial));
      std::array<uint8_t, 768> palette{};
      for (size_t i = 0; i < palette.size(); ++i) {
        const int v = kind.values == 0 ? static_cast<int>((i / 3 + trial * 7) % 64)
                                       : static_cast<int>(random() % static_cast<unsigned>(kind.values));
        palette[i] = static_cast<uint8_t>(v / kind.step * kind.step);
      }
      BuildShadeTables(palette.data());
      const auto expected = PlainShadeTables(palette);
      for (int level = 0; level < kShadeLevels; ++level)
        ASSERT_EQ(ShadeTables[static_cast<size_t>(level)], expected[static_cast<size_t>(level)]) << "level " << level;
    }
  }
  ShadeTables = {};
}

}  // namespace
}  // namespace render_test
