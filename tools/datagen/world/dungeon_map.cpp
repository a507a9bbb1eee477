// The dungeon below the island: sixteen caves and halls on a four by four grid, joined by
// tunnels; the stairs up in the first, an underground lake, a crypt, and the drake's lava hall.
#include <algorithm>
#include <cmath>
#include <vector>

#include "datagen/world/map_design.h"
#include "datagen/world/pixel_art.h"
#include "datagen/world/type_catalogue.h"

namespace datagen {

namespace {

constexpr int kSize = kDungeonSize;
constexpr int kCells = 4;
// Side of one grid square in cells. PlanRooms places each room near the middle of its own square.
constexpr int kCell = kSize / kCells;

enum Ground : uint8_t { kRockGround, kCave, kHall };

struct Room {
  int x0, y0, x1, y1;  // inclusive interior
  bool hall;           // brick hall (walls and doorways) rather than a natural cave
  int Cx() const { return (x0 + x1) / 2; }
  int Cy() const { return (y0 + y1) / 2; }
};

// Works in two layers: ground_ records only rock, cave or hall for each cell, and map_ receives
// the tiles and things derived from it. Positions in both count from the map's own corner, so
// world positions have kDungeonOrigin subtracted first.
class DungeonBuilder {
public:
  DungeonBuilder()
      : map_(1, kDungeonOrigin, kDungeonOrigin, kSize, kSize, tiles::kCaveWall),
        ground_(static_cast<size_t>(kSize) * kSize, kRockGround) {}

  MapDesign Build() {
    // The order matters. Tunnels must be dug before Render, which turns their cells beside a hall
    // into doors, and Furnish must follow Render, which would otherwise paint over the stairs,
    // water and lava. PlanRooms appends to rooms_, so a builder serves for one Build.
    PlanRooms();
    CarveRooms();
    CarveTunnels();
    Render();
    Furnish();
    map_.SetStart(kDungeonStairsX - kDungeonOrigin, kDungeonStairsY - kDungeonOrigin + 1);
    return map_;
  }

private:
  // Cells are stored row by row. The position is not range checked, so the carving code tests
  // Inside first.
  Ground& At(int x, int y) { return ground_[static_cast<size_t>(y) * kSize + x]; }
  // Leaves out the outermost ring of cells. All carving passes this test, so the ground along the
  // map's edge stays rock.
  bool Inside(int x, int y) const { return x > 0 && y > 0 && x < kSize - 1 && y < kSize - 1; }

  void PlanRooms() {
    for (int j = 0; j < kCells; ++j) {
      for (int i = 0; i < kCells; ++i) {
        // One hash supplies the size, shift and kind of the room. Width is 12 to 25, height 10 to
        // 21, and the centre moves by -4 to 4 on each axis.
        const uint32_t h = ArtHash(i, j, 9090);
        const int w = 12 + static_cast<int>(h % 14), hgt = 10 + static_cast<int>((h >> 4) % 12);
        const int cx = i * kCell + kCell / 2 + static_cast<int>((h >> 8) % 9) - 4;
        const int cy = j * kCell + kCell / 2 + static_cast<int>((h >> 12) % 9) - 4;
        // Halving drops an odd cell and both ends are inclusive, so widths 12 and 13 both run from
        // cx - 6 to cx + 6, 13 cells. Pushing row by row puts column i, row j at index j * kCells
        // + i, which CarveTunnels and Furnish depend on.
        rooms_.push_back({cx - w / 2, cy - hgt / 2, cx + w / 2, cy + hgt / 2, (h >> 3) % 3 == 0});
      }
    }
    // The first room holds the stairs up; the last is the drake's hall.
    const int sx = kDungeonStairsX - kDungeonOrigin, sy = kDungeonStairsY - kDungeonOrigin;
    // Replaces the planned room so that it surrounds the fixed stairs. Its centre works out at
    // (sx, sy + 1), the same cell Build uses as the start.
    rooms_.front() = {sx - 12, sy - 8, sx + 12, sy + 10, true};
    rooms_.back().hall = true;
  }

