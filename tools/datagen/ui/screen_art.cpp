#include <algorithm>
#include <cmath>

#include "datagen/ui/raster_font.h"
#include "datagen/ui/shape_art.h"
#include "datagen/ui/ui_art.h"

namespace datagen {

namespace {

using namespace palette;

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

// Ordered 4 x 4 dither threshold, so gradients over a few ramp entries blend smoothly.
int Bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kMatrix[y & 3][x & 3];
}

// Entry of a ramp for a position t in 0..1 (0 = lightest), dithered.
int16_t Dithered(const Ramp& ramp, double t, int x, int y) {
  const double position = std::clamp(t, 0.0, 1.0) * (ramp.length - 1);
  const int k = static_cast<int>(position);
  const double fraction = position - k;
  return ramp.At(fraction * 16.0 > Bayer(x, y) + 0.5 ? k + 1 : k);
}

// Dark stone blocks with mortar, lit from above: the wall behind the menus.
void StoneWall(Canvas& c, int top, int bottom, double lightTop, double lightBottom) {
  for (int y = top; y <= bottom; ++y) {
    const int row = y / 24;
    const double light = lightTop + (lightBottom - lightTop) * (y - top) / std::max(bottom - top, 1);
    for (int x = 0; x < c.Width(); ++x) {
      const int shifted = x + (row & 1) * 24;
      const bool mortar = y % 24 == 0 || shifted % 48 == 0;
      const int block = shifted / 48 + row * 31;
      double t = light + (Noise(block, row, 41) % 16) / 120.0 + (Noise(x, y, 42) < 50 ? 0.04 : 0.0);
      if (mortar) t += 0.15;
      if (y % 24 == 1 && !mortar) t -= 0.05;  // the lit top edge of each block
      c.Set(x, y, Dithered(kStone, t, x, y));
    }
  }
}

// Big lettering with a dark outline, shaded from light gold at the top to deep gold below.
void Lettering(Canvas& c, const RasterFont& font, std::string_view text, int centreX, int y) {
  Canvas mask(c.Width(), c.Height());
  const int left = centreX - font.TextWidth(text) / 2;
  font.Draw(mask, text, left, y, kWhite);
  font.Draw(mask, text, left + 1, y, kWhite);  // a heavier stroke
  const int capHeight = std::max(font.CapHeight(), 1);
  Canvas shadow(c.Width(), c.Height());
  for (int py = 0; py < c.Height(); ++py) {
    for (int px = 0; px < c.Width(); ++px) {
      if (mask.At(px, py) != Canvas::kClear) shadow.Set(px + 3, py + 3, kBlack);
    }
  }
  c.Paste(shadow, 0, 0);
  Canvas outline = mask;
  ui::AddOutline(outline, kBlack);
  ui::AddOutline(outline, kBlack);
  for (int py = 0; py < c.Height(); ++py) {
    for (int px = 0; px < c.Width(); ++px) {
      if (outline.At(px, py) == Canvas::kClear) continue;
      if (mask.At(px, py) == Canvas::kClear) {
        c.Set(px, py, kBlack);
        continue;
      }
      const double t = std::clamp((py - y) / static_cast<double>(capHeight), 0.0, 1.3) / 1.3;
      c.Set(px, py, Dithered(kGold, 0.05 + t * 0.85, px, py));
    }
  }
}

void Stars(Canvas& c, int bottom, uint32_t seed) {
  for (int y = 0; y < bottom; ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      const uint8_t n = Noise(x, y, seed);
      if (n == 255 && Noise(x, y, seed + 1) < 90) c.Set(x, y, Noise(x, y, seed + 2) < 128 ? kWhite : kGold.At(2));
    }
  }
}

// A ridge line of mountains: height at x from a few summed waves.
int Ridge(int x, double base, double a1, double f1, double a2, double f2, double phase) {
  return static_cast<int>(base - a1 * std::sin(x * f1 + phase) - a2 * std::sin(x * f2 + phase * 2.3) -
                          6 * std::sin(x * 0.11 + phase));
}

}  // namespace

Canvas ConsoleBackground() {
  Canvas c(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const double dx = (x - 320) / 320.0, dy = (y - 240) / 240.0;
      const double t = 0.72 + 0.28 * std::min(1.0, dx * dx * 0.6 + dy * dy * 0.8);
      c.Set(x, y, Dithered(kPanel, t, x, y));
    }
  }
  ui::WindowFrame(c, 0, 0, kScreenW - 1, kScreenH - 1);
  return c;
}

