#pragma once
// The character sheet's rules: health, experience and levels, the experience pool spent on
// skills, attribute points, skills raised by their experience, what the player wears and its
// armour, blows at creatures until they fall (and rise again at home), the player's own death,
// and the look at another player. The game server calls it from a few places: entering the world,
// a step into a creature, the sheet's commands, each tick.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/wire_layout.h"
#include "server/item_rules.h"
#include "server/messages.h"
#include "server/session.h"
#include "server/world.h"
#include "server/world_data.h"

namespace server {

// The schema step of the sheet: the pool, points and tally of each character.
const std::vector<std::string_view>& CharacterSheetSchemaStep();

class CharacterSheet : public Wardrobe {
public:
  static constexpr double kCreatureReturnSeconds = 30.0;
  static constexpr double kReviveSeconds = 3.0;
  static constexpr int kPointsPerLevel = 3;
  static constexpr int kMaxAttribute = 100;

  CharacterSheet(const WorldData& data, World& world, ItemRules& items);

  // The maximum health of a character: its constitution and level.
  static int MaxHealth(const CharacterRecord& character);

  // Entering the world: full health and the whole sheet, worn things included.
  void Enter(Session& session);
  void SendStatus(Session& session, uint16_t mask = 0xFFFF);

  // The commands the sheet answers: raise an attribute, spend the pool, take something off.
  static bool Handles(uint8_t command);
  // Answers one of them, read whole; the empty text, or why the connection must end.
  std::string HandleCommand(Session& session, const wire::Fields& fields);

  // The held item onto the paperdoll: into the first free slot of its family, or in place of what
  // the first such slot holds (which goes to the backpack). False when it cannot be worn.
  bool PutOn(Session& session, uint32_t item) override;

  // A blow at the creature: the combat lines, the creature's health, the skill's and the player's
  // experience, the creature's blow back; a creature whose health is spent falls.
  void Strike(Session& session, const Mobile& creature);
  // Only creatures of a foe's alignment are fought.
  bool IsFoe(const Mobile& creature) const;
  // Creatures come home again, the dead rise.
  void Tick(double now, const std::vector<Session*>& players);

  // What a player sees of another: name, level and profession, tally, and the players near it.
  void Look(Session& viewer, const Session& other, const std::vector<const Session*>& near);

  // The wire type of what is worn in a slot (0 for nothing).
  std::array<uint32_t, 6> Worn(const Session& session) const;
  int Armour(const Session& session) const;
  // Raises a skill's experience (and with it its level, by its difficulty's table); the client is
  // told with the gain message, which it applies the same way.
  void GainSkillExperience(Session& session, int skill, int amount);
  // The player's experience, and the pool with it when earned by a kill; levels follow.
  void GainExperience(Session& session, int amount, bool toPool);

private:
  struct FallenCreature {
    uint32_t id;
    double returns;
  };
  std::string OnRaise(Session& session, const wire::Fields& fields);
  std::string OnSpend(Session& session, const wire::Fields& fields);
  std::string OnTakeOff(Session& session, const wire::Fields& fields);
  int WeaponSkill(const Session& session) const;
  int BlowDamage(const Session& session) const;
  void Die(Session& session);
  CharacterSkill* SkillOf(CharacterRecord& character, int skill);
  StatusGroups Status(const Session& session) const;

  const WorldData& data_;
  World& world_;
  ItemRules& items_;
  std::unordered_map<uint32_t, int> creatureHealth_;
  std::vector<FallenCreature> fallen_;
  double now_ = 0;
};

}  // namespace server
