// Walls, floors, doorways, rocks, trees and the dungeon, drawn over the ground materials.
#include "datagen/world/ground_art.h"
#include "datagen/world/tile_art.h"
#include "datagen/world/tiles.h"

namespace datagen {

namespace {

using namespace palette;

// Appends one finished tile to the list. Sight and movement are separate flag words, so a tile can
// stop a walker yet leave the view open, as the trees and the fountain do.
void Add(std::vector<WorldTile>& out, int number, const char* name, uint32_t sight, uint32_t move,
         const TileCanvas& art, uint8_t mapColour = 0) {
  WorldTile t;
  t.number = number;
  t.name = name;
  t.sightFlags = sight;
  t.moveFlags = move;
  t.art = art;
  t.mapColour = mapColour;
  out.push_back(t);
}

// Rows of bricks or blocks: mortar lines every rowHeight pixels, joints staggered by half a brick.
TileCanvas Masonry(Ramp ramp, int light, int dark, uint8_t mortar, int rowHeight, int brickWidth, uint32_t seed) {
  // Each row of bricks ends in a mortar line, and odd rows shift their joints by half a brick.
  // With rowHeight 4 and brickWidth 8 the mortar lies on y 3, 7, 11 and 15, with joints at x 0 and
  // 8 in even rows and x 4 and 12 in odd ones. Sizes that divide the 16-pixel tile evenly keep the
  // pattern going across neighbouring tiles.
  TileCanvas c(kBlack);
  PaintRampTexture(c, ramp, light, dark, seed);
  for (int y = 0; y < kTileSide; ++y) {
    const int row = y / rowHeight;
    const int offset = (row % 2) * (brickWidth / 2);
    for (int x = 0; x < kTileSide; ++x) {
      // Mortar is tested first, so a joint also cuts through the lit top edge of its row.
      if (y % rowHeight == rowHeight - 1 || (x + offset) % brickWidth == 0)
        c.Set(x, y, mortar);
      else if (y % rowHeight == 0)
        c.Set(x, y, ramp.At(light > 0 ? light - 1 : 0));  // lit top edge
    }
  }
  return c;
}

// Four boards run down the tile, each four pixels wide with its last column as the dark gap.
TileCanvas Planks(uint32_t seed) {
  TileCanvas c(kBlack);
  PaintRampTexture(c, kWood, 2, 4, seed);
  // Every board gets exactly one end mark, because the 16 rows pass through each remainder once.
  // With seed 170 the marks of boards 0 to 3 fall on rows 6, 1, 12 and 7.
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      if (x % 4 == 3) c.Set(x, y, kWood.At(6));
      // The hash takes the board number instead of x, so a hit darkens the whole width of the
      // board on that row, gap included.
      if (ArtHash(x / 4, y, seed) % 23 == 0) c.Set(x, y, kWood.At(5));  // grain
    }
    // Plank ends, staggered per board.
    for (int board = 0; board < 4; ++board)
      if ((y + board * 5 + seed) % 16 == 0) c.FillRect(board * 4, y, board * 4 + 2, y, kWood.At(6));
  }
  return c;
}

TileCanvas Cobbles(Ramp ramp, int first, uint32_t seed) {
  TileCanvas c(kBlack);
  // The gaps are filled first, one shade darker than the darkest part of a stone: with first 3 the
  // stones run from 3 to 7 and the gaps are 8.
  c.FillRect(0, 0, 15, 15, ramp.At(first + 5));
  // Round stones on a 4 x 4 lattice, jittered a little.
  for (int gy = 0; gy < 4; ++gy) {
    for (int gx = 0; gx < 4; ++gx) {
      const uint32_t h = ArtHash(gx, gy, seed);
      // Ellipse positions and sizes count half pixels, 32 to a tile, so a step of 8 is four
      // pixels. Odd rows move one pixel to the right, which keeps the stones from lining up in
      // columns.
      const int cx2 = gx * 8 + 4 + static_cast<int>(h % 3) - 1 + (gy % 2) * 2;
      const int cy2 = gy * 8 + 4 + static_cast<int>((h >> 3) % 3) - 1;
      c.ShadeEllipse(cx2 % 32, cy2, 7, 6, ramp, first, first + 4);
    }
  }
  return c;
}

TileCanvas Flagstones(uint32_t seed) {
  // Blocks of 8 by 8 give two staggered rows per tile. The specks use the next seed, so they do
  // not repeat the pattern of the base texture.
  TileCanvas c = Masonry(kStone, 3, 6, kStone.At(10), 8, 8, seed);
  Speckle(c, kStone.At(8), 16, seed + 1);
  return c;
}

