/*
 * Builds the list of object types once and hands out read access to it. Small helpers (Still,
 * Light, Flame, Creature) fill in one TypeDesign each, and the Add functions append them group by
 * group. BuildCatalogue then walks the finished list and gives out tile and animation numbers by
 * position, so the order of the entries is part of the data. TypeCatalogue keeps the result for
 * the life of the program, and FindTypeDesign searches it by type number.
 */
#include "datagen/world/type_catalogue.h"

#include "datagen/paint/palette_design.h"
#include "datagen/world/tile_numbers.h"

namespace datagen {

namespace {

using namespace palette;

// Describes a type drawn as a single icon. The animated field keeps its default, and the tile
// number is filled in later by BuildCatalogue. The tint matters where several types share one
// ItemArt, as the two potions do.
TypeDesign Still(int number, const char* name, int family, uint32_t flags, ItemArt art, uint8_t tint = 0) {
  TypeDesign t;
  t.number = number;
  t.name = name;
  t.family = family;
  t.flags = flags;
  t.item = art;
  t.tint = tint;
  return t;
}

// Works on its own copy of the type and returns it, so it can wrap a call to Still. The light flag
// is added to the flags already there, which is how the lamp post stays fixed and keeps blocking
// missiles.
TypeDesign Light(TypeDesign t, int value, int radius) {
  t.flags |= kTypeLight;
  t.lightValue = value;
  t.lightRadius = radius;
  return t;
}

// A light with moving frames. It sets a body instead of an ItemArt, because the tile builder
// paints animated types with PaintFigureFrame and the others with PaintItemIcon. The light flag is
// added here, so callers pass only the additional flags.
TypeDesign Flame(int number, const char* name, uint32_t flags, Body body, int value, int radius) {
  TypeDesign t;
  t.number = number;
  t.name = name;
  t.family = kFamilyScenery;
  t.flags = flags | kTypeLight;
  t.animated = true;
  t.body = body;
  t.lightValue = value;
  t.lightRadius = radius;
  return t;
}

// Sets no flags and no light. The look supplies the colours and features, the body the shape and,
// through FrameCount, the number of frames.
TypeDesign Creature(int number, const char* name, int alignment, Body body, FigureLook look) {
  TypeDesign t;
  t.number = number;
  t.name = name;
  t.family = kFamilyCreature;
  t.alignment = alignment;
  t.animated = true;
  t.body = body;
  t.look = look;
  return t;
}

// The colours are palette indices. In this catalogue the bodies other than kHumanoid pass real
// colours only in the skin and hair slots and leave top and bottom at 0.
FigureLook Look(uint8_t skin, uint8_t hair, uint8_t top, uint8_t bottom, uint32_t features = 0) {
  FigureLook look;
  look.skin = skin;
  look.hair = hair;
  look.top = top;
  look.bottom = bottom;
  look.features = features;
  return look;
}

// The count decides both how many tiles the type takes up and how many frames the tile builder
// asks PaintFigureFrame for. A new body gets three unless it is listed here, and changing a count
// moves the frame tiles of every animated type after it.
int FrameCount(Body body) {
  switch (body) {
    case Body::kSpider:
    case Body::kBat:
    case Body::kSlime:
    case Body::kGhost:
      return 2;
    default:
      return 3;
  }
}

// Every type here is fixed in place; the ones given the wall flags also block missiles. The dead
// body is the one piece of scenery that is a container too. As the first group, it takes icon
// tiles 1024 to 1035, so an entry inserted here would shift the icons of all still types that
// follow.
void AddScenery(std::vector<TypeDesign>& list) {
  const uint32_t wall = kTypeBlocksMissiles | kTypeFixed;
  list.push_back(Still(types::kPillar, "stone pillar", kFamilyScenery, wall, ItemArt::kPillar));
  list.push_back(Still(types::kWallBlock, "stone wall", kFamilyScenery, wall, ItemArt::kWallBlock));
  list.push_back(Still(types::kFence, "wooden fence", kFamilyScenery, wall, ItemArt::kFence));
  list.push_back(Still(types::kSignpost, "signpost", kFamilyScenery, kTypeFixed, ItemArt::kSignpost));
  list.push_back(Still(types::kBarrel, "barrel", kFamilyScenery, kTypeFixed, ItemArt::kBarrel));
  list.push_back(Still(types::kCrate, "crate", kFamilyScenery, kTypeFixed, ItemArt::kCrate));
  list.push_back(Still(types::kTable, "table", kFamilyScenery, kTypeFixed, ItemArt::kTable));
  list.push_back(Still(types::kAnvil, "anvil", kFamilyScenery, kTypeFixed, ItemArt::kAnvil));
  list.push_back(Still(types::kWell, "well", kFamilyScenery, wall, ItemArt::kWell));
  list.push_back(Still(types::kShip, "ship", kFamilyScenery, kTypeFixed, ItemArt::kShip));
  list.push_back(Still(types::kDeadBody, "dead body", kFamilyScenery, kTypeContainer | kTypeFixed, ItemArt::kDeadBody));
  list.push_back(Still(types::kGrave, "grave stone", kFamilyScenery, wall, ItemArt::kGrave));
}

// The torch and the candle are the two lights here without kTypeFixed. The last two arguments are
// light value and radius, from 34 and 3 for the candle up to 63 and 11 for the camp fire. The lamp
// post has a still icon, so it is built from Still and Light and takes an icon tile, not frames.
void AddLights(std::vector<TypeDesign>& list) {
  list.push_back(Flame(types::kTorch, "torch", 0, Body::kFlame, 48, 6));
  list.push_back(Flame(types::kWallTorch, "wall torch", kTypeFixed, Body::kFlame, 52, 7));
  list.push_back(
      Light(Still(types::kLampPost, "lamp post", kFamilyScenery, kTypeFixed | kTypeBlocksMissiles, ItemArt::kLampPost),
            63, 9));
  list.push_back(Flame(types::kCampFire, "camp fire", kTypeFixed, Body::kCampFire, 63, 11));
  list.push_back(Flame(types::kBrazier, "brazier", kTypeFixed, Body::kBrazier, 60, 10));
  list.push_back(Flame(types::kCandle, "candle", 0, Body::kCandle, 34, 3));
}

// Containers come first, and of these only the chest and the bank box are fixed. A type number
// must not be used twice, whether written out or named: FindTypeDesign returns the first match, so
// a later entry with the same number could not be found.
void AddContainersAndStacks(std::vector<TypeDesign>& list) {
  list.push_back(Still(types::kBackpack, "backpack", kFamilyItem, kTypeContainer, ItemArt::kBackpack));
  list.push_back(Still(types::kBag, "bag", kFamilyItem, kTypeContainer, ItemArt::kBag));
  list.push_back(Still(types::kChest, "wooden chest", kFamilyItem, kTypeContainer | kTypeFixed, ItemArt::kChest));
  list.push_back(Still(types::kBankBox, "bank box", kFamilyItem, kTypeContainer | kTypeFixed, ItemArt::kBankBox));
  list.push_back(Still(104, "pouch", kFamilyItem, kTypeContainer, ItemArt::kPouch));
  // Everything from here to the end of the function stacks.
  const uint32_t s = kTypeStackable;
  list.push_back(Still(types::kGold, "gold coins", kFamilyItem, s, ItemArt::kCoins));
  list.push_back(Still(types::kArrows, "arrows", kFamilyItem, s, ItemArt::kArrows));
  list.push_back(Still(122, "crossbow bolts", kFamilyItem, s, ItemArt::kBolts));
  list.push_back(Still(types::kBread, "bread", kFamilyItem, s, ItemArt::kBread));
  list.push_back(Still(types::kApple, "apple", kFamilyItem, s, ItemArt::kApple));
  list.push_back(Still(types::kFish, "fish", kFamilyItem, s, ItemArt::kFish));
  list.push_back(Still(126, "cooked meat", kFamilyItem, s, ItemArt::kMeat));
  list.push_back(Still(types::kLogs, "logs", kFamilyItem, s, ItemArt::kLogs));
  list.push_back(Still(types::kOre, "iron ore", kFamilyItem, s, ItemArt::kOre));
  list.push_back(Still(types::kBandages, "bandages", kFamilyItem, s, ItemArt::kBandages));
  // The potions share one drawing and differ by tint, as do the ruby and the emerald below. kWater
  // is a palette ramp here, not the ground material tiles::kWater.
  list.push_back(Still(types::kHealPotion, "healing potion", kFamilyItem, s, ItemArt::kPotion, kRed.At(1)));
  list.push_back(Still(types::kManaPotion, "mana potion", kFamilyItem, s, ItemArt::kPotion, kWater.At(2)));
  list.push_back(Still(132, "ruby", kFamilyItem, s, ItemArt::kGem, kRed.At(0)));
  list.push_back(Still(133, "emerald", kFamilyItem, s, ItemArt::kGem, kGrass.At(2)));
  list.push_back(Still(134, "bolt of cloth", kFamilyItem, s, ItemArt::kCloth, kWater.At(4)));
  list.push_back(Still(135, "wheat", kFamilyItem, s, ItemArt::kWheat));
}

// The family, not a flag, tells weapons, armour and other wearables apart; all flags are 0.
// Leather, chain and plate armour are one drawing in three tints, so two equal tints would make
// their icons look alike.
void AddArms(std::vector<TypeDesign>& list) {
  const int w = kFamilyWeapon, a = kFamilyArmour, e = kFamilyWearable;
  list.push_back(Still(types::kDagger, "dagger", w, 0, ItemArt::kDagger));
  list.push_back(Still(types::kShortSword, "short sword", w, 0, ItemArt::kSword));
  list.push_back(Still(types::kLongSword, "long sword", w, 0, ItemArt::kLongSword));
  list.push_back(Still(types::kMace, "mace", w, 0, ItemArt::kMace));
  list.push_back(Still(204, "war hammer", w, 0, ItemArt::kHammer));
  list.push_back(Still(types::kBattleAxe, "battle axe", w, 0, ItemArt::kAxe));
  list.push_back(Still(206, "halberd", w, 0, ItemArt::kHalberd));
  list.push_back(Still(types::kShortBow, "short bow", w, 0, ItemArt::kBow));
  list.push_back(Still(208, "crossbow", w, 0, ItemArt::kCrossbow));
  list.push_back(Still(types::kStaff, "wooden staff", w, 0, ItemArt::kStaff));
  list.push_back(Still(210, "spear", w, 0, ItemArt::kSpear));
  list.push_back(Still(types::kLeatherArmour, "leather armour", a, 0, ItemArt::kBodyArmour, kWood.At(2)));
  list.push_back(Still(types::kChainMail, "chain mail", a, 0, ItemArt::kBodyArmour, kMetal.At(2)));
  list.push_back(Still(242, "plate armour", a, 0, ItemArt::kBodyArmour, kMetal.At(0)));
  list.push_back(Still(types::kHelmet, "iron helmet", a, 0, ItemArt::kHelmet));
  list.push_back(Still(244, "leather cap", a, 0, ItemArt::kCap));
  list.push_back(Still(types::kWoodenShield, "wooden shield", a, 0, ItemArt::kRoundShield));
  list.push_back(Still(246, "kite shield", a, 0, ItemArt::kKiteShield));
  list.push_back(Still(247, "gauntlets", a, 0, ItemArt::kGauntlets));
  list.push_back(Still(types::kRobe, "robe", e, 0, ItemArt::kRobe, kWater.At(5)));
  list.push_back(Still(types::kCloak, "cloak", e, 0, ItemArt::kCloak, kRed.At(2)));
  list.push_back(Still(272, "gold ring", e, 0, ItemArt::kRing));
  list.push_back(Still(273, "amulet", e, 0, ItemArt::kAmulet));
  list.push_back(Still(274, "wizard hat", e, 0, ItemArt::kWizardHat));
  list.push_back(Still(types::kBoots, "leather boots", e, 0, ItemArt::kBoots));
  list.push_back(Still(276, "linen shirt", e, 0, ItemArt::kShirt, kParchment.At(1)));
}

// Plain items without flags or tints. The smith's hammer uses the same ItemArt as the war hammer
// but belongs to the item family, so it does not count as a weapon by family.
void AddTools(std::vector<TypeDesign>& list) {
  const int i = kFamilyItem;
  list.push_back(Still(types::kBook, "book", i, 0, ItemArt::kBook));
  list.push_back(Still(types::kScroll, "scroll", i, 0, ItemArt::kScroll));
  list.push_back(Still(302, "key", i, 0, ItemArt::kKey));
  list.push_back(Still(types::kPickaxe, "pickaxe", i, 0, ItemArt::kPickaxe));
  list.push_back(Still(types::kHatchet, "hatchet", i, 0, ItemArt::kHatchet));
  list.push_back(Still(types::kSmithHammer, "smith's hammer", i, 0, ItemArt::kHammer));
  list.push_back(Still(types::kFishingPole, "fishing pole", i, 0, ItemArt::kFishingPole));
  list.push_back(Still(307, "sewing kit", i, 0, ItemArt::kSewingKit));
  list.push_back(Still(308, "frying pan", i, 0, ItemArt::kPan));
  list.push_back(Still(309, "mortar and pestle", i, 0, ItemArt::kMortar));
  list.push_back(Still(310, "quill", i, 0, ItemArt::kQuill));
  list.push_back(Still(311, "paint brush", i, 0, ItemArt::kBrush));
  list.push_back(Still(312, "saw", i, 0, ItemArt::kSawTool));
  list.push_back(Still(313, "hoe", i, 0, ItemArt::kHoe));
  list.push_back(Still(314, "chisel", i, 0, ItemArt::kChisel));
}

// All townsfolk share one alignment value, the dog included. They are told apart by colours and
// features, on one of two skin tones.
void AddTownsfolk(std::vector<TypeDesign>& list) {
  const int t = kTownsfolkAlignment;
  const Body h = Body::kHumanoid;
  const uint8_t skin = kSkin.At(1), tan = kSkin.At(3);
  list.push_back(Creature(types::kGuard, "guard", t, h,
                          Look(skin, kWood.At(4), kMetal.At(1), kMetal.At(4), kFeatureHelmet | kFeatureWeapon)));
  list.push_back(Creature(types::kMerchant, "merchant", t, h, Look(skin, kWood.At(3), kGold.At(3), kWood.At(4))));
  list.push_back(Creature(types::kBlacksmith, "blacksmith", t, h,
                          Look(tan, kStone.At(12), kWood.At(4), kStone.At(10), kFeatureBeard)));
  list.push_back(Creature(types::kBaker, "baker", t, h, Look(skin, kSand.At(2), kParchment.At(0), kWood.At(3))));
  list.push_back(Creature(types::kInnkeeper, "innkeeper", t, h, Look(tan, kRed.At(3), kRed.At(2), kWood.At(5))));
  list.push_back(
      Creature(types::kHealer, "healer", t, h, Look(skin, kGold.At(1), kSnow.At(1), kSnow.At(3), kFeatureFemale)));
  list.push_back(Creature(types::kBanker, "banker", t, h, Look(skin, kStone.At(6), kDeepWater.At(2), kStone.At(11))));
  list.push_back(Creature(types::kFarmer, "farmer", t, h, Look(tan, kGold.At(4), kGrass.At(6), kWood.At(3))));
  list.push_back(Creature(types::kFisherman, "fisherman", t, h,
                          Look(tan, kStone.At(4), kWater.At(5), kSand.At(5), kFeatureBeard)));
  list.push_back(Creature(types::kVillager, "villager", t, h,
                          Look(skin, kRed.At(1), kFoliage.At(2), kPanel.At(6), kFeatureFemale)));
  list.push_back(
      Creature(types::kMage, "mage", t, h, Look(skin, kSnow.At(2), kWater.At(7), kWater.At(8), kFeatureBeard)));
  list.push_back(
      Creature(types::kTailor, "tailor", t, h, Look(skin, kWood.At(1), kGlow.At(20), kPanel.At(8), kFeatureFemale)));
  list.push_back(Creature(types::kDog, "dog", t, Body::kQuadruped, Look(kWood.At(2), kParchment.At(1), 0, 0)));
}

// Each monster has its own alignment, the base plus an offset from 0 for the rat to 100 for the
// fire drake. The list is not sorted by offset: the slime (5) and the zombie (35) come after the
// troll (60), and moving them would renumber frames and animations.
void AddMonsters(std::vector<TypeDesign>& list) {
  const int m = kMonsterAlignment;
  list.push_back(Creature(types::kRat, "giant rat", m, Body::kQuadruped, Look(kStone.At(7), kSkin.At(2), 0, 0)));
  list.push_back(Creature(types::kBat, "cave bat", m + 2, Body::kBat, Look(kStone.At(10), kRed.At(0), 0, 0)));
  list.push_back(Creature(types::kWolf, "grey wolf", m + 10, Body::kQuadruped, Look(kStone.At(4), kGold.At(0), 0, 0)));
  list.push_back(
      Creature(types::kSpider, "giant spider", m + 20, Body::kSpider, Look(kStone.At(12), kRed.At(0), 0, 0)));
  list.push_back(Creature(types::kSkeleton, "skeleton", m + 30, Body::kHumanoid,
                          Look(kParchment.At(0), 0, kParchment.At(1), kParchment.At(2), kFeatureBones)));
  list.push_back(Creature(types::kGoblin, "goblin", m + 40, Body::kHumanoid,
                          Look(kGrass.At(4), kStone.At(13), kWood.At(4), kWood.At(5), kFeatureEars | kFeatureStocky)));
  list.push_back(
      Creature(types::kOrcBrute, "orc brute", m + 50, Body::kHumanoid,
               Look(kGrass.At(9), kStone.At(14), kRed.At(3), kStone.At(11), kFeatureTusks | kFeatureWeapon)));
  list.push_back(
      Creature(types::kTroll, "cave troll", m + 60, Body::kHumanoid,
               Look(kStone.At(5), kStone.At(9), kEarth.At(6), kEarth.At(8), kFeatureTusks | kFeatureStocky)));
  list.push_back(Creature(types::kSlime, "green slime", m + 5, Body::kSlime, Look(kGrass.At(1), kGrass.At(0), 0, 0)));
  list.push_back(Creature(types::kZombie, "zombie", m + 35, Body::kHumanoid,
                          Look(kFoliage.At(3), kStone.At(12), kEarth.At(7), kStone.At(10))));
  list.push_back(
      Creature(types::kSnowBear, "snow bear", m + 70, Body::kQuadruped, Look(kSnow.At(1), kStone.At(14), 0, 0)));
  list.push_back(
      Creature(types::kFireDrake, "fire drake", m + 100, Body::kQuadruped, Look(kRed.At(1), kGlow.At(8), 0, 0)));
}

// Each race has one look, from which the male and the female figure are derived as separate types.
// All of them, and the ghost at the end, have alignment 0.
void AddPlayerFigures(std::vector<TypeDesign>& list) {
  struct Race {
    const char* male;
    const char* female;
    FigureLook look;
  };
  // In type number order 1024.., two per race (male, then female).
  const Race races[8] = {
      {"human", "human", Look(kSkin.At(1), kWood.At(3), kWater.At(4), kWood.At(4))},
      {"brimlock", "brimlock", Look(kSkin.At(3), kRed.At(2), kRed.At(3), kStone.At(10), kFeatureStocky)},
      {"night elf", "night elf", Look(kMetal.At(3), kSnow.At(0), kDeepWater.At(3), kStone.At(12), kFeatureEars)},
      {"komdoan", "komdoan", Look(kFoliage.At(1), kFoliage.At(5), kSand.At(3), kEarth.At(5))},
      {"orc", "orc", Look(kGrass.At(8), kStone.At(14), kEarth.At(5), kEarth.At(8), kFeatureTusks)},
      {"gnoll", "gnoll", Look(kEarth.At(3), kEarth.At(6), kPanel.At(8), kWood.At(5), kFeatureSnout)},
      {"elf", "elf", Look(kSkin.At(0), kGold.At(1), kFoliage.At(3), kFoliage.At(5), kFeatureEars)},
      {"tundrian", "tundrian", Look(kSkin.At(2), kSnow.At(1), kSnow.At(2), kWood.At(4), kFeatureHood)},
  };
  // The row index fixes the type numbers: row i gives kFirstFigure + 2i for the male and the next
  // number for the female, so the orc in row 4 gets offsets 8 and 9. The index also picks beards
  // and the female's top colour below, so reordering the rows changes the figures as well as their
  // numbers.
  for (int i = 0; i < 8; ++i) {
    FigureLook male = races[i].look;
    // Rows 0, 1 and 7 are human, brimlock and tundrian. The beard is added to the male's copy
    // only, and the race's own features, such as the tundrian's hood, stay in both copies.
    if (i == 0 || i == 1 || i == 7) male.features |= kFeatureBeard;
    FigureLook female = races[i].look;
    female.features |= kFeatureFemale;
    // Replaces the top colour of the race, which therefore shows on the male alone: red for even
    // rows, gold for odd ones.
    female.top = i % 2 == 0 ? kRed.At(2) : kGold.At(3);
    list.push_back(Creature(types::kFirstFigure + 2 * i, races[i].male, 0, Body::kHumanoid, male));
    list.push_back(Creature(types::kFirstFigure + 2 * i + 1, races[i].female, 0, Body::kHumanoid, female));
  }
  list.push_back(Creature(types::kGhost, "ghost", 0, Body::kGhost, Look(kSnow.At(0), kSnow.At(3), 0, 0)));
}

std::vector<TypeDesign> BuildCatalogue() {
  std::vector<TypeDesign> list;
  AddScenery(list);
  AddLights(list);
  AddContainersAndStacks(list);
  AddArms(list);
  AddTools(list);
  AddTownsfolk(list);
  AddMonsters(list);
  AddPlayerFigures(list);
  // Types added later go last, so every earlier type keeps its icon tile.
  list.push_back(Light(Still(types::kLantern, "lantern", kFamilyItem, 0, ItemArt::kLantern), 40, 5));
  // Three independent counters number the types in list order. Icons and figure frames have
  // separate tile ranges, 1024 to 1535 and 1536 to 2047, and nothing here checks the upper ends.
  // The present list uses icons up to 1099 and frames up to 1672.
  int icon = tiles::kObjectIconBase;
  int frame = tiles::kFigureFrameBase;
  int animation = 1;
  for (TypeDesign& t : list) {
    // An animated type takes a run of consecutive tiles and one animation number. The torch gets
    // tiles 1536 to 1538 and animation 1, the wall torch starts at 1539 with animation 2. Still
    // types advance only the icon counter, so adding one at the end leaves all animation numbers
    // alone.
    if (t.animated) {
      t.frames = FrameCount(t.body);
      t.tile = frame;
      t.animation = animation++;
      frame += t.frames;
    } else {
      t.tile = icon++;
    }
  }
  return list;
}

}  // namespace

// The list is built on the first call and never changed afterwards, so references and pointers
// into it stay valid while the program runs. Building it on demand also avoids depending on the
// order in which static objects are initialised.
const std::vector<TypeDesign>& TypeCatalogue() {
  static const std::vector<TypeDesign> catalogue = BuildCatalogue();
  return catalogue;
}

// A linear search that returns nullptr for an unknown number, so callers must check the result.
// The pointer refers to the shared catalogue entry and must not be freed.
const TypeDesign* FindTypeDesign(int number) {
  for (const TypeDesign& t : TypeCatalogue())
    if (t.number == number) return &t;
  return nullptr;
}

}  // namespace datagen
