#include "render/font.h"

#include "render/dib_surface.h"
#include "render/tiny_font.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// A glyph set where every printable character is a solid block two columns wide and five rows
// high standing on the baseline (advance 3); 'W' is four wide (advance 5).
std::vector<uint8_t> TestFontShape() {
  std::map<int, std::vector<uint8_t>> glyphs;
  for (int c = '!'; c <= '~'; ++c) glyphs[c] = BlockFrame(2, 5, 0, 5, 1);
  glyphs['W'] = BlockFrame(4, 5, 0, 5, 1);
  return BuildGlyphSet(glyphs);
}

class FontTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    const auto bytes = TestFontShape();
    shapes_.PutShape(4, "Font-yellow", bytes.data(), bytes.size());
    gShapeManager = &shapes_;
    ASSERT_TRUE(font_.Open("Font-yellow"));
  }
  // The colours of the glyph columns on one row, left to right, background skipped.
  std::vector<int> InkColours(int y) const {
    std::vector<int> colours;
    for (int x = 0; x < kWidth; ++x) {
      if (Pixel(x, y) != kBackground) colours.push_back(Pixel(x, y));
    }
    return colours;
  }
  ShapeManager shapes_{ShapeManager::Empty{}};
  FontHandle font_;
};

TEST_F(FontTest, MarkupSwitchesColourAndTheHandleKeepsIt) {
  font_.colour = 1;
  DrawString(font_, "@F1Screenshot: @FDFAILED!", 0, 10);
  // "Screenshot:" has 11 glyphs in 241 (the space has none); "FAILED!" 7 in 253.
  std::vector<int> expected(11 * 2, 241);
  expected.insert(expected.end(), 7 * 2, 253);
  EXPECT_EQ(InkColours(9), expected);
  EXPECT_EQ(font_.colour, 253);
  EXPECT_EQ(Pixel(0, 10), kBackground);  // glyphs stand on the baseline: rows 5..9
  EXPECT_EQ(Pixel(0, 5), 241);
}

TEST_F(FontTest, DoubledMarkupDrawsOnlyTheLetterButWidthCountsMore) {
  DrawString(font_, "@@18X", 0, 10);
  EXPECT_EQ(InkColours(9), std::vector<int>(2, 24));
  EXPECT_EQ(font_.colour, 24);
  // The width skips "@", "@", "1" and counts "8" and "X".
  EXPECT_EQ(TextWidth(font_, "@@18X"), 6);
}

