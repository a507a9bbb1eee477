// The surface world: an island of meadows and forests with a snowfield to the north, a walled
// town at its heart, roads to the harbour, the farms, the snow camp and the cave that leads down.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "datagen/world/map_design.h"
#include "datagen/world/pixel_art.h"
#include "datagen/world/terrain.h"
#include "datagen/world/tiles.h"
#include "datagen/world/type_catalogue.h"
#include "shell/byte_order.h"

namespace datagen {

namespace {

using tiles::Material;

constexpr int kSize = kSurfaceSize;
constexpr int kCentre = kSize / 2;
// The town, inclusive, in region coordinates.
constexpr int kTownLeft = 220, kTownTop = 228, kTownRight = 292, kTownBottom = 284;
// The entrance is given in world coordinates; taking off the origin turns it into the region
// coordinates that the drawing code here works in.
constexpr int kCaveX = kCaveEntranceX - kSurfaceOrigin, kCaveY = kCaveEntranceY - kSurfaceOrigin;

struct Point {
  int x, y;
};

double Distance(double x0, double y0, double x1, double y1) {
  return std::hypot(x1 - x0, y1 - y0);
}

double Height(int x, int y) {
  // The four weights add up to 1, so the sum keeps the range of a single noise layer, with the
  // broadest layer counting most.
  const double fbm = 0.5 * WorldNoise(x, y, 128, 11) + 0.25 * WorldNoise(x, y, 64, 12) +
                     0.15 * WorldNoise(x, y, 32, 13) + 0.1 * WorldNoise(x, y, 16, 14);
  const double d = Distance(x, y, kCentre, kCentre) / kCentre;
  // The square of the distance pulls the land down towards the edges. With fbm 0.5 the height is
  // 0.88 at the centre before the town's bonus, and -0.12 at the middle of an edge, which is deep
  // water.
  double h = fbm + 0.38 - d * d;
  // The town and the cave always stand on dry land.
  h += 0.6 * std::max(0.0, 1.0 - Distance(x, y, kCentre, kCentre) / 70.0);
  // Both bonuses are cones that fade to nothing at their radius; 15 tiles from the cave this one
  // adds 0.25.
  h += 0.5 * std::max(0.0, 1.0 - Distance(x, y, kCaveX, kCaveY) / 30.0);
  return h;
}

// A positive margin widens the rectangle on all four sides: margin 3 covers x 217..295 and y
// 225..287. Callers use different margins to keep forest, decoration and wildlife at their own
// distance from the walls.
bool InTown(int x, int y, int margin) {
  return x >= kTownLeft - margin && x <= kTownRight + margin && y >= kTownTop - margin && y <= kTownBottom + margin;
}

// The line depends on x alone and wavers between about y 120 and 160. Smaller y lies further
// north.
int SnowLine(int x) {
  return 120 + static_cast<int>(40 * WorldNoise(x, 0, 48, 21));
}

Material GroundAt(int x, int y) {
  // Water returns early, so the later rules change land only: the sea stays open even north of the
  // snow line.
  const double h = Height(x, y);
  if (h < 0.02) return tiles::kDeepWater;
  if (h < 0.14) return tiles::kWater;
  Material m = h < 0.2 ? tiles::kSand : tiles::kGrass;
  if (m == tiles::kGrass && !InTown(x, y, 12) && WorldNoise(x, y, 40, 31) > 0.56) m = tiles::kForest;
  // Snow is tested last and replaces sand, grass and forest alike.
  if (y < SnowLine(x)) m = tiles::kSnow;
  return m;
}

// A road of path two tiles wide from a to b, wandering a little; stops at open water.
void CarveRoad(CornerGrid& ground, Point a, Point b, std::vector<Point>& road) {
  // One point is laid per tile of straight distance. When a and b coincide there are zero steps,
  // and the test on t avoids dividing by zero.
  const int steps = static_cast<int>(Distance(a.x, a.y, b.x, b.y));
  for (int i = 0; i <= steps; ++i) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    // The sine is zero at both ends, so the road still leaves a and reaches b exactly; in between
    // it strays by at most about five tiles. The seed includes a.x, so roads that start at
    // different columns wander differently.
    const double wobble = (WorldNoise(i, 0, 24, 41 + a.x) - 0.5) * 10.0 * std::sin(t * 3.14159);
    // This is the direction at right angles to the road. The lower limit of 1 keeps the division
    // safe when both ends are the same.
    const double dx = b.y - a.y, dy = a.x - b.x, len = std::max(1.0, std::hypot(dx, dy));
    const int x = static_cast<int>(std::lround(a.x + (b.x - a.x) * t + wobble * dx / len));
    const int y = static_cast<int>(std::lround(a.y + (b.y - a.y) * t + wobble * dy / len));
    // The water test comes before anything is written, so the last recorded point is still on
    // land. The harbour relies on that to find the shore.
    const Material here = ground.At(x, y);
    if (here == tiles::kWater || here == tiles::kDeepWater) return;
    // Setting a square of four corners makes the tile between them path on every corner.
    for (int oy = 0; oy <= 1; ++oy)
      for (int ox = 0; ox <= 1; ++ox) ground.Set(x + ox, y + oy, tiles::kPath);
    road.push_back({x, y});
  }
}

bool Walkable(int tile) {
  // The tile table is built on the first call and kept, since the wildlife loop asks up to 260
  // times.
  static const std::vector<uint8_t> table = BuildTileTable();
  // The range check must come before the pointer arithmetic, which would otherwise leave the
  // table. Tile 0 counts as not walkable.
  if (tile <= 0 || tile >= kTileCount) return false;
  const uint8_t* record = table.data() + static_cast<size_t>(tile) * sizeof(TileRecord);
  return (ReadLittleWord(record + offsetof(TileRecord, movement)) & TileRecord::kBlocksWalking) == 0;
}

class SurfaceBuilder {
public:
  SurfaceBuilder() : map_(0, kSurfaceOrigin, kSurfaceOrigin, kSize, kSize, tiles::kMaterialBase[tiles::kDeepWater]) {}

