#pragma once
// Characters of the accounts, four slots each, with their places and skills. Positions and skills
// are written back by Save, all of them in one transaction, so a killed server loses at most the
// time since the last save and never leaves half a save behind.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/database.h"

namespace server {

constexpr int kCharacterSlots = 4;

struct CharacterSkill {
  int skill = 0;
  int level = 0;
  int value = 0;
  int64_t experience = 0;
};

struct CharacterRecord {
  int64_t id = 0;
  int64_t account = 0;
  int slot = 0;
  std::string name;
  int profession = 0;
  int figure = 0;                   // index into the figure table of character creation
  std::array<int, 4> attributes{};  // strength, intelligence, dexterity, constitution
  int map = 0;
  int x = 0;
  int y = 0;
  int level = 1;
  int64_t experience = 0;
  // The character sheet: experience to spend on skills, attribute points to spend, and the tally.
  int64_t pool = 0;
  int points = 0;
  int kills = 0;
  int deaths = 0;
  std::vector<CharacterSkill> skills;
};

enum class CreateVerdict { kCreated, kNameTaken, kSlotTaken, kFailed };

class CharacterStore {
public:
  explicit CharacterStore(Database& db);

  std::array<std::optional<CharacterRecord>, kCharacterSlots> List(int64_t account);
  std::optional<CharacterRecord> Load(int64_t account, int slot);
  // Stores a new character (its id is filled in) with its skills.
  CreateVerdict Create(CharacterRecord& character);
  bool Delete(int64_t account, int slot);
  // Positions, level, experience and skills of every given character, as one transaction.
  bool Save(std::span<const CharacterRecord* const> characters);

private:
  CharacterRecord ReadRow(const Statement& row) const;
  bool NameTaken(std::string_view name);
  bool SaveOne(const CharacterRecord& character);
  std::vector<CharacterSkill> LoadSkills(int64_t character);

  Database& db_;
  Statement list_, load_, insert_, remove_, nameTaken_, update_, skillsOf_, saveSkill_;
};

}  // namespace server
