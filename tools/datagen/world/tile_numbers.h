#pragma once
// Where each piece of world art sits in the tile table. Ground materials come in four variants;
// the blends between two materials are numbered by which of the tile's four corners lie in the
// upper material (bit 1 top left, 2 top right, 4 bottom right, 8 bottom left). Everything of the
// snowfield lies in 3184..3236, the range under which the client lets snow fall.
#include <array>

namespace datagen {

namespace tiles {

constexpr int kBlank = 0;
constexpr int kVariants = 4;

// Ground materials that blend into each other at their borders.
enum Material : int { kDeepWater, kWater, kSand, kGrass, kForest, kPath, kSnow, kMaterialCount };

// First of the four plain variants of each material.
constexpr std::array<int, kMaterialCount> kMaterialBase = {1, 5, 9, 13, 17, 21, 3184};

// Blends: lower material, upper material, first tile (corner mask 0, never used; masks 1..14 are
// the blends, 15 would be the plain upper material).
struct Blend {
  Material lower;
  Material upper;
  int base;
};
constexpr std::array<Blend, 7> kBlends = {{
    {kDeepWater, kWater, 32},
    {kWater, kSand, 48},
    {kSand, kGrass, 64},
    {kGrass, kForest, 80},
    {kGrass, kPath, 96},
    {kGrass, kSnow, 3188},
    {kWater, kSnow, 3204},
}};

// Surface details on top of a material (whole tiles, four variants where noted).
constexpr int kTree = 112;       // 4: broadleaf trees on forest floor
constexpr int kBush = 116;       // 2: bushes on grass
constexpr int kBoulder = 118;    // 2: boulders on grass
constexpr int kCobble = 120;     // 4: town streets
constexpr int kFlagstone = 124;  // 2: the market square
constexpr int kPlanks = 126;     // 2: floors inside houses
constexpr int kTownWall = 128;   // 2: blocks sight
constexpr int kArrowSlit = 130;  // seen through only from beside it
constexpr int kTownGate = 131;   // open gateway, seen through only from beside it
constexpr int kHouseWall = 132;  // 2: blocks sight
constexpr int kHouseWindow = 134;
constexpr int kHouseDoor = 135;
constexpr int kRock = 136;  // 4: mountain rock, blocks sight
constexpr int kCaveEntrance = 140;
constexpr int kPier = 141;       // 2: planks over water
constexpr int kCrops = 143;      // 2: farm field rows
constexpr int kFountain = 145;   // sparkles
constexpr int kWaterfall = 146;  // scrolls
constexpr int kFlowerBed = 147;
constexpr int kCaveFloor = 150;     // 4
constexpr int kCaveWall = 154;      // 4: blocks sight
constexpr int kDungeonFloor = 158;  // 2
constexpr int kDungeonWall = 160;   // 2: blocks sight
constexpr int kDungeonDoor = 162;   // seen through only from beside it
constexpr int kStairsUp = 163;
constexpr int kLava = 164;       // 2: glows and sparkles
constexpr int kSnowTree = 3220;  // 4: snowy firs
constexpr int kSnowRock = 3224;  // 2: rock in the snow, blocks sight
constexpr int kSnowLast = 3236;

// Short effects the server starts over a cell (hit, spell, parry, fire, poison).
constexpr int kEffectHit = 319;
constexpr int kEffectSpell = 525;
constexpr int kEffectParry = 245;
constexpr int kEffectFire = 279;
constexpr int kEffectPoison = 278;

// Object icons (items, scenery, lights' still frames) and creature frames.
constexpr int kObjectIconBase = 1024;
constexpr int kObjectIconLast = 1535;
constexpr int kFigureFrameBase = 1536;
constexpr int kFigureFrameLast = 2047;

// Tiles never placed in the world: the masks and patterns the tile effects copy from.
constexpr int kEffectSourceBase = 2048;
constexpr int kEffectSourceLast = 2111;

}  // namespace tiles

}  // namespace datagen