  // The ground must come first: it writes every tile of the map and fills the road lists that the
  // harbour, the farms and the snow camp read. Wildlife comes last because it looks at the
  // finished tiles to decide where a creature can stand.
  MapDesign Build() {
    LayGround();
    BuildTown();
    BuildHarbour();
    BuildCave();
    BuildFarms();
    BuildSnowCamp();
    PlaceWildlife();
    map_.SetStart(kCentre, kCentre + 4);
    return map_;
  }

private:
  void LayGround() {
    // The grid holds materials at tile corners, one more each way than there are tiles, which is
    // why the next loops run up to and including kSize.
    CornerGrid ground(kSize, kSize, tiles::kDeepWater);
    for (int y = 0; y <= kSize; ++y)
      for (int x = 0; x <= kSize; ++x) ground.Set(x, y, InTown(x, y, 2) ? tiles::kGrass : GroundAt(x, y));
    // Each road starts one step outside a town gate. This one heads for a point 30 tiles south of
    // the snow line.
    CarveRoad(ground, {kCentre, kTownTop - 1}, {kCentre + 12, SnowLine(kCentre) + 30}, northRoad_);
    CarveRoad(ground, {kCentre, kTownBottom + 1}, {kCaveX, kCaveY + 1}, southRoad_);
    // The target is a column short of kSize because the road also sets x + 1, and kSize is the
    // last corner.
    CarveRoad(ground, {kTownRight + 1, kCentre}, {kSize - 1, kCentre + 10}, eastRoad_);
    CarveRoad(ground, {kTownLeft - 1, kCentre}, {kTownLeft - 90, kCentre + 6}, westRoad_);
    // This has to follow the last change to the corners and precede the first TileAt, so that
    // every tile is chosen from settled corners.
    ground.Reconcile();
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        map_.SetTile(x, y, ground.TileAt(x, y));
        // Decoration replaces the tile just written, so the two calls cannot be swapped.
        Decorate(ground, x, y);
      }
    }
  }

  // Trees in the forests, bushes and boulders in the meadows, firs and rocks in the snow, and
  // rocky outcrops where the ridge noise runs high.
  void Decorate(const CornerGrid& ground, int x, int y) {
    // The gates and the cave mouth are kept clear of trees and rocks that would block the way.
    if (InTown(x, y, 3) || Distance(x, y, kCaveX, kCaveY) < 8) return;
    // One hash decides both whether something stands here and which variant it is.
    const uint32_t h = ArtHash(x, y, 5151);
    const bool ridge = WorldNoise(x, y, 20, 61) > 0.78;
    // Only plain tiles of forest, grass or snow are decorated. Path matches none of the three
    // tests, so roads stay open.
    if (ground.IsPlain(x, y, tiles::kForest)) {
      if (h % 100 < 38) map_.SetTile(x, y, tiles::kTree + h % 4);
    } else if (ground.IsPlain(x, y, tiles::kGrass)) {
      // The ridge is tested before the scatter. Elsewhere the remainders 0..11 of 1000 give a bush
      // and 12..19 a boulder, so 1.2 and 0.8 percent of the meadow.
      if (ridge)
        map_.SetTile(x, y, tiles::kRock + h % 4);
      else if (h % 1000 < 12)
        map_.SetTile(x, y, tiles::kBush + h % 2);
      else if (h % 1000 < 20)
        map_.SetTile(x, y, tiles::kBoulder + h % 2);
    } else if (ground.IsPlain(x, y, tiles::kSnow)) {
      // Off the ridges, firs take the remainders 0..6 of every hundred. A snow rock therefore
      // needs a remainder of 7..11 in a thousand, about one tile in 200.
      if (ridge)
        map_.SetTile(x, y, tiles::kRock + h % 4);
      else if (h % 100 < 7)
        map_.SetTile(x, y, tiles::kSnowTree + h % 4);
      else if (h % 1000 < 12)
        map_.SetTile(x, y, tiles::kSnowRock + h % 2);
    }
  }

  // Both corners are included, and existing tiles are overwritten. The variants are numbered
  // upwards from tile; variants must be at least 1, and 1 gives the same tile everywhere.
  void Fill(int x0, int y0, int x1, int y1, int tile, int variants) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) map_.SetTile(x, y, tile + static_cast<int>(ArtHash(x, y, 77) % variants));
  }

  // The corners include the walls. The house must be wide enough for windows three tiles either
  // side of the door to fall within the wall: from 240 to 252 the door is at 246 and the windows
  // at 243 and 249.
  struct Building {
    int x0, y0, x1, y1;
    bool doorSouth;
    int wall;
  };

  void BuildWalls() {
    for (int x = kTownLeft; x <= kTownRight; ++x) {
      // Slits repeat every six tiles from the fourth one on, at x 223, 229, 235 and so on. The
      // corners always come out as solid wall.
      for (int y : {kTownTop, kTownBottom})
        map_.SetTile(x, y, (x - kTownLeft) % 6 == 3 ? tiles::kArrowSlit : tiles::kTownWall + x % 2);
    }
    for (int y = kTownTop; y <= kTownBottom; ++y) {
      for (int x : {kTownLeft, kTownRight})
        map_.SetTile(x, y, (y - kTownTop) % 6 == 3 ? tiles::kArrowSlit : tiles::kTownWall + y % 2);
    }
    // The gates are three tiles wide and are cut after the walls, which would otherwise close them
    // again.
    for (int d = -1; d <= 1; ++d) {
      map_.SetTile(kCentre + d, kTownTop, tiles::kTownGate);
      map_.SetTile(kCentre + d, kTownBottom, tiles::kTownGate);
      map_.SetTile(kTownLeft, kCentre + d, tiles::kTownGate);
      map_.SetTile(kTownRight, kCentre + d, tiles::kTownGate);
    }
    // Torches inside every gate and guards beside them.
    const Point gates[4] = {
        {kCentre, kTownTop + 1}, {kCentre, kTownBottom - 1}, {kTownLeft + 1, kCentre}, {kTownRight - 1, kCentre}};
    for (const Point& g : gates) {
      // Gates in the north and south walls have their torch and guard to the left and right; the
      // side gates have them above and below. The two stand on opposite sides, so the middle stays
      // free.
      const bool horizontal = g.y == kTownTop + 1 || g.y == kTownBottom - 1;
      map_.AddLight(g.x + (horizontal ? 2 : 0), g.y + (horizontal ? 0 : 2), types::kWallTorch);
      map_.AddCreature(g.x - (horizontal ? 2 : 0), g.y - (horizontal ? 0 : 2), types::kGuard, 2);
    }
  }

  void BuildStreets() {
    // Each layer covers part of the one before: grass inside the walls, then the two streets, then
    // the square, then the fountain.
    Fill(kTownLeft + 1, kTownTop + 1, kTownRight - 1, kTownBottom - 1, tiles::kMaterialBase[tiles::kGrass], 3);
    Fill(kCentre - 1, kTownTop + 1, kCentre + 1, kTownBottom - 1, tiles::kCobble, 4);
    Fill(kTownLeft + 1, kCentre - 1, kTownRight - 1, kCentre + 1, tiles::kCobble, 4);
    Fill(kCentre - 9, kCentre - 9, kCentre + 9, kCentre + 9, tiles::kFlagstone, 2);
    map_.SetTile(kCentre, kCentre, tiles::kFountain);
    for (int d : {-9, 9}) {
      map_.AddLight(kCentre + d, kCentre - 9, types::kBrazier);
      map_.AddLight(kCentre + d, kCentre + 9, types::kBrazier);
    }
    // Flower beds around the square and lamp posts along the streets.
    for (int d = -7; d <= 7; d += 14) {
      // The beds are two by two and start two rows from the centre line, clear of the three rows
      // of the street.
      Fill(kCentre + d - 1, kCentre - 3, kCentre + d, kCentre - 2, tiles::kFlowerBed, 1);
      Fill(kCentre + d - 1, kCentre + 2, kCentre + d, kCentre + 3, tiles::kFlowerBed, 1);
    }
    // The first lamp stands just beyond the square, which reaches 9 tiles from the centre, and all
    // of them stand beside the three-tile street instead of on it.
    for (int s = 12; s <= 32; s += 10) {
      for (int sign : {-1, 1}) {
        map_.AddLight(kCentre + sign * s, kCentre - 2, types::kLampPost);
        map_.AddLight(kCentre + 2, kCentre + sign * (s - 2), types::kLampPost);
      }
    }
    map_.AddObject(kCentre + 3, kCentre + 6, types::kWell);
    // A traveller's chest on the square, a step from where new characters arrive.
    const int chest = map_.AddContainer(kCentre - 1, kCentre + 5, types::kChest);
    // Contents are added through the number that AddContainer returned, so the container has to
    // exist first.
    map_.AddContent(chest, types::kScroll, 2);
    map_.AddContent(chest, types::kApple, 3);
    map_.AddObject(kCentre - 2, kTownTop + 3, types::kSignpost);
  }

  void BuildHouse(const Building& b) {
    // The whole rectangle is filled with wall and then the inside with planks, which leaves a ring
    // one tile thick. Door and windows replace parts of that ring afterwards.
    Fill(b.x0, b.y0, b.x1, b.y1, b.wall, 1);
    Fill(b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1, tiles::kPlanks, 2);
    const int doorX = (b.x0 + b.x1) / 2, doorY = b.doorSouth ? b.y1 : b.y0;
    map_.SetTile(doorX, doorY, tiles::kHouseDoor);
    map_.SetTile(b.x0, (b.y0 + b.y1) / 2, tiles::kHouseWindow);
    map_.SetTile(b.x1, (b.y0 + b.y1) / 2, tiles::kHouseWindow);
    // These two windows are in the wall opposite the door.
    map_.SetTile(doorX - 3, b.doorSouth ? b.y0 : b.y1, tiles::kHouseWindow);
    map_.SetTile(doorX + 3, b.doorSouth ? b.y0 : b.y1, tiles::kHouseWindow);
    // A cobbled lane from the door to the street.
    const int step = b.doorSouth ? 1 : -1;
    // The last tile laid is two from the centre line, right beside the street. The loop ends on an
    // exact match, so a house with a south door must lie north of the street and one with a north
    // door south of it; otherwise y moves away from the end and never meets it.
    for (int y = doorY + step; y != kCentre + (b.doorSouth ? -2 : 2) + step; y += step)
      map_.SetTile(doorX, y, tiles::kCobble + static_cast<int>(ArtHash(doorX, y, 9) % 4));
    map_.AddLight(b.x0 + 1, b.y0 + 1, types::kCandle);
    map_.AddObject(b.x1 - 1, b.y0 + 1, types::kBarrel);
    map_.AddObject(b.x1 - 1, b.y1 - 1, types::kCrate);
  }

  // One ware of a shop: its type, its price and how many the merchant keeps (0: no end to them).
  struct Offer {
    int type;
    int price;
    int stock = 0;
  };

  // The house goes first because it fills the whole rectangle. For the smithy at 223..236 by
  // 231..241 the table lands on (229, 236) and the keeper just north of it on (229, 235). An empty
  // list gives a keeper without wares, as at the bank.
  void Shop(const Building& b, int keeper, const char* name, std::initializer_list<Offer> wares) {
    BuildHouse(b);
    const int cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    map_.AddObject(cx, cy, types::kTable);
    const int shop = map_.AddMerchant(cx, cy - 1, keeper, name);
    for (const Offer& offer : wares) map_.AddWare(shop, offer.type, offer.price, offer.stock);
  }

  void BuildTown() {
    // Walls and streets come before the houses, because the grass fill covers everything inside
    // the walls and would erase them.
    BuildWalls();
    BuildStreets();
    const int wall = tiles::kHouseWall, timber = tiles::kHouseWall + 1;
    // The northern row of houses has its doors to the south and the southern row to the north, so
    // all lanes lead to the street between them.
    Shop({223, 231, 236, 241, true, wall}, types::kBlacksmith, "Borin the Smith",
         {{types::kDagger, 30},
          {types::kShortSword, 60},
          {types::kLongSword, 120, 3},
          {types::kMace, 80},
          {types::kBattleAxe, 110},
          {types::kChainMail, 200, 2},
          {types::kHelmet, 70},
          {types::kWoodenShield, 40},
          {types::kSmithHammer, 20},
          {types::kPickaxe, 25},
          {types::kOre, 4}});
    // Furnishings outside the common house plan use fixed coordinates, so they must move with the
    // house if its rectangle changes.
    map_.AddObject(225, 233, types::kAnvil);
    Shop({240, 231, 252, 243, true, timber}, types::kBaker, "Mirela the Baker",
         {{types::kBread, 3}, {types::kApple, 2}, {126, 6}, {135, 2}});
    Shop({260, 231, 272, 241, true, wall}, types::kHealer, "Sister Anwen",
         {{types::kHealPotion, 25}, {types::kBandages, 4}, {types::kManaPotion, 30}});
    Shop({276, 231, 289, 243, true, timber}, types::kMerchant, "Tomas Provisioner",
         {{types::kBackpack, 15},
          {types::kBag, 6},
          {types::kTorch, 5},
          {types::kArrows, 1},
          {types::kShortBow, 45},
          {types::kHatchet, 18},
          {types::kFishingPole, 12},
          {types::kScroll, 10},
          {types::kLantern, 25, 5},
          {types::kBread, 3},
          {types::kFish, 5},
          {types::kLogs, 2},
          {312, 15},
          {307, 12},
          {308, 10}});
    Shop({223, 268, 236, 280, false, timber}, types::kInnkeeper, "The Drowsy Gull",
         {{types::kBread, 4}, {types::kFish, 5}, {126, 8}, {types::kCandle, 3}});
    BuildInnBook();
    Shop({240, 268, 252, 281, false, wall}, types::kBanker, "Hadrin of the Bank", {});
    // The box is created as an ordinary container first, and its number is then marked as the
    // bank.
    map_.MarkBank(map_.AddContainer(242, 270, types::kBankBox));
    Shop({260, 268, 272, 280, false, timber}, types::kTailor, "Liss the Tailor",
         {{134, 12}, {types::kRobe, 40}, {types::kCloak, 35}, {types::kBoots, 25}, {276, 10}, {244, 15}});
    Shop({276, 268, 289, 281, false, wall}, types::kMage, "Old Corvan",
         {{types::kScroll, 20}, {types::kManaPotion, 30}, {types::kStaff, 90}, {274, 60}, {types::kBook, 15}});
    BuildMageBook();
    const int chest = map_.AddContainer(287, 279, types::kChest);
    map_.AddContent(chest, types::kGold, 150);
    map_.AddContent(chest, types::kScroll, 2);
    map_.AddCreature(kCentre - 5, kCentre + 5, types::kVillager, 6);
    map_.AddCreature(kCentre + 6, kCentre - 5, types::kVillager, 6);
  }

  void BuildInnBook() {
    // The doubled backslash stores a backslash followed by an n in the text, not a line break. The
    // directions in the book describe this layout, so moving a shop means changing the words too.
    map_.AddBook(226, 278, "A Traveller's Guide to Morvane",
                 {"Welcome, traveller, to the isle of Morvane.\\nThe town walls keep the wolves out; the "
                  "guards keep the peace.",
                  "The smith Borin works by the north-west gate.\\nBread from Mirela, potions from Sister Anwen.",
                  "North lies the snowfield, where the bears are white and the fires few.",
                  "South of the town a cave opens under the hills. Those who go down should carry light."});
  }

  void BuildMageBook() {
    map_.AddBook(279, 270, "On the Nature of Light",
                 {"A torch lights six paces; a camp fire eleven.\\nThe dark of the caves swallows the rest.",
                  "Every flame flickers in its own time. Watch one long enough and you will see it breathe."});
  }

  void BuildHarbour() {
    // The road is empty when its very first point was water; then there is no shore to build from.
    if (eastRoad_.empty()) return;
    const Point end = eastRoad_.back();
    // The pier runs east from the end of the road over the water.
    int x = end.x + 1;
    const int y = end.y;
    // The pier is two tiles wide and at most ten long, and stops early near the map edge. The post
    // tile belongs to the tenth step, so a shortened pier has none.
    for (int length = 0; length < 10 && x < kSize - 2; ++length, ++x) {
      map_.SetTile(x, y, tiles::kPier + (length == 9 ? 1 : 0));
      map_.SetTile(x, y + 1, tiles::kPier);
    }
    // After the loop x is one past the pier, which puts the ship just off its end and the lamp on
    // its last tile.
    map_.AddObject(x, y + 1, types::kShip);
    map_.AddLight(x - 1, y, types::kLampPost);
    const int shop = map_.AddMerchant(end.x - 1, end.y - 1, types::kFisherman, "Gerd the Fisherman");
    map_.AddWare(shop, types::kFish, 4);
    map_.AddWare(shop, types::kFishingPole, 12);
    map_.AddCreature(end.x - 3, end.y + 2, types::kRat, 4);
  }

  void BuildCave() {
    // A knot of rock with the cave mouth in its south face.
    for (int y = kCaveY - 4; y <= kCaveY; ++y)
      for (int x = kCaveX - 4; x <= kCaveX + 4; ++x)
        if (Distance(x, y, kCaveX, kCaveY) < 4.8)
          map_.SetTile(x, y, tiles::kRock + static_cast<int>(ArtHash(x, y, 3) % 4));
    // The rock loop also covers the centre, at distance 0, so the mouth has to be set afterwards.
    // Since the loop stops at this row, no rock is added to the south and the way in stays open.
    map_.SetTile(kCaveX, kCaveY, tiles::kCaveEntrance);
    // The traveller arrives one tile south of the dungeon stairs, not on them.
    map_.AddPortal(kCaveX, kCaveY, 1, kDungeonStairsX, kDungeonStairsY + 1);
    map_.AddLight(kCaveX - 2, kCaveY + 1, types::kWallTorch);
    map_.AddObject(kCaveX + 2, kCaveY + 2, types::kGrave);
    map_.AddObject(kCaveX + 3, kCaveY + 2, types::kDeadBody);
  }

  void BuildFarms() {
    // A road cut short by water leaves too little room for a field halfway along it, so the farm
    // is dropped.
    if (westRoad_.size() < 40) return;
    const Point p = westRoad_[westRoad_.size() / 2];
    // The field is 21 tiles wide and 10 deep and starts three rows below the road point; the fence
    // along its south side is one tile longer at each end.
    Fill(p.x - 10, p.y + 3, p.x + 10, p.y + 12, tiles::kCrops, 2);
    for (int x = p.x - 11; x <= p.x + 11; ++x) map_.AddObject(x, p.y + 13, types::kFence);
    map_.AddCreature(p.x, p.y + 7, types::kFarmer, 8);
    map_.AddCreature(p.x + 2, p.y + 8, types::kDog, 4);
    map_.AddObject(p.x + 12, p.y + 4, types::kBarrel);
  }

  void BuildSnowCamp() {
    if (northRoad_.empty()) return;
    // The camp is placed relative to the last point the road reached, wherever that is.
    const Point p = northRoad_.back();
    const int cx = p.x + 2, cy = p.y - 14;
    map_.AddLight(cx, cy, types::kCampFire);
    const int chest = map_.AddContainer(cx + 2, cy - 1, types::kChest);
    map_.AddContent(chest, types::kLogs, 12);
    map_.AddContent(chest, types::kHatchet, 1);
    map_.AddCreature(cx - 6, cy - 10, types::kSnowBear, 10);
    map_.AddCreature(cx + 9, cy - 18, types::kSnowBear, 10);
  }

  // Creatures scattered over the land, chosen by the ground they stand on.
  void PlaceWildlife() {
    // These are 260 tries, not 260 creatures: places near the town, blocked tiles and ground
    // without a matching kind are passed over.
    for (int i = 0; i < 260; ++i) {
      const int x = static_cast<int>(ArtHash(i, 1, 808) % kSize), y = static_cast<int>(ArtHash(i, 2, 808) % kSize);
      // The tile comes from the finished map, so trees, rocks and buildings placed earlier count
      // as obstacles.
      const int tile = map_.Tile(x, y);
      if (InTown(x, y, 10) || !Walkable(tile)) continue;
      const uint32_t pick = ArtHash(i, 3, 808) % 4;
      int type = 0;
      // Snow accepts its whole tile range, forest and grass only their first four tiles. On any
      // other ground, such as sand or road, type stays 0 and nothing is added. In the meadow a
      // slime and a goblin each have one chance in four and a rat two.
      if (tile >= tiles::kMaterialBase[tiles::kSnow] && tile <= tiles::kSnowLast)
        type = pick < 2 ? types::kWolf : types::kSnowBear;
      else if (tile >= tiles::kMaterialBase[tiles::kForest] && tile < tiles::kMaterialBase[tiles::kForest] + 4)
        type = pick == 0 ? types::kSpider : types::kWolf;
      else if (tile >= tiles::kMaterialBase[tiles::kGrass] && tile < tiles::kMaterialBase[tiles::kGrass] + 4)
        type = pick == 0 ? types::kSlime : pick == 1 ? types::kGoblin : types::kRat;
      if (type != 0) map_.AddCreature(x, y, type, 8);
    }
  }

  MapDesign map_;
  // Points run from the town outwards, so back() is the far end of a road.
  std::vector<Point> northRoad_, southRoad_, eastRoad_, westRoad_;
};

}  // namespace

// Every call starts with a new builder, so no roads or tiles carry over from an earlier one.
MapDesign DesignSurfaceMap() {
  return SurfaceBuilder().Build();
}

}  // namespace datagen
