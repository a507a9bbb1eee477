#include <algorithm>

#include "datagen/ui/raster_font.h"
#include "datagen/ui/shape_art.h"
#include "datagen/ui/ui_art.h"

namespace datagen {

namespace {

using namespace palette;

Canvas NewWindow(int width, int height, uint32_t seed) {
  Canvas c(width, height);
  ui::Window(c, seed);
  return c;
}

// Separators every pitch pixels inside a list well.
void RowLines(Canvas& c, int left, int right, int firstTop, int pitch, int rows) {
  for (int r = 1; r < rows; ++r) c.HLine(left, right, firstTop + r * pitch - 1, kPanel.At(13));
}

void Label(Canvas& c, std::string_view text, int x, int y) {
  WindowFont().Draw(c, text, x + 1, y + 1, kBlack);
  WindowFont().Draw(c, text, x, y, kGold.At(6));
}

// The message box is cut from one large reference box: the body (all but the last 8 columns and
// rows), the right edge (its last 8 columns from row 1, as the box draws it one row down), the
// bottom edge and the corner. Any box size then shows a whole frame.
void AddMessageBoxPieces(std::vector<ShapeArt>& out) {
  const Canvas box = NewWindow(640, 480, 11);
  auto crop = [&box](int left, int top, int width, int height) {
    Canvas piece(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) piece.Set(x, y, box.At(left + x, top + y));
    }
    return piece;
  };
  out.push_back({"msgbox_ul", crop(0, 0, 632, 472), 0, 0});
  out.push_back({"msgbox_r", crop(632, 1, 8, 471), 0, 0});
  out.push_back({"msgbox_b", crop(0, 472, 632, 8), 0, 0});
  out.push_back({"msgbox_br", crop(632, 472, 8, 8), 0, 0});
}

// Wide enough that the callers' prompts ("How much do you wish to sell:"), centred 21 pixels left
// of the middle, keep clear of the frame and of the cancel button.
Canvas RangeBox() {
  Canvas c = NewWindow(252, 72, 12);
  ui::Well(c, 60, 37, 140, 56);
  return c;
}

Canvas ChatBox() {
  Canvas c = NewWindow(640, 58, 13);
  ui::Well(c, 20, 29, 612, 51);
  return c;
}

Canvas TradeSkillBox() {
  Canvas c = NewWindow(304, 330, 14);
  ui::CaptionStrip(c, 5, 6, 298, 26, "");
  ui::Well(c, 7, 60, 280, 312);
  RowLines(c, 8, 279, 64, 22, 11);
  ui::Well(c, 281, 49, 296, 319);
  return c;
}

// The skill box background doubles as the in-game store's (which draws its own title over the
// caption, so the caption stays unlettered). 286 pixels wide: the store's 272-pixel product list
// sits at x = 12, and at the skill box's default place (354, 148) the box still ends on the
// frame's last column.
Canvas SkillBox() {
  const int w = 286;
  Canvas c = NewWindow(w, 400, 15);
  ui::CaptionStrip(c, 5, 6, w - 6, 26, "");
  ui::Well(c, 6, 38, w - 23, 345);
  ui::Well(c, w - 22, 38, w - 7, 345);
  ui::Well(c, 6, 350, w - 7, 393);
  return c;
}

Canvas TradeWindow() {
  const int w = 232, h = 216;
  Canvas c = NewWindow(w, h, 16);
  // A parchment name plate for the other party's name (drawn in a dark colour).
  c.FillRect(8, 7, w - 34, 27, kParchment.At(1));
  c.Outline(8, 7, w - 34, 27, kBlack);
  c.HLine(9, w - 35, 8, kParchment.At(0));
  c.HLine(9, w - 35, 26, kParchment.At(3));
  for (int side = 0; side < 2; ++side) {
    const int left = side == 0 ? 8 : 106;
    ui::Well(c, left, 36, left + 89, 145);
    Label(c, side == 0 ? "Theirs" : "Yours", left + 6, 41);
    const int gridLeft = side == 0 ? 11 : 109;
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) ui::Slot(c, gridLeft + 22 * col, 58 + 22 * row, 18);
    }
  }
  // The column's buttons sit at x = W - 28 with W = right - left, one less than the width.
  const int columnLeft = (w - 1) - 28;
  ui::Well(c, columnLeft - 2, 36, w - 7, h - 8);
  for (int i = 0; i < 6; ++i) ui::Slot(c, columnLeft, 58 + 19 * i, 18);
  ui::Well(c, 8, 152, 152, h - 8);
  return c;
}

Canvas ShopBox() {
  Canvas c = NewWindow(352, 352, 17);
  ui::Well(c, 6, 30, 345, 253);
  RowLines(c, 7, 344, 32, 22, 10);
  ui::Well(c, 42, 284, 308, 310);
  for (int i = 0; i < 12; ++i) ui::Slot(c, 45 + 22 * i, 287, 20);
  ui::Well(c, 6, 316, 345, 346);
  return c;
}

Canvas Banner(std::string_view text, int16_t cloth, int16_t hem) {
  Canvas c(336, 20);
  c.FillRect(0, 0, 335, 19, cloth);
  c.HLine(0, 335, 1, hem);
  c.HLine(0, 335, 18, hem);
  c.Outline(0, 0, 335, 19, kBlack);
  const RasterFont& font = WindowFont();
  const int y = (20 - font.CapHeight()) / 2;
  font.DrawCentred(c, text, 169, y + 1, kBlack);
  font.DrawCentred(c, text, 168, y, kGold.At(3));
  return c;
}

Canvas GuildBox() {
  Canvas c = NewWindow(296, 352, 18);
  ui::CaptionStrip(c, 5, 6, 290, 24, "");
  ui::Well(c, 8, 48, 287, 96);
  ui::Well(c, 10, 124, 285, 321);
  return c;
}

