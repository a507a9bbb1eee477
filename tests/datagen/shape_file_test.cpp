// The shapes file as the client loads it: every name the windows look up, the fixed slots with
// the sizes the screens rely on, and both shape fonts measuring as the windows expect.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client_data_fixture.h"
#include "datagen/paint/shape_encoder.h"
#include "datagen/ui/raster_font.h"
#include "render/font.h"

using namespace datagen;

namespace {

class ShapeFileTest : public ClientDataFixture {};

constexpr const char* kNamedShapes[] = {"Font-yellow",
                                        "Font-Book",
                                        "LookPointer",
                                        "Arrow N",
                                        "Arrow NE",
                                        "Arrow E",
                                        "Arrow SE",
                                        "Arrow S",
                                        "Arrow SW",
                                        "Arrow W",
                                        "Arrow NW",
                                        "Test",
                                        "msgbox_ul",
                                        "msgbox_r",
                                        "msgbox_b",
                                        "msgbox_br",
                                        "RangeBox",
                                        "sub_up",
                                        "sub_down",
                                        "add_up",
                                        "add_down",
                                        "all_up",
                                        "all_down",
                                        "ok2_up",
                                        "ok2_down",
                                        "cancel2_up",
                                        "cancel2_down",
                                        "blank_up",
                                        "scrollbar_top",
                                        "scrollbar_bottom",
                                        "exp_sb_up_up",
                                        "exp_sb_up_down",
                                        "exp_sb_down_up",
                                        "exp_sb_down_down",
                                        "exp_thumb",
                                        "ChatBox",
                                        "chat1_up",
                                        "chat1_down",
                                        "chat2_up",
                                        "chat2_down",
                                        "chat3_up",
                                        "chat3_down",
                                        "chat4_up",
                                        "chat4_down",
                                        "TradeSkillBox",
                                        "SkillBox",
                                        "exp_bar",
                                        "exp_rbar",
                                        "exp_ybar",
                                        "Trade Window",
                                        "arrow_up_butt_up",
                                        "arrow_up_butt_down",
                                        "arrow_down_butt_up",
                                        "arrow_down_butt_down",
                                        "unlock_up",
                                        "unlock_down",
                                        "lock_up",
                                        "lock_down",
                                        "ShopBox",
                                        "BuyBanner",
                                        "SellBanner",
                                        "GuildBox",
                                        "OptionBox",
                                        "Book",
                                        "ConvoBox",
                                        "Auto Map Box",
                                        "Large Automap",
                                        "StatsBox",
                                        "OtherPlayerBox"};

TEST_F(ShapeFileTest, EveryNamedShapeIsFoundOnceAndIsNotInAFixedSlot) {
  for (const char* name : kNamedShapes) {
    SCOPED_TRACE(name);
    const int number = FindShape(name);
    ASSERT_GE(number, 1);
    EXPECT_NE(shapes_->Shape(number), nullptr);
    const bool fixed = number == 1 || (number >= 3 && number <= 25) || number == 31 || number == 38 || number == 39;
    EXPECT_FALSE(fixed) << "slot " << number;
    const bool glyphSet = std::string(name).rfind("Font-", 0) == 0;
    if (!glyphSet) {
      EXPECT_NE(shapes_->ImageFrame(number), nullptr);
    }
  }
  EXPECT_EQ(FindShape("font-yellow"), -1);
}

struct SizeCase {
  const char* name;  // nullptr: a fixed slot
  int slot;
  int width;
  int height;
};

// Sizes the windows are built around: the container's item area, full-screen pictures, the
// automap frames and the windows whose controls sit at fixed offsets.
constexpr SizeCase kSizes[] = {
    {nullptr, 1, 129, 145},         {nullptr, 31, 640, 480},       {nullptr, 38, 640, 480},
    {nullptr, 39, 640, 480},        {"Auto Map Box", 0, 128, 128}, {"Large Automap", 0, 240, 240},
    {"ChatBox", 0, 640, 58},        {"ShopBox", 0, 352, 352},      {"BuyBanner", 0, 336, 20},
    {"Trade Window", 0, 232, 216},  {"GuildBox", 0, 296, 352},     {"OptionBox", 0, 296, 352},
    {"RangeBox", 0, 252, 72},       {"Book", 0, 480, 330},         {"ConvoBox", 0, 420, 380},
    {"TradeSkillBox", 0, 304, 330}, {"msgbox_ul", 0, 632, 472},    {"msgbox_br", 0, 8, 8},
    {"scrollbar_bottom", 0, 14, 8}, {"exp_sb_up_up", 0, 14, 14},   {"exp_thumb", 0, 12, 12},
};

TEST_F(ShapeFileTest, ShapesHaveTheSizesTheWindowsUse) {
  for (const SizeCase& c : kSizes) {
    const int number = c.name != nullptr ? FindShape(c.name) : c.slot;
    SCOPED_TRACE(c.name != nullptr ? c.name : std::to_string(c.slot));
    const uint8_t* frame = shapes_->ImageFrame(number);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FrameWidth(frame), c.width);
    EXPECT_EQ(FrameHeight(frame), c.height);
  }
}

