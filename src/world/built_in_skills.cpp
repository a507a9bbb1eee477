/*
 * Supplies the fixed table of built-in skill names and flags, bracketed by a "None" entry at index
 * 0 and an entry with an empty name at the end. Order matters to code that indexes the table, so a
 * new skill must not shift the entries before it or after it.
 */
#include "world/skill_manager.h"

namespace {

// Copies at most size - 1 characters into a zeroed array, so a longer name is cut and still
// terminated. Being constexpr, it lets the table be filled before any code runs.
constexpr BuiltInSkill Skill(const char* name, int32_t flag) {
  BuiltInSkill skill{{}, flag, 0};
  for (size_t i = 0; name[i] != '\0' && i + 1 < skill.name.size(); ++i) skill.name[i] = name[i];
  return skill;
}

}  // namespace

// The flag marks the skills that were once left out of the total; the windows name skills from
// the Skills file instead.
const std::array<BuiltInSkill, kBuiltInSkillCount + 1> kBuiltInSkills = {
    Skill("None", 0),
    Skill("Snooping", 1),
    Skill("Hiding", 1),
    Skill("Poisoning", 1),
    Skill("Identify Item", 1),
    Skill("Healing", 0),
    Skill("Lock Picking", 0),
    Skill("Taming", 1),
    Skill("Fire Magic", 0),
    Skill("Earth Magic", 0),
    Skill("Water Magic", 0),
    Skill("Air Magic", 0),
    Skill("Combat Knowledge", 0),
    Skill("Dagger Combat", 0),
    Skill("Mace Combat", 0),
    Skill("Sword Combat", 0),
    Skill("Axe Combat", 0),
    Skill("Polearm Combat", 0),
    Skill("Archery", 0),
    Skill("Dodging", 0),
    Skill("Defending", 0),
    Skill("Resist Poison", 0),
    Skill("Resist Fire Magic", 0),
    Skill("Resist Water Magic", 0),
    Skill("Resist Air Magic", 0),
    Skill("Resist Earth Magic", 0),
    Skill("Inscription", 0),
    Skill("Alchemy", 0),
    Skill("Blacksmithing", 0),
    Skill("Craftmanship", 0),
    Skill("Tailoring", 0),
    Skill("Artistry", 0),
    Skill("Lumberjacking", 0),
    Skill("Fishing", 0),
    Skill("Mining", 0),
    Skill("Agriculturing", 0),
    Skill("Wood Working", 0),
    Skill("Cooking", 0),
    Skill("Masonry", 0),
    Skill("", 0),
};