TileCanvas RockFace(Ramp ramp, int first, uint32_t seed) {
  TileCanvas c(kBlack);
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      // Ridged noise: cracks where the noise crosses the middle.
      const double n = TiledNoise(x, y, 4, seed);
      // A second noise field shades the rock independently of the one that places the cracks.
      const double m = TiledNoise(x, y, 8, seed + 5);
      // The finer noise picks the base shade, then the narrow bands replace it. With first 4 and m
      // 0.6 the shade is 6, a crack is 11 and the bright rim beside it is 3. The rim uses first -
      // 1, so first must be at least 1.
      int k = first + static_cast<int>(m * 4);
      if (n > 0.47 && n < 0.53)
        k = first + 7;
      else if (n > 0.53 && n < 0.58)
        k = first - 1;
      c.Set(x, y, ramp.At(k));
    }
  }
  return c;
}

// The crown is built on a canvas of its own, so that the snow and the outline touch only the crown
// and not the ground, and is laid over the trunk at the end.
TileCanvas Tree(const TileCanvas& ground, Ramp leaves, int first, uint32_t seed, bool snowy) {
  TileCanvas c = ground;
  // Shadow to the lower right, trunk, then the round crown lit from the upper left.
  c.Ellipse(19, 21, 20, 16, leaves.At(first + 6));
  // The trunk must be drawn before the crown, which covers its top and leaves just the foot
  // visible.
  c.FillRect(7, 11, 8, 14, kWood.At(5));
  TileCanvas crown;
  crown.ShadeEllipse(16, 14, 26, 24, leaves, first, first + 5);
  // Ten leaf specks alternate between the lightest crown shade and a dark one. They fall within x
  // 2..13 and y 2..11, and those that miss the crown are dropped.
  for (int i = 0; i < 10; ++i) {
    const uint32_t h = ArtHash(i, 0, seed);
    crown.SetIfOpaque(2 + h % 12, 2 + (h >> 4) % 10, leaves.At(first + (i % 2 ? 0 : 4)));
  }
  // About two in three crown pixels of the top eight rows turn to snow, shading from 0 to 2 as y /
  // 3 grows. This comes before the outline, so snow cannot hide the dark edge.
  if (snowy) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < kTileSide; ++x)
        if (crown.At(x, y) != kTransparent && ArtHash(x, y, seed + 3) % 3 != 0) crown.Set(x, y, kSnow.At(y / 3));
  }
  crown.Outline(leaves.At(first + 7));
  c.Overlay(crown);
  return c;
}

TileCanvas Boulder(const TileCanvas& ground, int size, uint32_t seed) {
  TileCanvas c = ground;
  // The shadow has the size of the stone but sits one pixel right and two down, so only a sliver
  // shows once the stone covers it.
  c.Ellipse(18, 20, size * 2, size * 2 - 4, kStone.At(13));  // shadow
  // Specks and outline are applied while the stone is still alone on its canvas; on the finished
  // tile they would spread over the ground as well.
  TileCanvas stone;
  stone.ShadeEllipse(16, 16, size * 2, size * 2 - 4, kStone, 2, 9);
  Speckle(stone, kStone.At(10), 40, seed);
  stone.Outline(kStone.At(12));
  c.Overlay(stone);
  return c;
}

TileCanvas Bush(const TileCanvas& ground, uint32_t seed) {
  TileCanvas c = ground;
  TileCanvas bush;
  bush.ShadeEllipse(12, 17, 14, 12, kFoliage, 1, 6);
  // The second clump overlaps the first and is drawn over it; the outline later goes round both as
  // one shape.
  bush.ShadeEllipse(20, 15, 14, 12, kFoliage, 0, 6);
  // There are four tries for berries, and a try that lands outside the leaves adds nothing, so a
  // bush may show fewer.
  for (int i = 0; i < 4; ++i) {
    const uint32_t h = ArtHash(i, 1, seed);
    bush.SetIfOpaque(4 + h % 8, 4 + (h >> 4) % 8, kRed.At(1));  // berries
  }
  bush.Outline(kFoliage.At(7));
  c.Overlay(bush);
  return c;
}