Canvas OptionBox() {
  Canvas c = NewWindow(296, 352, 19);
  ui::CaptionStrip(c, 5, 5, 290, 20, "");
  ui::Well(c, 6, 23, 289, 277);
  return c;
}

// The statistics window takes the top of the right side only: the backpack, the automap and the
// skill box keep their places under it (y 144 on).
Canvas StatsBox() {
  Canvas c = NewWindow(296, 144, 20);
  ui::CaptionStrip(c, 5, 5, 290, 22, "");
  ui::Well(c, 6, 25, 152, 137);
  ui::Well(c, 155, 25, 243, 137);
  ui::Well(c, 246, 25, 289, 137);
  for (int i = 0; i < 6; ++i) ui::Slot(c, 248 + 20 * (i % 2), 30 + 35 * (i / 2), 20);
  return c;
}

Canvas OtherPlayerBox() {
  Canvas c = NewWindow(240, 220, 21);
  ui::CaptionStrip(c, 5, 6, 234, 24, "Players");
  ui::Well(c, 6, 28, 233, 213);
  RowLines(c, 7, 232, 30, 22, 8);
  return c;
}

Canvas ConvoBox() {
  Canvas c = NewWindow(420, 380, 22);
  ui::Well(c, 6, 6, 413, 284);
  ui::Well(c, 6, 287, 413, 373);
  RowLines(c, 7, 412, 289, 20, 4);
  return c;
}

// An open book: leather cover, two parchment pages darkening toward the spine, page edges below.
Canvas Book() {
  const int w = 480, h = 330;
  Canvas c(w, h);
  c.FillRect(0, 0, w - 1, h - 1, kRed.At(3));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (Noise(x, y, 31) < 60) c.Set(x, y, kRed.At(4));
    }
  }
  c.Outline(0, 0, w - 1, h - 1, kBlack);
  c.Outline(3, 3, w - 4, h - 4, kGold.At(10));
  for (int side = 0; side < 2; ++side) {
    const int left = side == 0 ? 12 : 243, right = side == 0 ? 236 : 467;
    for (int edge = 3; edge >= 1; --edge)
      c.FillRect(left + edge, 10 + edge, right + edge, 318 + edge, kParchment.At(3 + (edge & 1)));
    for (int y = 10; y <= 318; ++y) {
      for (int x = left; x <= right; ++x) {
        // Distance from the spine sets the shade; a little grain keeps it from looking flat.
        const int fromSpine = side == 0 ? right - x : x - left;
        int k = fromSpine < 6 ? 3 : fromSpine < 16 ? 2 : fromSpine < 40 ? 1 : 0;
        if (Noise(x, y, 32) < 24) ++k;
        c.Set(x, y, kParchment.At(k));
      }
    }
    c.Outline(left, 10, right, 318, kParchment.At(4));
  }
  c.VLine(239, 6, h - 7, kBlack);
  c.VLine(240, 6, h - 7, kRed.At(4));
  // A ribbon marker hanging from the spine.
  c.FillRect(236, 318, 243, 326, kGlow.At(20));
  c.Set(236, 326, Canvas::kClear);
  c.Set(243, 326, Canvas::kClear);
  return c;
}

// The automap frames: an 8-pixel gilded ring; the inside stays transparent for the map.
Canvas MapFrame(int size, uint32_t seed) {
  Canvas c(size, size);
  ui::PanelFill(c, 0, 0, size - 1, size - 1, seed);
  ui::WindowFrame(c, 0, 0, size - 1, size - 1);
  c.FillRect(8, 8, size - 9, size - 9, Canvas::kClear);
  c.Outline(7, 7, size - 8, size - 8, kBlack);
  // A north mark in the top border.
  const int m = size / 2;
  c.HLine(m - 2, m + 1, 5, kGold.At(6));
  c.HLine(m - 1, m, 4, kGold.At(4));
  c.Set(m - 1, 3, kGold.At(2));
  c.Set(m, 3, kGold.At(2));
  return c;
}

}  // namespace

void AddWindowArt(std::vector<ShapeArt>& out) {
  AddMessageBoxPieces(out);
  out.push_back({"RangeBox", RangeBox(), 0, 0});
  out.push_back({"ChatBox", ChatBox(), 0, 0});
  out.push_back({"TradeSkillBox", TradeSkillBox(), 0, 0});
  out.push_back({"SkillBox", SkillBox(), 0, 0});
  out.push_back({"Trade Window", TradeWindow(), 0, 0});
  out.push_back({"ShopBox", ShopBox(), 0, 0});
  out.push_back({"BuyBanner", Banner("Buying from the merchant", kFoliage.At(3), kFoliage.At(1)), 0, 0});
  out.push_back({"SellBanner", Banner("Selling to the merchant", kRed.At(2), kRed.At(0)), 0, 0});
  out.push_back({"GuildBox", GuildBox(), 0, 0});
  out.push_back({"OptionBox", OptionBox(), 0, 0});
  out.push_back({"Book", Book(), 0, 0});
  out.push_back({"ConvoBox", ConvoBox(), 0, 0});
  out.push_back({"Auto Map Box", MapFrame(128, 23), 0, 0});
  out.push_back({"Large Automap", MapFrame(240, 24), 0, 0});
  out.push_back({"StatsBox", StatsBox(), 0, 0});
  out.push_back({"OtherPlayerBox", OtherPlayerBox(), 0, 0});
}

Canvas ContainerBackground() {
  Canvas c = NewWindow(129, 145, 25);
  ui::CaptionStrip(c, 5, 3, 123, 19, "");
  ui::Well(c, 6, 24, 122, 138);
  return c;
}

}  // namespace datagen
