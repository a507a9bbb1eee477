/*
 * Paints panels, frames, wells, captions, buttons and icons onto a Canvas, taking colours from
 * palette ramps in which a higher gold or panel entry is darker. Rectangles are given by inclusive
 * corners, so the right column and bottom row are painted too. Larger pieces are built by
 * overpainting: Window lays WindowFrame over PanelFill, Slot marks the middle of a Well, and
 * Button runs PaintIcon twice over its bevelled face. The order of strokes therefore decides which
 * colour keeps a shared pixel.
 */
#include "datagen/ui/ui_art.h"

#include <algorithm>

#include "datagen/ui/raster_font.h"

namespace datagen {

namespace ui {
namespace {

using namespace palette;

}  // namespace

// The loops are clipped to the canvas, but the shade is measured from the unclipped top and the
// dither from canvas coordinates, so a panel partly off the canvas shades as if it were whole.
// span is at least 1 so that a one-row panel does not divide by zero.
void PanelFill(Canvas& c, int left, int top, int right, int bottom, uint32_t seed) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const int span = std::max(bottom - top, 1);
  for (int y = std::max(top, 0); y <= std::min(bottom, c.Height() - 1); ++y) {
    for (int x = std::max(left, 0); x <= std::min(right, c.Width() - 1); ++x) {
      // Halving x makes each grain two pixels wide and one high.
      const uint8_t n = Noise(static_cast<uint32_t>(x / 2), static_cast<uint32_t>(y), seed);
      // Entry 10 of the panel ramp darkening by one entry from top to bottom (ordered dither, so
      // large panels shade without bands), with grains one lighter and one darker.
      const int sixteenths = (y - top) * 16 / span;
      // For rows 0 to 160, row 80 gives 8 sixteenths against the thresholds 0, 8, 2, 10, so every
      // second pixel takes entry 11. The top row gives 0, which exceeds no threshold, and the
      // bottom row 16, which exceeds them all.
      int k = 10 + (sixteenths > kBayer[y & 3][x & 3] ? 1 : 0);
      if (n < 40) k -= 1;
      if (n > 215) k += 1;
      c.Set(x, y, kPanel.At(k));
    }
  }
}

void WindowFrame(Canvas& c, int left, int top, int right, int bottom) {
  c.Outline(left, top, right, bottom, kBlack);
  // Gilded bevel: light gold top-left, darker gold bottom-right, two pixels wide.
  c.HLine(left + 1, right - 1, top + 1, kGold.At(5));
  c.VLine(left + 1, top + 1, bottom - 1, kGold.At(5));
  c.HLine(left + 2, right - 2, top + 2, kGold.At(9));
  c.VLine(left + 2, top + 2, bottom - 2, kGold.At(9));
  // The dark strokes come after the light ones, so they win the bottom-left and top-right ends
  // that both cover.
  c.HLine(left + 1, right - 1, bottom - 1, kGold.At(14));
  c.VLine(right - 1, top + 1, bottom - 1, kGold.At(14));
  c.HLine(left + 2, right - 2, bottom - 2, kGold.At(12));
  c.VLine(right - 2, top + 2, bottom - 2, kGold.At(12));
  // The groove inside the gilding.
  c.Outline(left + 3, top + 3, right - 3, bottom - 3, kPanel.At(15));
  c.HLine(left + 4, right - 4, top + 4, kPanel.At(13));
  c.VLine(left + 4, top + 4, bottom - 4, kPanel.At(13));
  // Cut corners.
  for (int k = 0; k < 2; ++k) {
    c.Set(left + k, top + 1 - k, Canvas::kClear);
    c.Set(right - k, top + 1 - k, Canvas::kClear);
    c.Set(left + k, bottom - 1 + k, Canvas::kClear);
    c.Set(right - k, bottom - 1 + k, Canvas::kClear);
  }
  c.Set(left + 1, top + 1, kBlack);
  c.Set(right - 1, top + 1, kBlack);
  c.Set(left + 1, bottom - 1, kBlack);
  c.Set(right - 1, bottom - 1, kBlack);
}

void Window(Canvas& c, uint32_t seed) {
  const int r = c.Width() - 1, b = c.Height() - 1;
  PanelFill(c, 0, 0, r, b, seed);
  WindowFrame(c, 0, 0, r, b);
  // Below 40 pixels either way a window keeps just its fill and frame. Otherwise the rivets are
  // centred 7 pixels in, clear of the frame, whose innermost line is 4 pixels in.
  if (c.Width() < 40 || c.Height() < 40) return;
  const int inset = 7;
  for (int x : {inset, r - inset}) {
    for (int y : {inset, b - inset}) {
      c.Disc(x, y, 1, kGold.At(8));
      c.Set(x - 1, y - 1, kGold.At(3));
      c.Set(x + 1, y + 1, kGold.At(13));
    }
  }
}

void CaptionStrip(Canvas& c, int left, int top, int right, int bottom, std::string_view text) {
  for (int y = top; y <= bottom; ++y) {
    // A darker band that lightens toward its middle.
    const int mid = (top + bottom) / 2;
    // From top 6 to bottom 26 the middle is 16 and the half height 10: rows up to 3 away take
    // entry 12, 4 to 6 away 13, 7 to 9 away 14. Entry 15 falls on the two end rows, which the gold
    // lines then cover. The lower bound of 1 keeps strips of one or two rows from dividing by
    // zero.
    const int k = 12 + std::abs(y - mid) * 3 / std::max((bottom - top) / 2, 1);
    c.HLine(left, right, y, kPanel.At(k));
  }
  c.HLine(left, right, top, kGold.At(13));
  c.HLine(left, right, bottom, kGold.At(9));
  if (!text.empty()) {
    const RasterFont& font = WindowFont();
    const int y = top + (bottom - top + 1 - font.CapHeight()) / 2;
    const int x = (left + right) / 2;
    // The shadow, one pixel right and down, has to go first so that the gold letters lie on top of
    // it.
    font.DrawCentred(c, text, x + 1, y + 1, kBlack);
    font.DrawCentred(c, text, x, y, kGold.At(8));
  }
}

void Well(Canvas& c, int left, int top, int right, int bottom) {
  c.FillRect(left, top, right, bottom, kPanel.At(15));
  c.HLine(left, right, top, kBlack);
  c.VLine(left, top, bottom, kBlack);
  c.HLine(left + 1, right - 1, top + 1, kGrey.At(8));
  c.VLine(left + 1, top + 1, bottom - 1, kGrey.At(8));
  // The light edges start one pixel in, which leaves the top-right and bottom-left corners to the
  // black shadow.
  c.HLine(left + 1, right, bottom, kPanel.At(5));
  c.VLine(right, top + 1, bottom, kPanel.At(5));
}

void Slot(Canvas& c, int left, int top, int size) {
  // size counts both edges, hence the -1: a slot of 20 at left 45 covers columns 45 to 64.
  Well(c, left, top, left + size - 1, top + size - 1);
  c.Set(left + size / 2, top + size / 2, kPanel.At(13));
}

void Rule(Canvas& c, int left, int right, int y) {
  c.HLine(left, right, y, kGold.At(12));
  c.HLine(left + 1, right + 1, y + 1, kBlack);
}

namespace {

void PaintLock(Canvas& c, bool open, int dx, int dy, int s, int16_t ink) {
  const int bodyTop = dy + s / 2 - 1;
  // In a 16-pixel box the body covers columns 3 to 12 and rows 7 to 13, and a closed shackle
  // stands on columns 5 and 10 with its bar in row 2.
  c.FillRect(dx + 3, bodyTop, dx + s - 4, dy + s - 3, ink);
  c.Set(dx + s / 2 - 1, bodyTop + 2, kBlack);
  c.VLine(dx + s / 2 - 1, bodyTop + 2, bodyTop + 4, kBlack);
  // The shackle: closed sits on both posts, open swings up off the right post.
  const int lift = open ? 3 : 0;
  c.VLine(dx + 5, dy + 3 - lift / 2, bodyTop - 1, ink);
  c.VLine(dx + s - 6, dy + 3 - lift, bodyTop - 1 - lift, ink);
  c.HLine(dx + 5, dx + s - 6, dy + 2 - lift, ink);
  if (!open) c.HLine(dx + 5, dx + s - 6, dy + 2, ink);
}

}  // namespace

// Shapes are placed relative to the box, mostly from its edges and its middle m, so they stretch
// with s. The keyhole, the speech lines and the shield's centre line are black whatever the ink,
// so they vanish in a black pass and show up in a coloured one.
void PaintIcon(Canvas& c, Icon icon, int dx, int dy, int s, int16_t ink) {
  const int m = s / 2;
  switch (icon) {
    case Icon::kNone:
      break;
    case Icon::kCheck:
      for (int k = 0; k < 2; ++k) {
        c.Line(dx + 3, dy + m + k - 1, dx + m - 1, dy + s - 4 + k - 1, ink);
        c.Line(dx + m - 1, dy + s - 4 + k - 1, dx + s - 4, dy + 3 + k - 1, ink);
      }
      break;
    case Icon::kCross:
      for (int k = 0; k < 2; ++k) {
        c.Line(dx + 4 + k, dy + 4, dx + s - 5 + k, dy + s - 5, ink);
        c.Line(dx + s - 5 + k, dy + 4, dx + 4 + k, dy + s - 5, ink);
      }
      break;
    case Icon::kMinus:
      c.FillRect(dx + 4, dy + m - 1, dx + s - 5, dy + m, ink);
      break;
    case Icon::kPlus:
      c.FillRect(dx + 4, dy + m - 1, dx + s - 5, dy + m, ink);
      c.FillRect(dx + m - 1, dy + 4, dx + m, dy + s - 5, ink);
      break;
    case Icon::kAll:  // a bar with a double chevron: "as many as possible"
      c.FillRect(dx + s - 5, dy + 4, dx + s - 4, dy + s - 5, ink);
      for (int k = 0; k < 2; ++k) {
        const int x0 = dx + 3 + 4 * k;
        c.Line(x0, dy + 4, x0 + 3, dy + m - 1, ink);
        c.Line(x0, dy + s - 5, x0 + 3, dy + m, ink);
        c.Line(x0 + 1, dy + 4, x0 + 4, dy + m - 1, ink);
        c.Line(x0 + 1, dy + s - 5, x0 + 4, dy + m, ink);
      }
      break;
    case Icon::kArrowUp:
    case Icon::kArrowDown: {
      const bool up = icon == Icon::kArrowUp;
      const int rows = s / 2 - 2;
      for (int r = 0; r < rows; ++r) {
        const int y = up ? dy + 4 + r : dy + s - 5 - r;
        // With s = 16 there are 6 rows, and r * 3 / 4 runs 0, 0, 1, 2, 3, 3, giving widths of 2,
        // 2, 4, 6, 8 and 8 from the tip to the base.
        c.HLine(dx + m - 1 - r * 3 / 4, dx + m + r * 3 / 4, y, ink);
      }
      break;
    }
    case Icon::kLockOpen:
    case Icon::kLockClosed:
      PaintLock(c, icon == Icon::kLockOpen, dx, dy, s, ink);
      break;
    case Icon::kSpeech:  // a round speech bubble with a tail
      c.FillRect(dx + 3, dy + 3, dx + s - 4, dy + s - 7, ink);
      c.Line(dx + 5, dy + s - 7, dx + 4, dy + s - 4, ink);
      c.Line(dx + 6, dy + s - 7, dx + 4, dy + s - 4, ink);
      c.HLine(dx + 5, dx + s - 6, dy + 5, kBlack);
      c.HLine(dx + 5, dx + s - 8, dy + 7, kBlack);
      break;
    case Icon::kGuild:  // a shield
      c.FillRect(dx + 4, dy + 3, dx + s - 5, dy + m + 1, ink);
      for (int r = 0; r < s / 2 - 3; ++r) c.HLine(dx + 4 + r, dx + s - 5 - r, dy + m + 2 + r, ink);
      c.VLine(dx + m - 1, dy + 4, dy + s - 6, kBlack);
      break;
    case Icon::kCrown:
      c.FillRect(dx + 3, dy + s - 7, dx + s - 4, dy + s - 4, ink);
      for (int k = 0; k < 3; ++k) {
        // Multiplying before halving puts the last spike on the base's right edge: s = 16 gives
        // offsets 3, 7 and 12, where halving first would end at 11.
        const int x = dx + 3 + k * (s - 7) / 2;
        c.Line(x, dy + s - 7, x, dy + 4, ink);
        c.Line(x + 1, dy + s - 7, x, dy + 4, ink);
      }
      break;
    case Icon::kWhisper:  // a small bubble trailing dots
      c.FillRect(dx + 6, dy + 3, dx + s - 3, dy + m, ink);
      c.Set(dx + 4, dy + m + 2, ink);
      c.Set(dx + 3, dy + m + 4, ink);
      c.FillRect(dx + 5, dy + m + 1, dx + 5, dy + m + 1, ink);
      break;
  }
}

Canvas Button(int size, Icon icon, bool pressed, int16_t face) {
  Canvas c(size, size);
  const Ramp* ramp = RampOf(face);
  // A face colour that belongs to no ramp gets a one-entry ramp of its own, so k becomes 0. It is
  // a named local because r may refer to it until the button is finished.
  const Ramp fallback{static_cast<uint8_t>(face), 1};
  const Ramp& r = ramp != nullptr ? *ramp : fallback;
  const int k = face - r.start;
  const int last = size - 1;
  c.FillRect(1, 1, last - 1, last - 1, r.At(pressed ? k + 1 : k));
  c.Outline(0, 0, last, last, kBlack);
  // Pressing swaps the bevel. With the face at entry 8, a raised button has a light edge of 4 and
  // a dark one of 13; a pressed one has face 9, 13 at the top left and 6 at the bottom right.
  const int16_t light = r.At(pressed ? k + 5 : k - 4);
  const int16_t dark = r.At(pressed ? k - 2 : k + 5);
  c.HLine(1, last - 1, 1, light);
  c.VLine(1, 1, last - 1, light);
  c.HLine(1, last - 1, last - 1, dark);
  c.VLine(last - 1, 1, last - 1, dark);
  // Rounded look: the outline's corners are cut.
  for (int x : {0, last}) {
    for (int y : {0, last}) c.Set(x, y, Canvas::kClear);
  }
  const int p = pressed ? 1 : 0;
  // The same icon in black, one pixel right and down, serves as a drop shadow and must be painted
  // first. When pressed, both passes move by p.
  PaintIcon(c, icon, p + 1, p + 1, size, kBlack);
  PaintIcon(c, icon, p, p, size, pressed ? kGold.At(2) : kGold.At(5));
  return c;
}

void AddOutline(Canvas& c, int16_t colour) {
  // Neighbours are read from an untouched copy. Read from c itself, a freshly coloured pixel would
  // count as opaque and the outline would run on to the right and downwards.
  Canvas copy = c;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      if (copy.At(x, y) != Canvas::kClear) continue;
      const bool edge = copy.At(x - 1, y) != Canvas::kClear || copy.At(x + 1, y) != Canvas::kClear ||
                        copy.At(x, y - 1) != Canvas::kClear || copy.At(x, y + 1) != Canvas::kClear;
      if (edge) c.Set(x, y, colour);
    }
  }
}

}  // namespace ui

}  // namespace datagen