// An opening in a wall: the wall at the sides, the floor showing through.
TileCanvas Doorway(const TileCanvas& wall, const TileCanvas& floor, int left, int right) {
  TileCanvas c = wall;
  for (int y = 0; y < kTileSide; ++y)
    for (int x = left; x <= right; ++x) c.Set(x, y, floor.At(x, y));
  // The jambs take the wall columns just outside the opening, dark on the left and light on the
  // right. That needs left to be at least 1 and right at most 14.
  for (int y = 0; y < kTileSide; ++y) {
    c.Set(left - 1, y, kStone.At(11));
    c.Set(right + 1, y, kStone.At(2));
  }
  return c;
}

TileCanvas Window(const TileCanvas& wall, uint8_t glass, uint8_t frame) {
  TileCanvas c = wall;
  // Painting order matters: frame, glass, glint, then the bars. The glint runs through six pixels,
  // and the bars cover the two in the middle, (7, 8) and (8, 7), leaving two in each of two
  // opposite panes.
  c.FillRect(4, 4, 11, 11, frame);
  c.FillRect(5, 5, 10, 10, glass);
  c.Line(5, 10, 10, 5, kSnow.At(1));  // glint
  c.FillRect(4, 7, 11, 8, frame);
  c.FillRect(7, 4, 8, 11, frame);
  return c;
}

TileCanvas Crops(const TileCanvas& soil, int variant) {
  TileCanvas c = soil;
  // Plants stand in columns 1, 5, 9 and 13, so the side leaf at x + 1 stays inside the tile.
  for (int x = 1; x < kTileSide; x += 4) {
    for (int y = 0; y < kTileSide; ++y) {
      // Every third pixel down a column is grain, and the variant shifts where it starts. For
      // variant 0 and x 1 the grain is at y 2, 5, 8, 11 and 14.
      const bool leaf = (y + x + variant) % 3 != 0;
      c.Set(x, y, leaf ? kGrass.At(4 + (y % 2)) : kGold.At(2 + variant));
      if (leaf && y % 4 == 0) c.Set(x + 1, y, kGrass.At(3));
    }
  }
  return c;
}

TileCanvas Fountain() {
  TileCanvas c = Cobbles(kStone, 3, 41);
  // The rings are painted from the outside in, each covering the middle of the last. The stone is
  // 30 half pixels wide and the water 26, which leaves a rim one pixel thick.
  c.Ellipse(16, 16, 30, 30, kStone.At(9));
  c.ShadeEllipse(16, 16, 26, 26, kWater, 1, 5);
  c.Ellipse(16, 16, 8, 8, kStone.At(3));
  c.Set(8, 7, kSnow.At(0));
  return c;
}

TileCanvas Waterfall() {
  TileCanvas c(kBlack);
  // Vertical streaks that repeat every 16 rows, so scrolling the rows down looks like falling water.
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      // Neighbouring columns take their noise from three different seeds in turn, which breaks the
      // pattern up sideways into streaks.
      const double n = TiledNoise(x, y, 2, 60 + x % 3);
      int k = 1 + static_cast<int>(n * 5);
      // Each column has two bright rows in 16, moved by seven per column: rows 0 and 1 at x 0,
      // rows 9 and 10 at x 1, rows 2 and 3 at x 2.
      if ((y + x * 7) % 16 < 2) k = 0;
      c.Set(x, y, kWater.At(k));
    }
  }
  c.FillRect(0, 0, 0, 15, kStone.At(9));
  c.FillRect(15, 0, 15, 15, kStone.At(11));
  return c;
}

TileCanvas Stairs() {
  TileCanvas c = Masonry(kStone, 3, 6, kStone.At(11), 4, 16, 77);
  // The step edges replace the lit rows of the masonry at y 0, 4, 8 and 12, darkening from shade 1
  // to 7 down the tile.
  for (int step = 0; step < 4; ++step) c.FillRect(1, step * 4, 14, step * 4, kStone.At(1 + step * 2));
  c.FillRect(0, 0, 0, 15, kStone.At(12));
  c.FillRect(15, 0, 15, 15, kStone.At(12));
  return c;
}

TileCanvas Lava(int variant) {
  TileCanvas c(kBlack);
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      // The crust replaces the hottest part of the noise, so the glow that stays visible reaches
      // at most 10 + 9 = 19.
      const double n = TiledTexture(x, y, 80 + variant);
      c.Set(x, y, kGlow.At(10 + static_cast<int>(n * 16)));
      if (n > 0.62) c.Set(x, y, kStone.At(13));  // cooled crust
    }
  }
  return c;
}