TEST_F(FontTest, TextWidthCases) {
  struct Case {
    const char* text;
    int width;
  };
  const Case cases[] = {
      {"ab\nWxyz", 5 + 3 * 3},  // the widest line, not the first
      {"Wxyz\nab", 14},
      {"a b", 3 + 4 + 3},  // a character without a glyph advances 4
      {"@FFab", 6},
      {"ab@F", 6},  // the walk stops when fewer than two characters follow "@"
      {"ab@", 6},
      {"", 0},
      {"\n\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TextWidth(font_, c.text), c.width) << c.text;
}

TEST_F(FontTest, MarkupWithoutDigitsKeepsTheColourAndSkipsTwo) {
  struct Case {
    const char* text;
    int colour;
    size_t glyphs;
  };
  const Case cases[] = {{"@zzab", 50, 2}, {"@6zab", 6, 2}, {"@a", 10, 0}, {"ab@", 50, 2}, {"@@@@", 50, 0}};
  for (const Case& c : cases) {
    std::fill(frame_.begin(), frame_.end(), kBackground);
    font_.colour = 50;
    DrawString(font_, c.text, 0, 10);
    EXPECT_EQ(font_.colour, c.colour) << c.text;
    EXPECT_EQ(InkColours(9).size(), 2 * c.glyphs) << c.text;
  }
}

TEST_F(FontTest, AlignedTextEndsAtOrCentresOnX) {
  struct Case {
    int alignment;
    int firstColumn;
  };
  // "abc" is 9 wide: right-aligned at 100 starts at 91, centred at 100 - 4 (9 / 2 truncates).
  const Case cases[] = {{1, 91}, {2, 96}, {0, 100}, {7, 100}};
  for (const Case& c : cases) {
    std::fill(frame_.begin(), frame_.end(), kBackground);
    DrawAligned(font_, c.alignment, 100, 10, "%s", "abc");
    EXPECT_EQ(ChangedBounds().left, c.firstColumn) << c.alignment;
  }
}

TEST_F(FontTest, FormattedTextIsBoundedAndTextStaysData) {
  std::string longText(5000, 'a');
  DrawFormatted(font_, 0, 10, "%s", longText.c_str());  // cut at the buffer, drawn off the frame
  EXPECT_EQ(Pixel(0, 9), font_.colour);
  std::fill(frame_.begin(), frame_.end(), kBackground);
  DrawString(font_, "%s%n", 0, 10);  // a received text is drawn as it stands
  EXPECT_EQ(InkColours(9).size(), 4u * 2u);
  // The formatted text is a C string: a zero character ends it.
  for (const int alignment : {-1, 0}) {
    std::fill(frame_.begin(), frame_.end(), kBackground);
    if (alignment < 0) {
      DrawFormatted(font_, 0, 10, "a%cbc", 0);
    } else {
      DrawAligned(font_, alignment, 0, 10, "a%cbc", 0);
    }
    EXPECT_EQ(InkColours(9).size(), 2u) << alignment;
  }
}

TEST_F(FontTest, LineHeightIsTheHeightOfA) {
  EXPECT_EQ(font_.LineHeight(), 5);
  FontHandle missing;
  EXPECT_FALSE(missing.Open("Font-Book"));
  EXPECT_EQ(missing.LineHeight(), 0);
  EXPECT_EQ(TextWidth(missing, "ab"), 8);
}

// A tiny font whose every glyph is ink in its top-left pixel and its bottom-right pixel.
class TinyFontTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    std::vector<uint8_t> glyphs(TinyFont::kFontBytes, 0);
    for (int c = 0; c < 256; ++c) {
      glyphs[static_cast<size_t>(c) * TinyFont::kGlyphBytes] = 1;
      glyphs[static_cast<size_t>(c) * TinyFont::kGlyphBytes + TinyFont::kGlyphBytes - 1] = 1;
    }
    tiny_.SetGlyphs(glyphs.data());
    tiny_.ResetTinyClip();
  }
  TinyFont tiny_{TinyFont::Empty{}};
};

TEST_F(TinyFontTest, LongTextWrapsAfter159Characters) {
  tiny_.ink = 3;
  tiny_.PrintText(std::string(200, 'x'));
  // 159 glyphs on the first row (x = 0..632), then x = 0 again on the second.
  int firstRow = 0;
  for (int x = 0; x < kWidth; x += 4) firstRow += Pixel(x, 0) == 3;
  EXPECT_EQ(firstRow, 159);
  EXPECT_EQ(Pixel(632, 0), 3);
  EXPECT_EQ(Pixel(636, 0), kBackground);
  int secondRow = 0;
  for (int x = 0; x < kWidth; x += 4) secondRow += Pixel(x, 6) == 3;
  EXPECT_EQ(secondRow, 41);
  EXPECT_EQ(tiny_.penX, 41 * 4);
  EXPECT_EQ(tiny_.penY, 6);
}