// A control of a window, placed relative to the window's top-left corner. Place and size may
// depend on the window's own W = right - left and H = bottom - top; the size is the control's
// rectangle (right - left + 1, bottom - top + 1).
using Measure = int (*)(int W, int H);
struct ControlCase {
  const char* window;
  const char* control;
  Measure x, y, w, h;
};

#define AT(v) [](int, int) { return (v); }
#define FROM(expr) [](int W, int H) { return (void)W, (void)H, (expr); }
constexpr ControlCase kControls[] = {
    {"Trade Window", "their last slot", AT(11 + 22 * 3), AT(58 + 22 * 3), AT(18), AT(18)},
    {"Trade Window", "my last slot", AT(109 + 22 * 3), AT(58 + 22 * 3), AT(18), AT(18)},
    {"Trade Window", "last column entry", FROM(W - 28), AT(58 + 19 * 5), AT(18), AT(18)},
    {"Trade Window", "column down arrow", FROM(W - 28), FROM(H - 28), AT(18), AT(18)},
    {"Trade Window", "ok", AT(176), AT(165), AT(16), AT(16)},
    {"SkillBox", "store product list", AT(12), AT(65), AT(272), AT(194)},
    {"SkillBox", "last skill row", AT(12), AT(42 + 12 * 24), AT(1), AT(12)},
    {"TradeSkillBox", "last recipe row", AT(9), AT(64 + 22 * 10), AT(266), AT(22)},
    {"TradeSkillBox", "scroll bar", FROM(W - 8 - 13), AT(50), AT(14), AT(269)},
    {"ShopBox", "last goods row", AT(8), AT(32 + 22 * 9), AT(336), AT(22)},
    {"ShopBox", "last cart slot", AT(45 + 22 * 11), AT(287), AT(22), AT(22)},
    {"ShopBox", "ok", AT(310), AT(288), AT(16), AT(16)},
    {"ShopBox", "banner", AT(8), AT(8), AT(336), AT(20)},
    {"GuildBox", "member list", AT(12), AT(126), AT(272), AT(194)},
    {"OptionBox", "pet control ok", AT(265), AT(315), AT(16), AT(16)},
    {"OptionBox", "No Blizzards box", AT(175), AT(88), AT(16), AT(16)},
    {"ConvoBox", "last answer", AT(10), AT(290 + 20 * 3), FROM(W - 21 + 1), AT(13)},
    {"Book", "right page", FROM((W + 1) / 2 + 15), AT(40), FROM((W + 1) / 3 + 11), FROM((H + 1) / 2 + 61)},
    {"RangeBox", "ok", FROM(W - 30), AT(48), AT(16), AT(16)},
    {"ChatBox", "normal channel", FROM(W + 1 - 29), AT(12), AT(16), AT(16)},
    {"ChatBox", "edit box", AT(24), AT(32), AT(608 - 24 + 1), AT(48 - 32 + 1)},
};
#undef AT
#undef FROM

// Every control the windows place at fixed offsets lies inside the background the window is
// sized to, so nothing is drawn past the window's edge.
TEST_F(ShapeFileTest, ControlsLieInsideTheirWindowBackgrounds) {
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(std::string(c.window) + ": " + c.control);
    const uint8_t* frame = shapes_->ImageFrame(FindShape(c.window));
    ASSERT_NE(frame, nullptr);
    const int W = FrameWidth(frame) - 1, H = FrameHeight(frame) - 1;
    const int x = c.x(W, H), y = c.y(W, H), w = c.w(W, H), h = c.h(W, H);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w - 1, W);
    EXPECT_LE(y + h - 1, H);
  }
  // The skill box opens at (354, 148) unless moved: it must not reach past the frame's right edge.
  EXPECT_LE(354 + FrameWidth(shapes_->ImageFrame(FindShape("SkillBox"))), 640);
  // The windows placed against the right edge at x = 344.
  for (const char* name : {"GuildBox", "OptionBox", "Trade Window", "SkillBox"})
    EXPECT_LE(344 + FrameWidth(shapes_->ImageFrame(FindShape(name))), 640) << name;
}

// The trade window's slot buttons draw no frame of their own: each 18 x 18 button must sit
// exactly on a painted slot, whose dark top-left edge is at the button's origin.
TEST_F(ShapeFileTest, TradeSlotButtonsSitOnTheirPaintedSlots) {
  const int number = FindShape("Trade Window");
  const uint8_t* frame = shapes_->ImageFrame(number);
  ASSERT_NE(frame, nullptr);
  Canvas art;
  int hotX = 0, hotY = 0;
  const size_t size = shapes_->ShapeSize(number) - static_cast<size_t>(frame - shapes_->Shape(number));
  ASSERT_TRUE(DecodeFrame(frame, size, art, hotX, hotY));
  const int W = art.Width() - 1;
  std::vector<std::pair<int, int>> buttons;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      buttons.push_back({11 + 22 * col, 58 + 22 * row});
      buttons.push_back({109 + 22 * col, 58 + 22 * row});
    }
  }
  for (int i = 0; i < 6; ++i) buttons.push_back({W - 28, 58 + 19 * i});
  for (auto [x, y] : buttons) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    // The slot's outline: black along its top and left edges, the panel around it not.
    EXPECT_EQ(art.At(x, y), palette::kBlack);
    EXPECT_EQ(art.At(x + 17, y), palette::kBlack);
    EXPECT_EQ(art.At(x, y + 17), palette::kBlack);
    EXPECT_NE(art.At(x + 17, y + 17), palette::kBlack);
  }
}