  void CarveRooms() {
    for (const Room& r : rooms_) {
      for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
          if (!Inside(x, y)) continue;
          if (r.hall) {
            At(x, y) = kHall;
            continue;
          }
          // Caves: a ragged ellipse.
          const double dx = (x - r.Cx()) / ((r.x1 - r.x0) / 2.0 + 0.5), dy = (y - r.Cy()) / ((r.y1 - r.y0) / 2.0 + 0.5);
          // The noise moves the rim in and out. In a room 13 cells wide, the end cell of the
          // middle row has dx = 6 / 6.5, squared 0.85, so it is dug only where the noise exceeds
          // about 0.29.
          if (dx * dx + dy * dy < 0.75 + 0.35 * WorldNoise(x, y, 4, 9191)) At(x, y) = kCave;
        }
      }
    }
  }

  void Tunnel(const Room& a, const Room& b) {
    int x = a.Cx(), y = a.Cy();
    auto dig = [&](int px, int py) {
      // Digs two cells, one above the other, and changes only rock. Hall floor keeps kHall, so a
      // tunnel ending in a hall does not spoil its floor.
      for (int o = 0; o <= 1; ++o)
        if (Inside(px, py + o) && At(px, py + o) == kRockGround) At(px, py + o) = kCave;
    };
    // The route is an L: along the centre row of a to the centre column of b, then along that
    // column to the centre of b.
    while (x != b.Cx()) {
      dig(x, y);
      x += x < b.Cx() ? 1 : -1;
    }
    while (y != b.Cy()) {
      dig(x, y);
      dig(x + 1, y);
      y += y < b.Cy() ? 1 : -1;
    }
  }

  void CarveTunnels() {
    for (int j = 0; j < kCells; ++j) {
      for (int i = 0; i < kCells; ++i) {
        const Room& r = rooms_[j * kCells + i];
        if (i + 1 < kCells) Tunnel(r, rooms_[j * kCells + i + 1]);
        // Every row is a chain of rooms and column 0 always links the rows, so each room can be
        // reached whatever the hash says. The other downward tunnels only add loops.
        if (j + 1 < kCells && (i == 0 || ArtHash(i, j, 7070) % 2 == 0)) Tunnel(r, rooms_[(j + 1) * kCells + i]);
      }
    }
  }