TEST_F(TinyFontTest, AFontInstalledBeforeTheFirstModePrintsWholeTexts) {
  // Start-up installs the font while the frame has no size yet; the mode comes later.
  SetFrameSize(0, 0);
  TinyFont early{TinyFont::Empty{}};
  SetFrameSize(kWidth, kHeight);
  std::vector<uint8_t> glyphs(TinyFont::kFontBytes, 0);
  for (int c = 0; c < 256; ++c) glyphs[static_cast<size_t>(c) * TinyFont::kGlyphBytes] = 1;
  early.SetGlyphs(glyphs.data());
  EXPECT_EQ(early.clipRight, kWidth - 1);
  EXPECT_EQ(early.clipBottom, kHeight - 1);
  early.TinyPrintAt(100, 50, "%s", "Orc");
  EXPECT_EQ(Changed().size(), 3u);
  EXPECT_EQ(Pixel(108, 50), 15);
}

TEST_F(TinyFontTest, FormattedTextEndsAtAZeroCharacter) {
  tiny_.TinyPrint("a%cbc", 0);
  EXPECT_EQ(Changed().size(), 2u);
  EXPECT_EQ(tiny_.penX, 4);
  tiny_.TinyPrintAt(0, 40, "x%cy", 0);
  EXPECT_EQ(Changed().size(), 4u);
}

TEST_F(TinyFontTest, GlyphsOnlyWhereTheWholeCellFits) {
  struct Case {
    int x, y;
    bool drawn;
  };
  const Case cases[] = {{636, 0, true}, {637, 0, false}, {0, 474, true}, {0, 475, false}, {-1, 0, false}};
  for (const Case& c : cases) {
    std::fill(frame_.begin(), frame_.end(), kBackground);
    tiny_.DrawGlyph(c.x, c.y, 'a');
    EXPECT_EQ(Changed().size(), c.drawn ? 2u : 0u) << c.x << "," << c.y;
  }
}

TEST_F(TinyFontTest, FixedLimitsHoldOnLargerFrames) {
  std::vector<uint8_t> big(800 * 600, kBackground);
  SetFrameSize(800, 600);
  SetFrameBuffer(big.data(), 800);
  tiny_.DrawGlyph(640, 100, 'a');
  tiny_.DrawGlyph(100, 480, 'a');
  tiny_.DrawGlyph(639, 479, 'a');
  EXPECT_EQ(std::count(big.begin(), big.end(), 15), 2);
}

TEST_F(TinyFontTest, BackgroundFillsTheCellAndSpacesAndLineBreaksMoveThePen) {
  tiny_.background = 9;
  tiny_.ink = 3;
  tiny_.TinyPrintAt(10, 20, "a b\r\nc");
  tiny_.penX = 5;
  EXPECT_EQ(Pixel(10, 20), 3);
  EXPECT_EQ(Pixel(11, 20), 9);            // background of the cell
  EXPECT_EQ(Pixel(14, 20), kBackground);  // the space draws nothing
  EXPECT_EQ(Pixel(18, 20), 3);
  EXPECT_EQ(Pixel(0, 32), 3);  // "\r" and "\n" each start a new line at x = 0
  EXPECT_EQ(tiny_.penX, 5);
  tiny_.TinyPrintAt(0, 100, "%d", 42);
  EXPECT_EQ(tiny_.penY, 0);  // TinyPrintAt restores the pen
  tiny_.TinyPrint("%s", "ab");
  EXPECT_EQ(tiny_.penX, 13);
}

TEST_F(TinyFontTest, DrawsIntoABitmapTarget) {
  DibSurface surface;
  ASSERT_TRUE(surface.Create(8, 6));
  tiny_.target = &surface;
  tiny_.ResetTinyClip();
  EXPECT_EQ(tiny_.clipRight, 7);
  EXPECT_EQ(tiny_.clipBottom, 5);
  tiny_.DrawGlyph(4, 0, 'a');
  tiny_.DrawGlyph(5, 0, 'a');  // would pass the bitmap's width
  EXPECT_EQ(surface.Pixels()[4], 15);
  EXPECT_EQ(surface.Pixels()[5 * surface.Pitch() + 7], 15);
  EXPECT_TRUE(Changed().empty());
}

}  // namespace
}  // namespace render_test
