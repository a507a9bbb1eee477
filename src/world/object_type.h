#pragma once
// One of the 2048 object types every world thing is an instance of, and its light map. The fields
// keep the names of the keys of the type table's records ("n_alng", "li_v" ...), so a field and
// the key it is read from are found by one search.
#include <array>
#include <cstdint>
#include <memory>

// Families the client tests; every other value is a plain item.
enum ObjectFamily : int32_t {
  kFamilyScenery = 0,
  kFamilyCreature = 2,
  kFamilyWearable = 3,
  kFamilyWeapon = 4,
  kFamilyArmour = 5,
};

// Behaviour bits of ObjectType::flags.
enum ObjectTypeFlag : uint32_t {
  kTypeContainer = 0x01,
  kTypeBlocksProjectiles = 0x02,  // together with kFamilyScenery
  kTypeFixed = 0x04,
  kTypeStackable = 0x08,
  kTypeLightSource = 0x80,
};

// 21 x 21 intensities 0..63, row-major, centred on the source at row 10, column 10: the cell at
// (row, column) lights the tile (column - 10, row - 10) away from the source.
struct LightMap {
  static constexpr int kSide = 21;
  static constexpr int kCentre = 10;
  // The grid reaches kCentre tiles from the centre, so a radius above this is cut to it.
  static constexpr int kMaxRadius = 11;

  int32_t At(int row, int column) const { return cells[static_cast<size_t>(row * kSide + column)]; }

  std::array<int32_t, kSide * kSide> cells{};
};

// The fall-off of a light of value lightValue and radius lightRadius: a row factor times a column
// factor, so the centre gets V x (1 - 1 / r) and a radius of 1 or less lights nothing.
void BuildLightMap(LightMap& map, int32_t lightValue, int32_t lightRadius);

// Creatures whose alignment ("n_alng") is at least this are foes: the player may strike them (the
// server) and target them under target protection (the client); below it are townsfolk.
constexpr int32_t kMonsterAlignment = 20000;

struct ObjectType {
  static constexpr int kNameSize = 32;

  // "name": shown on labels and in the pointer's text.
  std::array<char, kNameSize> name{};
  // "anim": nonzero when the type is drawn by an instance of animation definition `icon`.
  int32_t anim = 0;
  // "icon": the still tile number, or the animation definition of an animated type.
  int32_t icon = 0;
  // "fam": the family (ObjectFamily), what the client does with such a thing.
  int32_t fam = 0;
  // "flags": behaviour bits (ObjectTypeFlag).
  uint32_t flags = 0;
  // "n_alng": a creature's alignment, which colours its name; read for creatures only, else 0.
  int32_t n_alng = 0;
  // "li_v": a light source's value, its brightness 0..63 at the centre.
  int32_t li_v = 0;
  // "li_r": a light source's radius in tiles (1 or less lights nothing).
  int32_t li_r = 0;
  std::unique_ptr<LightMap> lightMap;  // light sources only
};
