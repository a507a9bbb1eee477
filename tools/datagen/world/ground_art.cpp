/*
 * Paints the ground as 16 by 16 tiles and appends them, with names, movement flags and map
 * colours, to a list supplied by the caller. Plain materials are built from a noise texture with
 * small hashed details on top. Tiles between two materials are made by painting both and choosing
 * one per pixel from a corner mask blurred by noise. The painters keep no state: material, variant
 * and mask decide every seed, so changing a seed formula changes the artwork.
 */
#include "datagen/world/ground_art.h"

#include "datagen/world/tile_art.h"
#include "datagen/world/tiles.h"

namespace datagen {

namespace {

using namespace palette;

// Ground textures repeat every 16 pixels, so each seed gives one seamless variant.
uint32_t Seed(tiles::Material material, int variant) {
  // Each material has a block of 16 seeds, so variants below 16 do not run into the next
  // material's.
  return 1000u + material * 16u + variant;
}

void PaintGrass(TileCanvas& c, int variant) {
  PaintRampTexture(c, kGrass, 5, 9, Seed(tiles::kGrass, variant));
  // Blades: short dark strokes with a light tip.
  for (int i = 0; i < 22; ++i) {
    const uint32_t h = ArtHash(i, variant, 77);
    const int x = h % 16, y = (h >> 4) % 16;
    c.Set(x, y, kGrass.At(11));
    // Adding 15 modulo 16 is one row up with wrapping: a blade at row 0 has its tip in row 15,
    // which keeps the tile seamless.
    c.Set(x, (y + 15) % 16, kGrass.At(3));
  }
  if (variant == 3) {
    // A few flowers.
    const uint8_t colours[3] = {kYellow, kSnow.At(0), kRed.At(1)};
    for (int i = 0; i < 5; ++i) {
      const uint32_t h = ArtHash(i, 3, 91);
      c.Set(h % 16, (h >> 4) % 16, colours[i % 3]);
    }
  }
}

void PaintForestFloor(TileCanvas& c, int variant) {
  PaintRampTexture(c, kFoliage, 4, 7, Seed(tiles::kForest, variant));
  Speckle(c, kEarth.At(7), 30, 300 + variant);
  Speckle(c, kGold.At(6), 8, 320 + variant);  // fallen leaves
  Speckle(c, kFoliage.At(2), 14, 340 + variant);
}

void PaintWater(TileCanvas& c, int variant, Ramp ramp, int first, int last) {
  // Both kinds of water use the kWater seed. Adding first, 2 for deep and 3 for shallow, gives the
  // same variant a different texture in each.
  PaintRampTexture(c, ramp, first, last, Seed(tiles::kWater, variant) + first);
  // Wave crests: short light strokes.
  for (int i = 0; i < 6; ++i) {
    const uint32_t h = ArtHash(i, variant, 400 + first);
    const int x = h % 16, y = (h >> 4) % 16;
    // Crests are one shade before the texture's range, held at 0 when first is 0, and wrap round
    // the right edge.
    for (int k = 0; k < 3; ++k) c.Set((x + k) % 16, y, ramp.At(first - 1 < 0 ? 0 : first - 1));
  }
}

void PaintSand(TileCanvas& c, int variant) {
  PaintRampTexture(c, kSand, 1, 4, Seed(tiles::kSand, variant));
  Speckle(c, kSand.At(6), 12, 500 + variant);
  Speckle(c, kSand.At(0), 10, 520 + variant);
  if (variant == 2) {
    // A shell.
    c.Set(6, 9, kSnow.At(0));
    c.Set(7, 9, kSnow.At(2));
  }
}

void PaintPath(TileCanvas& c, int variant) {
  PaintRampTexture(c, kEarth, 2, 5, Seed(tiles::kPath, variant));
  for (int i = 0; i < 7; ++i) {
    const uint32_t h = ArtHash(i, variant, 600);
    // Limiting x and y to 0 to 14 leaves room for the pebble's shadow one pixel down and right
    // without wrapping.
    const int x = h % 15, y = (h >> 4) % 15;
    c.Set(x, y, kStone.At(6));
    c.Set(x + 1, y + 1, kStone.At(10));
  }
}

void PaintSnow(TileCanvas& c, int variant) {
  PaintRampTexture(c, kSnow, 0, 2, Seed(tiles::kSnow, variant));
  // Blue-grey drift shadows.
  for (int y = 0; y < kTileSide; ++y)
    for (int x = 0; x < kTileSide; ++x)
      if (TiledNoise(x, y, 8, 700 + variant) > 0.72) c.Set(x, y, kSnow.At(4));
  Speckle(c, kSnow.At(0), 14, 720 + variant);
}

double CornerWeight(int x, int y, int mask) {
  // Samples at pixel centres and mixes the four corners linearly; the mask bits run clockwise from
  // top left. Mask 3, both top corners, gives 1 - v: 0.97 in the top row, 0.53 in row 7 and 0.47
  // in row 8.
  const double u = (x + 0.5) / kTileSide, v = (y + 0.5) / kTileSide;
  const double tl = (mask & 1) ? 1 : 0, tr = (mask & 2) ? 1 : 0, br = (mask & 4) ? 1 : 0, bl = (mask & 8) ? 1 : 0;
  return (tl * (1 - u) + tr * u) * (1 - v) + (bl * (1 - u) + br * u) * v;
}

// Shoreline and edge colour drawn along the border of the upper material.
uint8_t EdgeColour(const tiles::Blend& blend) {
  // The first match wins, so sand over water must be tested before the general water case, and the
  // lower material counts before the upper.
  if (blend.lower == tiles::kWater && blend.upper == tiles::kSand) return kSand.At(6);  // wet sand
  if (blend.lower == tiles::kWater) return kSnow.At(3);                                 // foam on ice
  if (blend.lower == tiles::kDeepWater) return kWater.At(6);
  if (blend.upper == tiles::kForest) return kFoliage.At(7);
  if (blend.upper == tiles::kPath) return kEarth.At(7);
  if (blend.upper == tiles::kSnow) return kSnow.At(5);
  return kGrass.At(12);
}

}  // namespace

TileCanvas PaintMaterial(tiles::Material material, int variant) {
  TileCanvas c(kBlack);
  switch (material) {
    case tiles::kDeepWater:
      PaintWater(c, variant, kDeepWater, 2, 5);
      break;
    case tiles::kWater:
      PaintWater(c, variant, kWater, 3, 6);
      break;
    case tiles::kSand:
      PaintSand(c, variant);
      break;
    case tiles::kGrass:
      PaintGrass(c, variant);
      break;
    case tiles::kForest:
      PaintForestFloor(c, variant);
      break;
    case tiles::kPath:
      PaintPath(c, variant);
      break;
    case tiles::kSnow:
    // This value is a count, not a ground, and shares the snow case only so that the switch
    // handles it.
    case tiles::kMaterialCount:
      PaintSnow(c, variant);
      break;
  }
  return c;
}

TileCanvas PaintBlend(const tiles::Blend& blend, int mask) {
  // Fixed variants 0 and 1 keep the flowers of grass 3 and the shell of sand 2 out of the blends.
  const TileCanvas lower = PaintMaterial(blend.lower, 0);
  const TileCanvas upper = PaintMaterial(blend.upper, 1);
  const uint8_t edge = EdgeColour(blend);
  // The seed depends on the pair but not on the mask, so tiles of one blend with different masks
  // share the same noise and their borders can meet.
  const uint32_t seed = 900u + blend.lower * 8u + blend.upper;
  std::array<bool, kTilePixels> inUpper{};
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      // Smooth tiled noise keeps the border ragged yet continuous across neighbouring tiles.
      const double w = CornerWeight(x, y, mask) + (TiledNoise(x, y, 4, seed) - 0.5) * 0.45;
      // The noise shifts the weight by up to 0.225 if it runs from 0 to 1. For mask 3 that moves
      // the border by at most 3.6 rows.
      inUpper[y * kTileSide + x] = w > 0.5;
    }
  }
  TileCanvas c(kBlack);
  // A second pass is needed because the rim looks at the right and lower neighbours, which must
  // already be decided.
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      const bool up = inUpper[y * kTileSide + x];
      c.Set(x, y, up ? upper.At(x, y) : lower.At(x, y));
      if (!up) continue;
      // A rim where the upper material meets the lower one.
      const bool border = (x > 0 && !inUpper[y * kTileSide + x - 1]) || (x < 15 && !inUpper[y * kTileSide + x + 1]) ||
                          (y > 0 && !inUpper[(y - 1) * kTileSide + x]) || (y < 15 && !inUpper[(y + 1) * kTileSide + x]);
      // Neighbours beyond the tile are not consulted, so no rim is drawn merely because a pixel
      // lies on the tile's edge.
      if (border) c.Set(x, y, edge);
    }
  }
  return c;
}

