// The palettes, the tiny font and the art's use of the palette.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "client_data_fixture.h"
#include "datagen/paint/palette_design.h"
#include "files/shape_frame.h"
#include "render/shape_manager.h"

using namespace datagen;

namespace {

class ClientFilesTest : public ClientDataFixture {};

TEST_F(ClientFilesTest, PalettesAre768SixBitBytes) {
  for (const char* path : {"Data/Data01", "Data/Data02"}) {
    const std::string bytes = Read(path);
    ASSERT_EQ(bytes.size(), 768u) << path;
    for (char b : bytes) EXPECT_LE(static_cast<uint8_t>(b), 63) << path;
  }
  const palette::Palette game = palette::GamePalette();
  EXPECT_EQ(Read("Data/Data01"), std::string(game.begin(), game.end()));
  EXPECT_NE(Read("Data/Data01"), Read("Data/Data02"));
}

TEST_F(ClientFilesTest, TinyFontHasInkForPrintableCharactersAndASpacingColumn) {
  const std::string font = Read("Data/Data00");
  ASSERT_EQ(font.size(), 6144u);
  auto ink = [&font](int c, int x, int y) { return font[(c * 6 + y) * 4 + x] != 0; };
  for (int c = 0; c < 256; ++c) {
    int count = 0;
    bool spacingColumnUsed = false;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 4; ++x) count += ink(c, x, y) ? 1 : 0;
      spacingColumnUsed = spacingColumnUsed || ink(c, 3, y);
    }
    const bool printable = c > 32 && c < 127;
    EXPECT_EQ(count > 0, printable) << c;
    EXPECT_FALSE(spacingColumnUsed) << c;
  }
  // Letters that a 3 x 5 grid easily confuses stay distinct.
  for (auto [a, b] : {std::pair{'O', '0'}, {'I', '1'}, {'S', '5'}, {'B', '8'}, {'l', '1'}}) {
    EXPECT_NE(font.substr(a * 24, 24), font.substr(b * 24, 24)) << a << b;
  }
}

// Art never paints 254 (transparency of tiles) or 255, so what the client shows of a shape is
// exactly its runs.
TEST_F(ClientFilesTest, NoShapePixelUsesTheReservedIndexes) {
  for (int number = 1; number < ShapeManager::kSlotCount; ++number) {
    const uint8_t* frame = shapes_->ImageFrame(number);
    const uint8_t* bytes = shapes_->Shape(number);
    if (frame == nullptr || FindShape("Font-yellow") == number || FindShape("Font-Book") == number) continue;
    DecodedFrame decoded;
    ASSERT_TRUE(DecodeShapeFrame(bytes, shapes_->ShapeSize(number), static_cast<size_t>(frame - bytes), decoded));
    for (size_t i = 0; i < decoded.pixels.size(); ++i) {
      if (decoded.pixels[i] == kShapeClear) continue;
      ASSERT_LT(decoded.pixels[i], 254) << "shape " << number << " pixel " << i;
    }
  }
}

int Brightness(const palette::Palette& p, int i) {
  return 3 * p[i * 3] + 4 * p[i * 3 + 1] + 2 * p[i * 3 + 2];
}

// The text and frame colours the windows name read on black.
TEST(PaletteDesignTest, NamedTextColoursReadOnBlack) {
  const palette::Palette p = palette::GamePalette();
  for (int index : {9, 13, 14, 15, 24, 58, 61, 67, 69, 70, 87, 88, 100, 115, 132, 136, 227, 241, 243, 253}) {
    EXPECT_GE(Brightness(p, index), 180) << index;
  }
}

// Darkening an entry of a ramp, as the lighting's shade tables do, finds a palette entry close to
// the darkened colour, so lit tiles shade smoothly instead of jumping to another hue.
TEST(PaletteDesignTest, RampsDarkenSmoothly) {
  using namespace palette;
  const Palette p = GamePalette();
  for (const Ramp& ramp : {kGold, kPanel, kSnow, kMetal, kSkin, kWood, kRed, kWater, kDeepWater, kGrass, kEarth, kSand,
                           kFoliage, kStone, kGrey}) {
    for (int k = 0; k < ramp.length; ++k) {
      const int i = ramp.start + k;
      for (int level = 8; level <= 64; level += 8) {
        const int r = (p[i * 3] * level) >> 6, g = (p[i * 3 + 1] * level) >> 6, b = (p[i * 3 + 2] * level) >> 6;
        if (3 * r + 4 * g + 2 * b < 40) continue;  // near black: every dark entry looks alike
        const uint8_t found = NearestIndex(p, r, g, b);
        const int distance =
            3 * std::abs(p[found * 3] - r) + 4 * std::abs(p[found * 3 + 1] - g) + 2 * std::abs(p[found * 3 + 2] - b);
        EXPECT_LE(distance, 24) << "entry " << i << " at level " << level << " went to " << int(found);
      }
    }
  }
}

TEST(PaletteDesignTest, ReservedEntriesAreDistinctFromArt) {
  const palette::Palette p = palette::GamePalette();
  // 254 is a loud magenta so a transparency leak shows at once.
  EXPECT_EQ(p[254 * 3], 63);
  EXPECT_EQ(p[254 * 3 + 1], 0);
  EXPECT_EQ(p[254 * 3 + 2], 63);
}

}  // namespace
