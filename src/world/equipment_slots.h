#pragma once
// The paperdoll's six slots and the object families they hold, shared by the client's statistics
// window and the server's equipment rules.
#include <array>
#include <cstdint>

constexpr int32_t kFamilyTrinket = 3;  // shields and what is worn in the off hand
constexpr int32_t kFamilyWeapon = 4;
constexpr int32_t kFamilyArmour = 5;

constexpr int32_t kEquipmentSlots = 6;
// Slot 0 the weapon, 1 the off hand, 2..5 pieces of armour.
constexpr std::array<int32_t, kEquipmentSlots> kSlotFamilies = {kFamilyWeapon, kFamilyTrinket, kFamilyArmour,
                                                                kFamilyArmour, kFamilyArmour,  kFamilyArmour};

constexpr bool IsWearableFamily(int32_t family) {
  return family == kFamilyTrinket || family == kFamilyWeapon || family == kFamilyArmour;
}
