#pragma once
// The object types of the demo data set: what each type is called, how the client treats it
// (family, flags, alignment, light) and how its art is drawn. The type file, the tile table and the
// animation file are all built from this one list, so a type's icon, frames and animation always
// agree.
#include <cstdint>
#include <vector>

namespace datagen {

// Families and flags as the client reads them.
constexpr int kFamilyScenery = 0;
constexpr int kFamilyItem = 1;
constexpr int kFamilyCreature = 2;
constexpr int kFamilyWearable = 3;
constexpr int kFamilyWeapon = 4;
constexpr int kFamilyArmour = 5;
constexpr uint32_t kTypeContainer = 0x01;
constexpr uint32_t kTypeBlocksMissiles = 0x02;
constexpr uint32_t kTypeFixed = 0x04;
constexpr uint32_t kTypeStackable = 0x08;
constexpr uint32_t kTypeLight = 0x80;

constexpr int kTownsfolkAlignment = 100;
constexpr int kMonsterAlignment = 20000;

// How a still object's icon is drawn.
enum class ItemArt : int {
  kPillar,
  kWallBlock,
  kFence,
  kSignpost,
  kBarrel,
  kCrate,
  kTable,
  kAnvil,
  kWell,
  kShip,
  kDeadBody,
  kGrave,
  kLampPost,
  kBackpack,
  kBag,
  kChest,
  kBankBox,
  kPouch,
  kCoins,
  kArrows,
  kBolts,
  kBread,
  kApple,
  kFish,
  kMeat,
  kLogs,
  kOre,
  kBandages,
  kPotion,
  kGem,
  kCloth,
  kWheat,
  kDagger,
  kSword,
  kLongSword,
  kMace,
  kHammer,
  kAxe,
  kHalberd,
  kBow,
  kCrossbow,
  kStaff,
  kSpear,
  kBodyArmour,
  kHelmet,
  kCap,
  kRoundShield,
  kKiteShield,
  kGauntlets,
  kRobe,
  kCloak,
  kRing,
  kAmulet,
  kWizardHat,
  kBoots,
  kShirt,
  kBook,
  kScroll,
  kKey,
  kPickaxe,
  kHatchet,
  kSawTool,
  kFishingPole,
  kSewingKit,
  kPan,
  kMortar,
  kQuill,
  kBrush,
  kHoe,
  kChisel,
  kLantern,
};

// How an animated type's frames are drawn.
enum class Body : int { kHumanoid, kQuadruped, kSpider, kBat, kSlime, kGhost, kFlame, kCandle, kBrazier, kCampFire };

// Race and dress of a figure. Colours are palette indexes; features are the bits below.
constexpr uint32_t kFeatureEars = 0x01;   // pointed ears
constexpr uint32_t kFeatureTusks = 0x02;  // tusks
constexpr uint32_t kFeatureSnout = 0x04;  // a muzzle in place of a face
constexpr uint32_t kFeatureBeard = 0x08;
constexpr uint32_t kFeatureHood = 0x10;    // fur hood over the head
constexpr uint32_t kFeatureFemale = 0x20;  // long hair and a skirt
constexpr uint32_t kFeatureStocky = 0x40;  // short and broad
constexpr uint32_t kFeatureHelmet = 0x80;
constexpr uint32_t kFeatureBones = 0x100;   // skeleton: ribs and an empty face
constexpr uint32_t kFeatureWeapon = 0x200;  // carries a spear

struct FigureLook {
  uint8_t skin = 0;  // lightest skin (or fur) colour; one darker entry of its ramp shades it
  uint8_t hair = 0;
  uint8_t top = 0;     // shirt, coat or armour
  uint8_t bottom = 0;  // legs
  uint32_t features = 0;
};

struct TypeDesign {
  int number = 0;
  const char* name = "";
  int family = kFamilyItem;
  uint32_t flags = 0;
  int alignment = 0;
  int lightValue = 0;
  int lightRadius = 0;
  bool animated = false;
  ItemArt item = ItemArt::kCrate;  // still types
  Body body = Body::kHumanoid;     // animated types
  FigureLook look;
  uint8_t tint = 0;  // main colour of items drawn in several colours (potions, cloth, gems...)

