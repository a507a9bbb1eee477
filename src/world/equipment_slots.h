#pragma once
// The paperdoll's six slots and the object families they hold, shared by the client's statistics
// window and the server's equipment rules.
#include <array>
#include <cstdint>

#include "world/object_type.h"

constexpr int32_t kEquipmentSlots = 6;
// Slot 0 the weapon, 1..3 pieces of armour (body armour, helmets, shields, gauntlets), 4..5 what
// else is worn (clothes, rings, amulets).
constexpr std::array<int32_t, kEquipmentSlots> kSlotFamilies = {kFamilyWeapon, kFamilyArmour,   kFamilyArmour,
                                                                kFamilyArmour, kFamilyWearable, kFamilyWearable};

constexpr bool IsWearableFamily(int32_t family) {
  return family == kFamilyWearable || family == kFamilyWeapon || family == kFamilyArmour;
}
