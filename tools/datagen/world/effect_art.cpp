// The short effects the server shows over a cell, and the hidden patterns the tile effects
// (shimmering water, the fountain, glittering snow, glowing lava) copy from.
#include <cmath>

#include "datagen/world/ground_art.h"
#include "datagen/world/tile_art.h"

namespace datagen {

namespace {

using namespace palette;

// Appending may move the vector's storage, so a pointer or reference into out must not be used
// after a call.
void Add(std::vector<WorldTile>& out, int number, const char* name, const TileCanvas& art, uint8_t mapColour) {
  WorldTile t;
  t.number = number;
  t.name = name;
  t.art = art;
  t.mapColour = mapColour;
  out.push_back(t);
}

// A star of rays from the centre: the length of each ray varies by a fixed pattern.
TileCanvas Burst(Ramp ramp, int first, int rays, uint32_t seed) {
  TileCanvas c;
  for (int r = 0; r < rays; ++r) {
    // Rays are evenly spaced, then turned by up to 0.33 radians, about 19 degrees. With nine rays
    // the gap is 40 degrees, so they keep their order around the centre.
    const double angle = 6.2831853 * r / rays + (ArtHash(r, 0, seed) % 100) / 300.0;
    const int length = 4 + ArtHash(r, 1, seed) % 4;
    for (int k = 0; k <= length; ++k) {
      const int x = 8 + static_cast<int>(std::lround(std::cos(angle) * k));
      const int y = 8 + static_cast<int>(std::lround(std::sin(angle) * k));
      // The shade moves two ramp steps for every three pixels outwards: at k = 6 it is first + 4.
      c.Set(x, y, ramp.At(first + k * 2 / 3));
    }
  }
  // Drawn last to cover the crowded roots of the rays. Ellipse positions are in half pixels, so 16
  // here is the pixel 8 the rays start from.
  c.Ellipse(16, 16, 6, 6, ramp.At(first > 0 ? first - 1 : 0));
  return c;
}

TileCanvas SpellRing() {
  TileCanvas c;
  for (int i = 0; i < 24; ++i) {
    const double angle = 6.2831853 * i / 24;
    // The radius cycles through 5.5, 6.3 and 7.1 to make a loose ring. The largest offset rounds
    // to 7, so the dots stay within pixels 1 to 15.
    const double radius = 5.5 + (i % 3) * 0.8;
    const int x = 8 + static_cast<int>(std::lround(std::cos(angle) * radius));
    const int y = 8 + static_cast<int>(std::lround(std::sin(angle) * radius));
    c.Set(x, y, i % 2 ? kWater.At(0) : kSnow.At(0));
  }
  c.Set(8, 8, kSnow.At(0));
  c.Set(7, 8, kWater.At(1));
  c.Set(9, 8, kWater.At(1));
  c.Set(8, 7, kWater.At(1));
  c.Set(8, 9, kWater.At(1));
  return c;
}

TileCanvas Flames() {
  TileCanvas c;
  for (int x = 1; x < 15; ++x) {
    // Columns are 3 to 13 pixels tall and lose up to 3 towards the sides. They grow up from the
    // bottom row, with the ramp index rising from 2 at the foot.
    const int height = 6 + ArtHash(x, 0, 279) % 8 - std::abs(x - 8) / 2;
    for (int k = 0; k < height; ++k) c.Set(x, 15 - k, kGlow.At(2 + k * 20 / (height + 1)));
  }
  return c;
}

TileCanvas PoisonCloud() {
  TileCanvas c;
  const int bubbles[6][3] = {{5, 10, 3}, {10, 9, 4}, {8, 5, 3}, {12, 4, 2}, {3, 5, 2}, {7, 12, 2}};
  for (const auto& b : bubbles) {
    // The table is in whole pixels and is doubled for the half-pixel ellipse. The highlight goes
    // one pixel up and left of each bubble's centre.
    c.ShadeEllipse(b[0] * 2, b[1] * 2, b[2] * 2, b[2] * 2, kGrass, 0, 5);
    c.Set(b[0] - 1, b[1] - 1, kSnow.At(1));
  }
  return c;
}

TileCanvas Mask(const TileCanvas& base, int chance, uint32_t seed, bool (*eligible)(uint8_t)) {
  TileCanvas m(kBlack);
  // The chance is out of 256, so 70 marks about 27 percent of the eligible pixels. Glints tests
  // for non-zero, so the kBlack background has to be 0.
  for (int y = 0; y < kTileSide; ++y)
    for (int x = 0; x < kTileSide; ++x)
      if (eligible(base.At(x, y)) && static_cast<int>(ArtHash(x, y, seed) & 0xFF) < chance) m.Set(x, y, 1);
  return m;
}

bool IsWaterColour(uint8_t c) {
  // Colours of a ramp are consecutive palette numbers, so a range test is enough. It keeps the
  // fountain's glints on its water.
  return c >= kWater.start && c < kWater.start + kWater.length;
}
bool Always(uint8_t) {
  return true;
}

// Where the mask is set, the glint colour; elsewhere 0 (the sparkle leaves those pixels alone).
TileCanvas Glints(const TileCanvas& mask, uint8_t bright) {
  TileCanvas g(kBlack);
  for (int i = 0; i < kTilePixels; ++i)
    if (mask.Pixels()[i] != 0) g.Pixels()[i] = bright;
  return g;
}

}  // namespace

// Call this after the fountain, snow and lava tiles are in out, since the sparkles look them up
// there. A missing one is skipped without a message.
void AddEffectTiles(std::vector<WorldTile>& out) {
  Add(out, tiles::kEffectHit, "hit", Burst(kRed, 0, 9, 319), kRed.At(1));
  Add(out, tiles::kEffectSpell, "spell", SpellRing(), kWater.At(0));
  Add(out, tiles::kEffectParry, "parry", Burst(kMetal, 0, 6, 245), kMetal.At(0));
  Add(out, tiles::kEffectFire, "fire", Flames(), kGlow.At(8));
  Add(out, tiles::kEffectPoison, "poison", PoisonCloud(), kGrass.At(2));

  for (int v = 0; v < tiles::kVariants; ++v) {
    const TileCanvas water = PaintMaterial(tiles::kWater, v);
    Add(out, effect_sources::kWaterMask + v, "water shimmer mask", Mask(water, 70, 2100 + v, Always), kWater.At(4));
  }
  TileCanvas pattern(kBlack);
  PaintRampTexture(pattern, kWater, 2, 6, 2110);
  // Streaks lie only on rows 0, 5, 10 and 15, broken up where the noise is 0.5 or less.
  for (int y = 0; y < kTileSide; y += 5)
    for (int x = 0; x < kTileSide; ++x)
      if (TiledNoise(x, y, 4, 2111) > 0.5) pattern.Set(x, y, kWater.At(1));
  Add(out, effect_sources::kWaterPattern, "water shimmer", pattern, kWater.At(4));

  struct Sparkle {
    int base;
    int glint;
    int copy;
    int chance;
    uint8_t bright;
    bool (*eligible)(uint8_t);
  };
  const Sparkle sparkles[3] = {
      {tiles::kFountain, effect_sources::kFountainGlint, effect_sources::kFountainBase, 90, kSnow.At(0), IsWaterColour},
      {tiles::kMaterialBase[tiles::kSnow], effect_sources::kSnowGlint, effect_sources::kSnowBase, 10, kWhite, Always},
      {tiles::kLava, effect_sources::kLavaGlint, effect_sources::kLavaBase, 60, kGlow.At(3), Always},
  };
  for (const Sparkle& s : sparkles) {
    // The copy is the painted tile itself, found among the tiles added before.
    const WorldTile* base = nullptr;
    // There is no early exit, so if a number occurs twice the last tile added is used.
    for (const WorldTile& t : out)
      if (t.number == s.base) base = &t;
    if (base == nullptr) continue;
    // Copies are taken first because Add grows out and may leave base pointing at freed storage.
    const TileCanvas art = base->art;
    const uint8_t colour = base->mapColour;
    Add(out, s.glint, "glints", Glints(Mask(art, s.chance, 2120 + s.base, s.eligible), s.bright), colour);
    Add(out, s.copy, "glint base", art, colour);
  }
}

}  // namespace datagen