  void Render() {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const uint32_t h = ArtHash(x, y, 6060);
        switch (At(x, y)) {
          case kRockGround:
            map_.SetTile(x, y, tiles::kCaveWall + static_cast<int>(h % 4));
            break;
          case kCave:
            map_.SetTile(x, y, tiles::kCaveFloor + static_cast<int>(h % 4));
            break;
          case kHall:
            map_.SetTile(x, y, tiles::kDungeonFloor + static_cast<int>(h % 2));
            break;
        }
      }
    }
    // Brick walls around the halls, with doorways where a tunnel comes in.
    for (const Room& r : rooms_) {
      if (!r.hall) continue;
      for (int y = r.y0 - 1; y <= r.y1 + 1; ++y) {
        for (int x = r.x0 - 1; x <= r.x1 + 1; ++x) {
          const bool ring = x == r.x0 - 1 || x == r.x1 + 1 || y == r.y0 - 1 || y == r.y1 + 1;
          if (!ring || !Inside(x, y)) continue;
          // Ring cells opened by a tunnel are kCave and become doors; a tunnel through a side wall
          // makes two, one above the other. This pass must come after the floor pass, which has
          // already given these cells a tile.
          map_.SetTile(x, y, At(x, y) == kCave ? tiles::kDungeonDoor : tiles::kDungeonWall + (x + y) % 2);
        }
      }
    }
  }

  void Monsters(const Room& r, int index) {
    static const int kByDepth[8] = {types::kBat,    types::kRat,    types::kSlime,  types::kSkeleton,
                                    types::kGoblin, types::kZombie, types::kSpider, types::kOrcBrute};
    const int count = 1 + index % 3;
    for (int k = 0; k < count; ++k) {
      const uint32_t h = ArtHash(index, k, 5050);
      // Later rooms start further along the table: room 5 has three creatures, from entries 2, 3
      // and 4, a slime, a skeleton and a goblin. Room 14 gets three trolls instead.
      const int type = index == 14 ? types::kTroll : kByDepth[(index / 2 + k) % 8];
      map_.AddCreature(r.Cx() - 3 + static_cast<int>(h % 7), r.Cy() - 2 + static_cast<int>((h >> 4) % 5), type, 5);
    }
  }

  void Furnish() {
    for (size_t i = 0; i < rooms_.size(); ++i) {
      const Room& r = rooms_[i];
      if (r.hall) {
        map_.AddLight(r.x0, r.y0, types::kBrazier);
        map_.AddLight(r.x1, r.y1, types::kBrazier);
        map_.AddObject(r.x0 + 2, r.y1, types::kPillar);
        map_.AddObject(r.x1 - 2, r.y0, types::kPillar);
      } else {
        map_.AddLight(r.Cx(), r.Cy(), types::kCampFire);
      }
      // The stairs room stays free of monsters, and the last room gets its creature from
      // BuildLair.
      if (i > 0 && i + 1 < rooms_.size()) Monsters(r, static_cast<int>(i));
    }
    // The stairs back to the surface.
    const int sx = kDungeonStairsX - kDungeonOrigin, sy = kDungeonStairsY - kDungeonOrigin;
    map_.SetTile(sx, sy, tiles::kStairsUp);
    // The portal's own cell is in map positions, but its target is used without subtracting the
    // origin. The target lies one row below the cave entrance, not on it.
    map_.AddPortal(sx, sy, 0, kCaveEntranceX, kCaveEntranceY + 1);
    map_.AddLight(sx - 2, sy, types::kWallTorch);
    map_.AddLight(sx + 2, sy, types::kWallTorch);
    BuildLake(rooms_[6]);
    BuildCrypt(rooms_[9]);
    BuildLair(rooms_.back());
  }

  void BuildLake(const Room& r) {
    const int x0 = r.Cx() - 3, x1 = r.Cx() + 3, y0 = r.y0 + 1, y1 = r.Cy() + 2;
    // Rock cells are skipped, so the pool keeps the ragged outline of a cave. Only tiles change;
    // ground_ still says cave or hall.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (At(x, y) != kRockGround) map_.SetTile(x, y, tiles::kMaterialBase[tiles::kWater] + (x + y) % 4);
    map_.SetTile(r.Cx(), y0 - 1, tiles::kWaterfall);
    map_.SetTile(r.Cx(), y0, tiles::kWaterfall);
    // Two columns right of the water. Even in the smallest cave this gives 0.59 + 0.13 = 0.72 in
    // the ellipse test, under its base of 0.75.
    map_.AddCreature(x1 + 2, y1, types::kFisherman, 2);
  }

  void BuildCrypt(const Room& r) {
    // Every third column of the second row: a room 13 cells wide gets four graves, at x0 + 1, 4, 7
    // and 10.
    for (int x = r.x0 + 1; x < r.x1; x += 3) map_.AddObject(x, r.y0 + 1, types::kGrave);
    map_.AddObject(r.Cx(), r.Cy(), types::kDeadBody);
    map_.AddBook(r.Cx() + 1, r.Cy(), "Journal of a Lost Miner",
                 {"Day three. The lamp burns low. I hear bones walking in the dark.",
                  "Day five. Found a lake under the rock, and a fall of water out of nowhere.",
                  "Day six. Something hot breathes behind the last hall. I will not go on."});
    const int chest = map_.AddContainer(r.x1 - 1, r.y1 - 1, types::kChest);
    map_.AddContent(chest, types::kGold, 80);
    map_.AddContent(chest, types::kHealPotion, 2);
  }

  void BuildLair(const Room& r) {
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x)
        if (WorldNoise(x, y, 6, 4040) > 0.68) map_.SetTile(x, y, tiles::kLava + (x + y) % 2);
    // Puts plain floor back under the drake in case the noise laid lava there, so this must follow
    // the loop.
    map_.SetTile(r.Cx(), r.Cy(), tiles::kDungeonFloor);
    map_.AddCreature(r.Cx(), r.Cy(), types::kFireDrake, 3);
    const int hoard = map_.AddContainer(r.x1 - 1, r.y0 + 1, types::kChest);
    map_.AddContent(hoard, types::kGold, 1000);
    map_.AddContent(hoard, 132, 3);
    map_.AddContent(hoard, 133, 2);
    map_.AddContent(hoard, types::kLongSword, 1);
  }

  MapDesign map_;
  std::vector<Ground> ground_;
  std::vector<Room> rooms_;
};

}  // namespace

MapDesign DesignDungeonMap() {
  return DungeonBuilder().Build();
}

}  // namespace datagen