TileCanvas CaveEntrance() {
  TileCanvas c = RockFace(kStone, 6, 31);
  // The opening is centred below the middle of the tile, so it runs out through the bottom edge,
  // where a strip of earth forms the threshold.
  c.Ellipse(16, 22, 22, 22, kBlack);
  c.Ellipse(16, 24, 14, 14, kStone.At(14));
  c.FillRect(4, 15, 11, 15, kEarth.At(6));
  return c;
}

TileCanvas Pier(int variant) {
  TileCanvas c = Planks(50 + variant);
  // Boards run across: rotate the plank pattern by drawing gaps on rows.
  for (int x = 0; x < kTileSide; ++x) {
    c.Set(x, 0, kWood.At(6));
    c.Set(x, 15, kWood.At(6));
  }
  // Variant 1 is the one with posts; the harbour uses it for the far end of a full-length pier.
  if (variant == 1) {
    c.FillRect(0, 6, 1, 9, kWood.At(5));  // mooring post
    c.FillRect(14, 6, 15, 9, kWood.At(5));
  }
  return c;
}

TileCanvas FlowerBed() {
  TileCanvas c(kBlack);
  PaintRampTexture(c, kEarth, 5, 7, 88);
  const uint8_t colours[4] = {kRed.At(0), kYellow, kSnow.At(0), kGlow.At(6)};
  for (int y = 1; y < kTileSide; y += 3)
    for (int x = 1 + (y / 3) % 2; x < kTileSide; x += 3) {
      // The last flower row is y 13, so the stem below it still fits in the tile.
      c.Set(x, y, colours[(x + y) % 4]);
      c.Set(x, y + 1, kGrass.At(8));
    }
  return c;
}

void AddSurface(std::vector<WorldTile>& out) {
  const TileCanvas forest = PaintMaterial(tiles::kForest, 0);
  const TileCanvas grass = PaintMaterial(tiles::kGrass, 1);
  const TileCanvas snow = PaintMaterial(tiles::kSnow, 0);
  // The map builder picks a variant by adding a hash remainder to the base number, so the number
  // of variants added here must cover the range it uses: four for trees, two for bushes and
  // boulders.
  for (int v = 0; v < 4; ++v)
    Add(out, tiles::kTree + v, "tree", 0, TileRecord::kBlocksWalking, Tree(forest, kFoliage, v % 2, 120 + v, false),
        kFoliage.At(5));
  for (int v = 0; v < 2; ++v) {
    Add(out, tiles::kBush + v, "bush", 0, TileRecord::kBlocksWalking, Bush(grass, 130 + v), kFoliage.At(3));
    Add(out, tiles::kBoulder + v, "boulder", 0, TileRecord::kBlocksWalking, Boulder(grass, 6 + v, 140 + v),
        kStone.At(5));
  }
  for (int v = 0; v < 4; ++v) Add(out, tiles::kCobble + v, "cobblestones", 0, 0, Cobbles(kStone, 3, 150 + v));
  for (int v = 0; v < 2; ++v) {
    Add(out, tiles::kFlagstone + v, "flagstones", 0, 0, Flagstones(160 + v));
    Add(out, tiles::kPlanks + v, "wooden floor", 0, 0, Planks(170 + v));
  }
  // The wall is kept in a variable because the arrow slit and the gate are cut from the same
  // picture and so match it brick for brick.
  const TileCanvas townWall = Masonry(kStone, 2, 6, kStone.At(11), 4, 8, 180);
  Add(out, tiles::kTownWall, "town wall", TileRecord::kBlocksSight, TileRecord::kBlocksWalking, townWall);
  Add(out, tiles::kTownWall + 1, "town wall", TileRecord::kBlocksSight, TileRecord::kBlocksWalking,
      Masonry(kStone, 3, 7, kStone.At(11), 4, 8, 181));
  TileCanvas slit = townWall;
  slit.FillRect(7, 3, 8, 12, kBlack);
  Add(out, tiles::kArrowSlit, "arrow slit", TileRecord::kBlocksSightUnlessAdjacent, TileRecord::kBlocksWalking, slit);
  // The gate leaves movement open and blocks sight only from a distance. Its floor uses seed 150,
  // the same as the first cobblestone tile, so the street seems to run through.
  Add(out, tiles::kTownGate, "town gate", TileRecord::kBlocksSightUnlessAdjacent, 0,
      Doorway(townWall, Cobbles(kStone, 3, 150), 3, 12));
  const TileCanvas houseWall = Masonry(kRed, 1, 3, kStone.At(4), 4, 8, 190);
  Add(out, tiles::kHouseWall, "brick wall", TileRecord::kBlocksSight, TileRecord::kBlocksWalking, houseWall);
  Add(out, tiles::kHouseWall + 1, "timber wall", TileRecord::kBlocksSight, TileRecord::kBlocksWalking,
      Masonry(kWood, 2, 4, kWood.At(6), 16, 4, 191));
  Add(out, tiles::kHouseWindow, "window", TileRecord::kBlocksSightUnlessAdjacent, TileRecord::kBlocksWalking,
      Window(houseWall, kWater.At(2), kWood.At(4)));
  // The floor in the doorway is the same picture as the first wooden floor tile, seed 170.
  Add(out, tiles::kHouseDoor, "doorway", TileRecord::kBlocksSightUnlessAdjacent, 0,
      Doorway(houseWall, Planks(170), 4, 11));
  for (int v = 0; v < 4; ++v)
    Add(out, tiles::kRock + v, "rock", TileRecord::kBlocksSight, TileRecord::kBlocksWalking,
        RockFace(kStone, 4 + v % 2, 200 + v));
  Add(out, tiles::kCaveEntrance, "cave entrance", 0, 0, CaveEntrance(), kStone.At(14));
  for (int v = 0; v < 2; ++v) {
    Add(out, tiles::kPier + v, "pier", 0, 0, Pier(v));
    Add(out, tiles::kCrops + v, "crops", 0, 0, Crops(PaintMaterial(tiles::kPath, v), v), kGrass.At(5));
  }
  Add(out, tiles::kFountain, "fountain", 0, TileRecord::kBlocksWalking, Fountain(), kWater.At(3));
  Add(out, tiles::kWaterfall, "waterfall", 0, TileRecord::kBlocksWalking | TileRecord::kWater, Waterfall(),
      kWater.At(2));
  Add(out, tiles::kFlowerBed, "flower bed", 0, 0, FlowerBed(), kRed.At(1));
  for (int v = 0; v < 4; ++v)
    Add(out, tiles::kSnowTree + v, "snowy fir", 0, TileRecord::kBlocksWalking,
        Tree(snow, kFoliage, 3 + v % 2, 210 + v, true), kFoliage.At(6));
  // Unlike the boulders of the meadow, these rocks also block sight.
  for (int v = 0; v < 2; ++v)
    Add(out, tiles::kSnowRock + v, "snowy rock", TileRecord::kBlocksSight, TileRecord::kBlocksWalking,
        Boulder(snow, 7, 220 + v), kStone.At(6));
}