TEST_F(ShapeFileTest, PointerSlotsHoldTwentyThreeFramesWithHotSpotsInside) {
  for (int slot = 3; slot <= 25; ++slot) {
    SCOPED_TRACE(slot);
    const uint8_t* frame = shapes_->ImageFrame(slot);
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(FrameHotX(frame), 0);
    EXPECT_LT(FrameHotX(frame), FrameWidth(frame));
    EXPECT_GE(FrameHotY(frame), 0);
    EXPECT_LT(FrameHotY(frame), FrameHeight(frame));
  }
}

TEST_F(ShapeFileTest, WindowFontMeasuresAsTheWindowsExpect) {
  FontHandle font;
  ASSERT_TRUE(font.Open("Font-yellow"));
  // 9-pixel capitals fit the 12-pixel lines of the text view and lists.
  EXPECT_EQ(font.LineHeight(), 9);
  // The space has a frame of its own, so words are spaced like the face's own advance.
  ASSERT_NE(font.Glyph(' '), nullptr);
  for (int c = 33; c < 127; ++c) EXPECT_NE(font.Glyph(static_cast<uint8_t>(c)), nullptr) << c;
  // What the builder laid the glyphs out for is what the client measures.
  for (const char* text : {"What do you wish to say?", "Morvane Help Screen", "W", "iiii", "Gold: 1,250"}) {
    EXPECT_EQ(TextWidth(font, text), WindowFont().TextWidth(text)) << text;
  }
  EXPECT_GT(TextWidth(font, "W"), TextWidth(font, "i"));
  EXPECT_EQ(TextWidth(font, "@F1ab"), TextWidth(font, "ab"));
}

// The amount box centres its prompt at (W + 1) / 2 - 21: the prompts its callers pass must stay
// inside the box, clear of the cancel button at W - 30.
TEST_F(ShapeFileTest, AmountBoxPromptsFitBesideItsButtons) {
  FontHandle font;
  ASSERT_TRUE(font.Open("Font-yellow"));
  const uint8_t* frame = shapes_->ImageFrame(FindShape("RangeBox"));
  ASSERT_NE(frame, nullptr);
  const int W = FrameWidth(frame) - 1;
  const int centre = (W + 1) / 2 - 21;
  for (const char* prompt : {"How much do you wish to buy:", "How much do you wish to sell:",
                             "How much do you wish to use:", "Select Quantity"}) {
    const int width = TextWidth(font, prompt);
    EXPECT_GE(centre - width / 2, 6) << prompt;
    EXPECT_LE(centre + (width + 1) / 2, W - 32) << prompt;
  }
}

// The hot spot puts a glyph's capital line on the y the text is drawn at: capitals start there,
// lower-case letters below it, descenders reach under the baseline, accents rise above.
TEST_F(ShapeFileTest, GlyphHotSpotsSitOnTheCapitalLine) {
  FontHandle font;
  ASSERT_TRUE(font.Open("Font-yellow"));
  const int cap = font.LineHeight();
  struct Case {
    uint8_t code;
    int topAtLeast;  // the ink's top row relative to the drawing y
    int topAtMost;
    int bottomAtLeast;  // one past the ink's last row
  };
  const Case cases[] = {{'A', 0, 0, cap},           {'H', 0, 0, cap},           {'x', 1, cap - 3, cap},
                        {'g', 1, cap - 3, cap + 1}, {'p', 1, cap - 3, cap + 1}, {0xC9, -4, -1, cap}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const uint8_t* g = font.Glyph(c.code);
    ASSERT_NE(g, nullptr);
    const int top = -FrameHotY(g);
    EXPECT_GE(top, c.topAtLeast);
    EXPECT_LE(top, c.topAtMost);
    EXPECT_GE(top + FrameHeight(g), c.bottomAtLeast);
    EXPECT_EQ(FrameHotX(g), 0);
  }
}

TEST_F(ShapeFileTest, BookFontFitsFifteenPixelLines) {
  FontHandle font;
  ASSERT_TRUE(font.Open("Font-Book"));
  EXPECT_GE(font.LineHeight(), 9);
  EXPECT_LE(font.LineHeight(), 12);
  ASSERT_NE(font.Glyph(' '), nullptr);
  // Descenders stay inside the line: no glyph reaches more than 15 pixels below the capital line.
  for (int c = 32; c < 127; ++c) {
    const uint8_t* g = font.Glyph(static_cast<uint8_t>(c));
    ASSERT_NE(g, nullptr) << c;
    EXPECT_LE(FrameHeight(g) - FrameHotY(g), 15) << c;
  }
}

}  // namespace
