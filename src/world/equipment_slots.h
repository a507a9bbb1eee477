#pragma once
// The paperdoll's six slots and the object families they hold, shared by the client's statistics
// window and the server's equipment rules.
#include <array>
#include <cstdint>

constexpr int32_t kFamilyWearable = 3;  // clothes, rings, amulets
constexpr int32_t kFamilyWeapon = 4;
constexpr int32_t kFamilyArmour = 5;  // body armour, helmets, shields, gauntlets

constexpr int32_t kEquipmentSlots = 6;
// Slot 0 the weapon, 1..3 pieces of armour, 4..5 what else is worn.
constexpr std::array<int32_t, kEquipmentSlots> kSlotFamilies = {kFamilyWeapon, kFamilyArmour,   kFamilyArmour,
                                                                kFamilyArmour, kFamilyWearable, kFamilyWearable};

constexpr bool IsWearableFamily(int32_t family) {
  return family == kFamilyWearable || family == kFamilyWeapon || family == kFamilyArmour;
}