Canvas TitlePicture() {
  Canvas c(kScreenW, kScreenH);
  // Sky: the title palette's gradient sits at 160..223 (night at the top, a pale gold horizon).
  const Ramp sky{160, 64};
  const int horizon = 330;
  for (int y = 0; y < kScreenH; ++y) {
    for (int x = 0; x < kScreenW; ++x) {
      const double t = std::pow(std::min(y, horizon) / static_cast<double>(horizon), 1.4);
      c.Set(x, y, Dithered(sky, t, x, y));
    }
  }
  Stars(c, 180, 51);
  // A low sun behind the hills.
  c.Disc(452, horizon - 44, 26, kGlow.At(6));
  c.Disc(452, horizon - 44, 21, kGlow.At(2));
  // Three ranges of hills, farther ones lighter.
  const struct {
    double base, a1, f1, a2, f2, phase;
    Ramp ramp;
    double t;
  } kRanges[] = {{300, 34, 0.013, 14, 0.041, 0.7, kPanel, 0.55},
                 {350, 24, 0.019, 10, 0.057, 2.1, kPanel, 0.75},
                 {400, 18, 0.011, 8, 0.071, 4.0, kPanel, 0.93}};
  for (const auto& range : kRanges) {
    for (int x = 0; x < kScreenW; ++x) {
      const int top = Ridge(x, range.base, range.a1, range.f1, range.a2, range.f2, range.phase);
      for (int y = std::max(top, 0); y < kScreenH; ++y) {
        c.Set(x, y, Dithered(range.ramp, range.t + (y - top) / 900.0, x, y));
      }
    }
  }
  // A castle on the middle hill: walls, towers with battlements, lit windows.
  const int ground = Ridge(200, 350, 24, 0.019, 10, 0.057, 2.1);
  const int16_t wall = kPanel.At(14);
  c.FillRect(150, ground - 40, 250, ground + 4, wall);
  for (int tower : {146, 186, 240}) {
    const int height = tower == 186 ? 78 : 58;
    c.FillRect(tower, ground - height, tower + 14, ground + 4, wall);
    for (int k = 0; k < 4; k += 2)
      c.FillRect(tower + k * 4, ground - height - 4, tower + k * 4 + 3, ground - height, wall);
    c.FillRect(tower + 6, ground - height + 12, tower + 8, ground - height + 16, kGlow.At(8));
  }
  for (int k = 0; k < 100; k += 8) c.FillRect(150 + k, ground - 44, 153 + k, ground - 40, wall);
  for (int k = 0; k < 4; ++k) c.FillRect(162 + 22 * k, ground - 24, 164 + 22 * k, ground - 20, kGlow.At(10));
  Lettering(c, TitleFont(), "MORVANE", 320, 70);
  const RasterFont& small = WindowFont();
  small.DrawCentred(c, "A world of tiles, told by firelight", 321, 171, kBlack);
  small.DrawCentred(c, "A world of tiles, told by firelight", 320, 170, kGold.At(4));
  small.DrawCentred(c, "Click or press a key", 321, 451, kBlack);
  small.DrawCentred(c, "Click or press a key", 320, 450, kGold.At(8));
  return c;
}

Canvas CharacterBackground() {
  Canvas c(kScreenW, kScreenH);
  StoneWall(c, 0, kScreenH - 1, 0.70, 0.97);
  // A banner at the top with the game's name; the screens letter their own titles below it.
  for (int y = 14; y <= 104; ++y) {
    for (int x = 110; x <= 530; ++x) {
      const double t = 0.45 + 0.4 * std::abs(y - 59) / 45.0;
      c.Set(x, y, Dithered(kRed, t, x, y));
    }
  }
  c.Outline(110, 14, 530, 104, kBlack);
  c.Outline(113, 17, 527, 101, kGold.At(10));
  for (int x = 110; x < 530; x += 20) c.Polygon({x, 104, x + 20, 104, x + 10, 114}, kRed.At(4));
  Lettering(c, TitleFont(), "MORVANE", 320, 22);
  // Torches either side of the banner.
  for (int x : {70, 570}) {
    c.FillRect(x - 2, 70, x + 2, 110, kWood.At(4));
    c.Disc(x, 62, 8, kGlow.At(16));
    c.Disc(x, 60, 5, kGlow.At(8));
    c.Disc(x, 58, 2, kGlow.At(1));
  }
  ui::WindowFrame(c, 0, 0, kScreenW - 1, kScreenH - 1);
  return c;
}

}  // namespace datagen
