#include "datagen/paint/palette_design.h"

#include <cstdlib>

namespace datagen {

namespace palette {
namespace {

struct Rgb {
  int r, g, b;
};

void Set(Palette& p, int index, Rgb c) {
  p[index * 3 + 0] = static_cast<uint8_t>(c.r);
  p[index * 3 + 1] = static_cast<uint8_t>(c.g);
  p[index * 3 + 2] = static_cast<uint8_t>(c.b);
}

int Scale(int component, int numerator, int denominator) {
  return (component * numerator + denominator / 2) / denominator;
}

// A ramp of one hue: entry k is the base colour scaled from 100 % down to floorPercent, so that
// darkening an entry lands on a later entry of the same ramp.
void PaintRamp(Palette& p, Ramp ramp, Rgb base, int floorPercent) {
  for (int k = 0; k < ramp.length; ++k) {
    const int percent = ramp.length == 1 ? 100 : 100 - (100 - floorPercent) * k / (ramp.length - 1);
    Set(p, ramp.start + k, {Scale(base.r, percent, 100), Scale(base.g, percent, 100), Scale(base.b, percent, 100)});
  }
}

// Straight blend between two colours over count entries starting at first.
void PaintBlend(Palette& p, int first, int count, Rgb from, Rgb to) {
  for (int k = 0; k < count; ++k) {
    const int d = count > 1 ? count - 1 : 1;
    Set(p, first + k,
        {from.r + (to.r - from.r) * k / d, from.g + (to.g - from.g) * k / d, from.b + (to.b - from.b) * k / d});
  }
}

struct Named {
  uint8_t index;
  Rgb colour;
};

// The single colours: basics, then the text and frame colours the windows name.
constexpr Named kNamed[] = {
    {0, {0, 0, 0}},      {1, {5, 5, 6}},      {2, {36, 26, 10}},   {3, {10, 10, 11}},   {4, {16, 16, 17}},
    {5, {22, 22, 23}},   {6, {29, 29, 30}},   {7, {37, 37, 38}},   {8, {4, 4, 6}},      {9, {40, 52, 63}},
    {10, {14, 24, 52}},  {11, {18, 46, 18}},  {12, {50, 10, 8}},   {13, {63, 40, 10}},  {14, {63, 60, 22}},
    {15, {63, 63, 63}},  {64, {63, 44, 30}},  {65, {63, 50, 20}},  {66, {44, 63, 44}},  {67, {63, 46, 16}},
    {68, {20, 50, 50}},  {69, {40, 63, 58}},  {70, {63, 63, 40}},  {71, {50, 42, 63}},  {87, {50, 63, 63}},
    {88, {63, 58, 30}},  {94, {40, 63, 40}},  {100, {44, 54, 63}}, {101, {36, 36, 63}}, {102, {63, 30, 63}},
    {103, {63, 40, 10}}, {104, {40, 63, 40}}, {115, {52, 63, 52}}, {116, {63, 50, 20}}, {117, {32, 63, 32}},
    {118, {63, 32, 32}}, {119, {44, 54, 63}}, {120, {63, 16, 16}}, {196, {63, 30, 30}}, {197, {30, 63, 63}},
    {198, {63, 63, 30}}, {199, {63, 30, 63}}, {200, {20, 12, 6}},  {224, {20, 58, 16}}, {225, {8, 20, 6}},
    {226, {20, 40, 63}}, {227, {58, 56, 48}}, {228, {40, 38, 32}}, {229, {28, 26, 22}}, {230, {48, 48, 44}},
    {240, {44, 63, 63}}, {241, {56, 60, 63}}, {242, {44, 52, 63}}, {243, {36, 48, 63}}, {244, {30, 56, 60}},
    {245, {30, 60, 44}}, {246, {36, 63, 30}}, {247, {52, 63, 24}}, {248, {63, 63, 24}}, {249, {63, 54, 20}},
    {250, {63, 44, 16}}, {251, {63, 34, 14}}, {252, {63, 24, 14}}, {253, {63, 14, 12}}, {254, {63, 0, 63}},
    {255, {63, 63, 63}},
};

void PaintGold(Palette& p) {
  // White through cream to the text gold at 24, then darker gold: the bevels of buttons in
  // colour 24 use 20 as their light edge and 28 as their shadow.
  PaintBlend(p, 16, 3, {63, 63, 63}, {61, 61, 59});
  PaintBlend(p, 19, 6, {62, 60, 52}, {63, 54, 28});
  PaintBlend(p, 25, 7, {58, 49, 25}, {28, 24, 12});
}

void PaintGlow(Palette& p) {
  // White-hot at 128 (lightning uses 128..135), yellow by 136, orange, then deep red at 159.
  PaintBlend(p, 128, 8, {63, 63, 58}, {63, 62, 40});
  PaintBlend(p, 136, 8, {63, 58, 26}, {63, 44, 10});
  PaintBlend(p, 144, 8, {63, 40, 8}, {54, 20, 4});
  PaintBlend(p, 152, 8, {50, 16, 4}, {26, 6, 2});
}

}  // namespace

Palette GamePalette() {
  Palette p{};
  PaintGold(p);
  PaintRamp(p, kPanel, {50, 40, 28}, 12);
  PaintRamp(p, kSnow, {60, 62, 63}, 36);
  PaintRamp(p, kMetal, {52, 56, 60}, 40);
  PaintRamp(p, kSkin, {63, 48, 36}, 30);
  PaintRamp(p, kWood, {46, 30, 16}, 30);
  PaintBlend(p, kParchment.start, kParchment.length, {62, 58, 46}, {40, 35, 24});
  PaintRamp(p, kRed, {56, 12, 10}, 20);
  PaintRamp(p, kWater, {20, 40, 58}, 25);
  PaintRamp(p, kDeepWater, {8, 20, 44}, 30);
  PaintGlow(p);
  PaintRamp(p, kGrass, {30, 56, 18}, 10);
  PaintRamp(p, kEarth, {46, 34, 20}, 15);
  PaintRamp(p, kSand, {60, 54, 36}, 45);
  PaintRamp(p, kFoliage, {18, 42, 16}, 20);
  PaintRamp(p, kStone, {48, 48, 46}, 12);
  PaintRamp(p, kGrey, {56, 56, 56}, 14);
  for (const Named& n : kNamed) Set(p, n.index, n.colour);
  return p;
}

Palette TitlePalette() {
  Palette p = GamePalette();
  // The title picture paints its dusk sky with the land ramps' indexes: 160..223 become one
  // smooth gradient from night blue through violet and rose to a pale gold horizon. Nothing but
  // the title picture is shown on this palette, so the named colours in that range give way too.
  PaintBlend(p, 160, 16, {2, 3, 12}, {14, 8, 28});
  PaintBlend(p, 176, 16, {16, 9, 29}, {42, 18, 30});
  PaintBlend(p, 192, 16, {44, 19, 29}, {62, 40, 22});
  PaintBlend(p, 208, 16, {62, 42, 23}, {63, 60, 44});
  return p;
}

uint8_t NearestIndex(const Palette& palette, int r, int g, int b) {
  int best = 1000;
  uint8_t found = 0;
  for (int i = 0; i < 254; ++i) {
    const int d =
        3 * std::abs(palette[i * 3] - r) + 4 * std::abs(palette[i * 3 + 1] - g) + 2 * std::abs(palette[i * 3 + 2] - b);
    if (d < best) {
      best = d;
      found = static_cast<uint8_t>(i);
    }
  }
  return found;
}

}  // namespace palette

}  // namespace datagen