uint8_t MaterialMapColour(tiles::Material material) {
  switch (material) {
    case tiles::kDeepWater:
      return kDeepWater.At(3);
    case tiles::kWater:
      return kWater.At(4);
    case tiles::kSand:
      return kSand.At(2);
    case tiles::kGrass:
      return kGrass.At(7);
    case tiles::kForest:
      return kFoliage.At(6);
    case tiles::kPath:
      return kEarth.At(3);
    default:
      return kSnow.At(1);
  }
}

void AddGroundTiles(std::vector<WorldTile>& out) {
  // Indexed by material number, so the names must stay in the order of the enum.
  static const char* const kNames[tiles::kMaterialCount] = {"deep water",   "water",     "sand", "grass",
                                                            "forest floor", "dirt path", "snow"};
  for (int m = 0; m < tiles::kMaterialCount; ++m) {
    const auto material = static_cast<tiles::Material>(m);
    uint32_t move = 0;
    if (material == tiles::kDeepWater || material == tiles::kWater)
      move = TileRecord::kBlocksWalking | TileRecord::kWater;
    for (int v = 0; v < tiles::kVariants; ++v) {
      WorldTile t;
      t.number = tiles::kMaterialBase[m] + v;
      t.name = kNames[m];
      t.moveFlags = move;
      t.art = PaintMaterial(material, v);
      t.mapColour = MaterialMapColour(material);
      out.push_back(t);
    }
  }
  for (const tiles::Blend& blend : tiles::kBlends) {
    // Masks 0 and 15 would be purely one material, which the plain tiles already cover. The mask
    // is part of the tile number.
    for (int mask = 1; mask <= 14; ++mask) {
      WorldTile t;
      t.number = blend.base + mask;
      t.name = std::string(kNames[blend.lower]) + " and " + kNames[blend.upper];
      // A blend is walkable when at least half of it is land.
      const int upperCorners = (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1) + ((mask >> 3) & 1);
      const bool lowerIsWater = blend.lower == tiles::kWater || blend.lower == tiles::kDeepWater;
      // Over deep water every mix blocks walking. Over shallow water mask 1, with one land corner,
      // blocks, while mask 3, with two, can be walked on.
      if (blend.lower == tiles::kDeepWater || (lowerIsWater && upperCorners < 2))
        t.moveFlags = TileRecord::kBlocksWalking | TileRecord::kWater;
      t.art = PaintBlend(blend, mask);
      // Two corners are enough for the upper material's map colour, the same limit as for walking
      // on shallow water.
      t.mapColour = MaterialMapColour(upperCorners >= 2 ? blend.upper : blend.lower);
      out.push_back(t);
    }
  }
}

}  // namespace datagen