  // Filled in from the list order: the icon tile (still) or the first frame tile (animated), the
  // number of frames and the animation definition number (animated only).
  int tile = 0;
  int frames = 1;
  int animation = 0;
};

// The whole list, in type number order, with tile and animation numbers assigned.
const std::vector<TypeDesign>& TypeCatalogue();
// The design of type number n, or null.
const TypeDesign* FindTypeDesign(int number);

// Type numbers other parts of the data set place in the world.
namespace types {
constexpr int kPillar = 1;
constexpr int kWallBlock = 2;
constexpr int kFence = 3;
constexpr int kSignpost = 4;
constexpr int kBarrel = 5;
constexpr int kCrate = 6;
constexpr int kTable = 7;
constexpr int kAnvil = 8;
constexpr int kWell = 9;
constexpr int kShip = 10;
constexpr int kDeadBody = 12;
constexpr int kGrave = 13;
constexpr int kTorch = 64;
constexpr int kWallTorch = 65;
constexpr int kLampPost = 66;
constexpr int kCampFire = 67;
constexpr int kBrazier = 68;
constexpr int kCandle = 69;
constexpr int kLantern = 70;
constexpr int kBackpack = 100;
constexpr int kBag = 101;
constexpr int kChest = 102;
constexpr int kBankBox = 103;
constexpr int kGold = 120;
constexpr int kArrows = 121;
constexpr int kBread = 123;
constexpr int kApple = 124;
constexpr int kFish = 125;
constexpr int kLogs = 127;
constexpr int kOre = 128;
constexpr int kBandages = 129;
constexpr int kHealPotion = 130;
constexpr int kManaPotion = 131;
constexpr int kDagger = 200;
constexpr int kShortSword = 201;
constexpr int kLongSword = 202;
constexpr int kMace = 203;
constexpr int kBattleAxe = 205;
constexpr int kShortBow = 207;
constexpr int kStaff = 209;
constexpr int kLeatherArmour = 240;
constexpr int kChainMail = 241;
constexpr int kHelmet = 243;
constexpr int kWoodenShield = 245;
constexpr int kRobe = 270;
constexpr int kCloak = 271;
constexpr int kBoots = 275;
constexpr int kBook = 300;
constexpr int kScroll = 301;
constexpr int kPickaxe = 303;
constexpr int kHatchet = 304;
constexpr int kSmithHammer = 305;
constexpr int kFishingPole = 306;
constexpr int kGuard = 400;
constexpr int kMerchant = 401;
constexpr int kBlacksmith = 402;
constexpr int kBaker = 403;
constexpr int kInnkeeper = 404;
constexpr int kHealer = 405;
constexpr int kBanker = 406;
constexpr int kFarmer = 407;
constexpr int kFisherman = 408;
constexpr int kVillager = 409;
constexpr int kMage = 410;
constexpr int kTailor = 411;
constexpr int kDog = 412;  // the farm's dogs, and the pups players keep
constexpr int kRat = 500;
constexpr int kBat = 501;
constexpr int kWolf = 502;
constexpr int kSpider = 503;
constexpr int kSkeleton = 504;
constexpr int kGoblin = 505;
constexpr int kOrcBrute = 506;
constexpr int kTroll = 507;
constexpr int kSlime = 508;
constexpr int kZombie = 509;
constexpr int kSnowBear = 510;
constexpr int kFireDrake = 511;
constexpr int kFirstFigure = 1024;  // the sixteen figures of character creation
constexpr int kLastFigure = 1039;
constexpr int kGhost = 1040;
}  // namespace types

}  // namespace datagen