void AddDungeon(std::vector<WorldTile>& out) {
  for (int v = 0; v < 4; ++v) {
    TileCanvas floor(kBlack);
    PaintRampTexture(floor, kEarth, 7, 10, 230 + v);
    Speckle(floor, kStone.At(9), 18, 234 + v);
    Add(out, tiles::kCaveFloor + v, "cave floor", 0, 0, floor);
    Add(out, tiles::kCaveWall + v, "cave wall", TileRecord::kBlocksSight, TileRecord::kBlocksWalking,
        RockFace(kStone, 8 + v % 2, 240 + v));
  }
  for (int v = 0; v < 2; ++v) {
    Add(out, tiles::kDungeonFloor + v, "dungeon floor", 0, 0, Masonry(kStone, 7, 10, kStone.At(13), 8, 8, 250 + v));
    Add(out, tiles::kDungeonWall + v, "dungeon wall", TileRecord::kBlocksSight, TileRecord::kBlocksWalking,
        Masonry(kStone, 5, 9, kStone.At(14), 4, 8, 252 + v));
    Add(out, tiles::kLava + v, "lava", 0, TileRecord::kBlocksWalking, Lava(v), kGlow.At(16));
  }
  // Shades and seeds repeat those of the first dungeon wall (252) and the first dungeon floor
  // (250). Change them together, or the doorway will no longer match its surroundings.
  Add(out, tiles::kDungeonDoor, "dungeon doorway", TileRecord::kBlocksSightUnlessAdjacent, 0,
      Doorway(Masonry(kStone, 5, 9, kStone.At(14), 4, 8, 252), Masonry(kStone, 7, 10, kStone.At(13), 8, 8, 250), 4,
              11));
  Add(out, tiles::kStairsUp, "stairs up", 0, 0, Stairs(), kStone.At(2));
}

}  // namespace

// Adds to whatever the list already holds; each entry carries its own tile number.
void AddStructureTiles(std::vector<WorldTile>& out) {
  AddSurface(out);
  AddDungeon(out);
}

}  // namespace datagen
