/*
 * Applies the rules of a character's progress and fights to its session and record, and writes
 * each result to the player's link. Status gathers the session, the record and the item store into
 * one structure, and SendStatus sends the chosen groups of it after a change. Strike feeds the two
 * experience methods and may end in Die. Tick supplies the clock that deaths and creature returns
 * are timed by, and later undoes both. Creature health is kept here by creature id, so players
 * striking the same creature wear down one shared total.
 */
#include "server/character_sheet.h"

#include <algorithm>

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "server/character_rules.h"
#include "server/log.h"
#include "world/equipment_slots.h"
#include "world/experience_tables.h"
#include "world/object_type.h"
#include "world/object_type_manager.h"
#include "world/skill_manager.h"

namespace server {
namespace {

constexpr uint16_t kStatusHealth = 0x0001;
constexpr uint16_t kStatusLevel = 0x0004;
constexpr uint16_t kStatusAttributes = 0x0008;
constexpr uint16_t kStatusArmour = 0x0020;
constexpr uint16_t kStatusWorn = 0x0FC0;
constexpr uint16_t kStatusAlignmentAndGuild = 0x6000;

constexpr int kCreatureHealth = 24;
constexpr int kBaseDamage = 3;
constexpr int kWeaponDamage = 3;
// The strike count modulo this adds 0 to 3 to a blow, so damage cycles instead of being random.
constexpr int kDamageSpread = 4;
constexpr int kCreatureDamage = 2;
constexpr int kSkillExperiencePerBlow = 12;
constexpr int kExperiencePerBlow = 5;
constexpr int kExperiencePerKill = 400;
constexpr int kArmourPerPiece = 3;
constexpr int kArmourPerWearable = 1;
constexpr int kMaxSkill = 100;

// Skills of the data set's skill file, by number.
constexpr int kCombatKnowledge = 12;
constexpr int kDaggerCombat = 13;
constexpr int kMaceCombat = 14;
constexpr int kSwordCombat = 15;
constexpr int kAxeCombat = 16;
constexpr int kPolearmCombat = 17;
constexpr int kArchery = 18;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

// Each column is NOT NULL with a default of 0, so characters already stored get zeros when the
// step runs.
const std::vector<std::string_view>& CharacterSheetSchemaStep() {
  static const std::vector<std::string_view> step = {
      "ALTER TABLE characters ADD COLUMN pool INTEGER NOT NULL DEFAULT 0",
      "ALTER TABLE characters ADD COLUMN points INTEGER NOT NULL DEFAULT 0",
      "ALTER TABLE characters ADD COLUMN kills INTEGER NOT NULL DEFAULT 0",
      "ALTER TABLE characters ADD COLUMN deaths INTEGER NOT NULL DEFAULT 0",
  };
  return step;
}

CharacterSheet::CharacterSheet(const WorldData& data, World& world, ItemRules& items)
    : data_(data), world_(world), items_(items) {}

// Constitution 10 at level 3 gives 30 + 40 + 4 = 74.
int CharacterSheet::MaxHealth(const CharacterRecord& c) {
  return 30 + 4 * c.attributes[3] + 2 * (c.level - 1);
}

bool CharacterSheet::Handles(uint8_t command) {
  return command == kCmdRaiseAttribute || command == kCmdSpendExperience || command == kCmdTakeOff;
}

// ---- the status message

std::array<uint32_t, 6> CharacterSheet::Worn(const Session& session) const {
  std::array<uint32_t, 6> worn{};
  if (!session.character) return worn;
  ItemPlace holder{ItemWhere::kWorn, session.character->id, 0, 0, 0};
  // A worn item keeps its slot number in place.x. Numbers outside the slots are skipped, as they
  // would index past the array. The result holds item ids, with 0 for an empty slot.
  for (const Item* item : items_.Store().List(holder))
    if (item->place.x >= 0 && item->place.x < kEquipmentSlots) worn[static_cast<size_t>(item->place.x)] = item->id;
  return worn;
}

// Summed afresh from the worn items at each call, so there is no cached value to update when
// something is put on or taken off. Two pieces of the armour family and one wearable give 3 + 3 +
// 1 = 7.
int CharacterSheet::Armour(const Session& session) const {
  int armour = 0;
  for (uint32_t id : Worn(session)) {
    const Item* item = id != 0 ? items_.Store().Find(id) : nullptr;
    if (item == nullptr) continue;
    const int family = data_.TypeFamily(item->type);
    armour += family == kFamilyArmour ? kArmourPerPiece : family == kFamilyWearable ? kArmourPerWearable : 0;
  }
  return armour;
}

// Dereferences the character without a check, so callers must have made sure the session has one.
StatusGroups CharacterSheet::Status(const Session& session) const {
  StatusGroups status;
  const CharacterRecord& c = *session.character;
  status.health = session.health;
  status.maxHealth = MaxHealth(c);
  status.level = c.level;
  // Totals beyond the 32-bit range are sent as INT32_MAX instead of wrapping round to a wrong
  // number.
  status.experience = static_cast<int32_t>(std::min<int64_t>(c.experience, INT32_MAX));
  status.experiencePool = static_cast<int32_t>(std::min<int64_t>(c.pool, INT32_MAX));
  // The four attributes go to the even places 0, 2, 4 and 6; the odd places between them are not
  // written here.
  for (size_t i = 0; i < 4; ++i) status.attributes[i * 2] = static_cast<uint8_t>(c.attributes[i]);
  status.attributes[8] = static_cast<uint8_t>(std::min(255, c.attributes[3] * 2));  // stamina
  status.attributes[9] = static_cast<uint8_t>(std::clamp(c.points, 0, 255));
  status.armour = Armour(session);
  const std::array<uint32_t, 6> worn = Worn(session);
  for (size_t slot = 0; slot < worn.size(); ++slot) {
    status.worn[slot] = worn[slot];
    const Item* item = worn[slot] != 0 ? items_.Store().Find(worn[slot]) : nullptr;
    // An id the store cannot find still goes out as worn, but with type 0.
    status.wornTypes[slot] = item != nullptr ? item->type : 0;
  }
  status.guild = session.guild;
  return status;
}

// The mask picks the groups to send, and the top three bits are cleared whatever the caller asks:
// the default 0xFFFF becomes 0x1FFF.
void CharacterSheet::SendStatus(Session& session, uint16_t mask) {
  if (!session.character) return;
  // The guild name stays the guild's to send; the sheet sends everything else.
  const auto groups = static_cast<uint16_t>(mask & ~kStatusAlignmentAndGuild & 0x1FFF);
  WritePlayerStatus(*session.link, Status(session), groups);
}

void CharacterSheet::Enter(Session& session) {
  if (!session.character) return;
  // Health must be set before the status is written, because Status copies it from the session.
  session.health = MaxHealth(*session.character);
  session.dead = false;
  WritePlayerStatus(*session.link, Status(session));
  WriteKillCount(*session.link, session.character->kills, session.character->deaths);
}

// ---- experience, levels and skills

CharacterSkill* CharacterSheet::SkillOf(CharacterRecord& c, int skill) {
  // The pointer leads into the skills vector, so adding a skill may invalidate it.
  for (CharacterSkill& known : c.skills)
    if (known.skill == skill) return &known;
  return nullptr;
}

// A first gain in a skill the character lacks starts it at level 0. The stored record takes the
// whole amount at once, while the messages split it: 40000 goes out as 32767 and then 7233.
void CharacterSheet::GainSkillExperience(Session& session, int skill, int amount) {
  if (!session.character || amount <= 0) return;
  const SkillRecord* record = data_.Skills() != nullptr ? data_.Skills()->GetSkill(skill) : nullptr;
  if (record == nullptr) return;
  CharacterSkill* known = SkillOf(*session.character, skill);
  if (known == nullptr) {
    session.character->skills.push_back({skill, 0, 0, 0});
    // The pointer is taken after the push, since growing the vector can move its elements.
    known = &session.character->skills.back();
  }
  known->experience += amount;
  // A loop, since one large gain may pass several levels; which experience table applies comes
  // from the skill's own record.
  while (known->level < kMaxSkill && known->experience >= ExperienceForSkillLevel(record->tbl, known->level + 1))
    ++known->level;
  // The gain message carries a signed short: a larger gain goes in several.
  for (int left = amount; left > 0; left -= INT16_MAX)
    WriteSkillExperience(*session.link, static_cast<uint8_t>(skill), static_cast<int16_t>(std::min(left, INT16_MAX)));
}

// Experience only accumulates, and levels are derived by comparing the total with each next
// threshold, so one gain can bring several levels with 3 points for each. Reaching a level also
// restores full health. The status goes out even when no level was gained, because the experience
// has changed.
void CharacterSheet::GainExperience(Session& session, int amount, bool toPool) {
  if (!session.character || amount <= 0) return;
  CharacterRecord& c = *session.character;
  c.experience += amount;
  if (toPool) c.pool += amount;
  bool levelled = false;
  while (c.level < kMaxPlayerLevel && c.experience >= LevelExperience(c.level + 1)) {
    ++c.level;
    c.points += kPointsPerLevel;
    levelled = true;
  }
  if (levelled) {
    session.health = MaxHealth(c);
    WriteChatLine(*session.link, 0, "You have reached level " + std::to_string(c.level) + "!");
  }
  SendStatus(session, kStatusHealth | kStatusLevel | kStatusAttributes);
}

// ---- the sheet's commands

std::string CharacterSheet::HandleCommand(Session& session, const wire::Fields& fields) {
  // An empty text keeps the connection open, so a command from a session without a character is
  // ignored, not punished.
  if (!session.character) return {};
  switch (fields.type) {
    case kCmdRaiseAttribute:
      return OnRaise(session, fields);
    case kCmdSpendExperience:
      return OnSpend(session, fields);
    case kCmdTakeOff:
      return OnTakeOff(session, fields);
    default:
      return {};
  }
}

std::string CharacterSheet::OnRaise(Session& session, const wire::Fields& fields) {
  const int64_t attribute = fields.Number("attribute");
  // Refused before the number is used as an index; the text returned ends the connection.
  if (attribute < 0 || attribute > 3) return "attribute " + std::to_string(attribute);
  CharacterRecord& c = *session.character;
  int& value = c.attributes[static_cast<size_t>(attribute)];
  // A raise the client could not have offered (no points, at the top) changes nothing; the status
  // sent back puts its buttons right.
  if (c.points > 0 && value < kMaxAttribute) {
    ++value;
    --c.points;
  }
  // The health group goes along because raising constitution raises the maximum; current health
  // stays as it was.
  SendStatus(session, kStatusHealth | kStatusAttributes);
  return {};
}

std::string CharacterSheet::OnSpend(Session& session, const wire::Fields& fields) {
  const int64_t skill = fields.Number("skill");
  const int64_t amount = fields.Number("amount");
  // A negative amount would pass the pool check below and add to the pool when subtracted, so it
  // ends the connection here.
  if (amount <= 0) return "spent " + std::to_string(amount) + " experience";
  CharacterRecord& c = *session.character;
  const CharacterSkill* known = SkillOf(c, static_cast<int>(skill));
  const SkillRecord* record = data_.Skills() != nullptr ? data_.Skills()->GetSkill(static_cast<int>(skill)) : nullptr;
  // Only a skill the player has begun and not finished, and only out of what the pool holds.
  if (known == nullptr || record == nullptr || record->notCounted != 0 || record->cls != 0 || known->level < 1 ||
      known->level >= kMaxSkill || amount > c.pool) {
    SendStatus(session, kStatusLevel);
    return {};
  }
  // Spending lowers only the pool, never the total experience, so it cannot cost the character a
  // level.
  c.pool -= amount;
  GainSkillExperience(session, static_cast<int>(skill), static_cast<int>(amount));
  SendStatus(session, kStatusLevel);
  return {};
}

std::string CharacterSheet::OnTakeOff(Session& session, const wire::Fields& fields) {
  const int64_t slot = fields.Number("slot");
  if (slot < 0 || slot >= kEquipmentSlots) return "take off slot " + std::to_string(slot);
  const uint32_t id = Worn(session)[static_cast<size_t>(slot)];
  // The hand holds one item, so nothing is taken off while it is full. The client's drag is
  // cancelled and the worn groups are sent again to restore its picture.
  if (id == 0 || session.items.held != 0) {
    WriteBare(*session.link, kMsgCancelDrag);
    SendStatus(session, kStatusWorn | kStatusArmour);
    return {};
  }
  // Taken off, it goes into the backpack and is in hand: where the player drops it, it goes.
  ItemBatch batch(items_.Store());
  if (!batch.Move(id, ItemPlace::Backpack(session.character->id)) || !batch.Commit()) {
    WriteBare(*session.link, kMsgCancelDrag);
    SendStatus(session, kStatusWorn | kStatusArmour);
    return {};
  }
  // Announced and put in hand only after the commit succeeded, so a failed move leaves the held
  // item unchanged.
  items_.Announce(batch.Changes());
  session.items.held = id;
  SendStatus(session, kStatusWorn | kStatusArmour);
  return {};
}

// Works in two passes over the slots: the first looks for an empty one of the item's family, the
// second, run only if that fails, takes the first of the family and notes what it holds. With two
// slots of one family, the first full and the second empty, the item goes into the second; with
// both full, it replaces the first.
bool CharacterSheet::PutOn(Session& session, uint32_t id) {
  const Item* item = items_.Store().Find(id);
  if (item == nullptr || !session.character) return false;
  const int family = data_.TypeFamily(item->type);
  if (!IsWearableFamily(family)) return false;
  const std::array<uint32_t, 6> worn = Worn(session);
  int slot = -1;
  for (int s = 0; s < kEquipmentSlots && slot < 0; ++s)
    if (kSlotFamilies[static_cast<size_t>(s)] == family && worn[static_cast<size_t>(s)] == 0) slot = s;
  uint32_t replaced = 0;
  for (int s = 0; s < kEquipmentSlots && slot < 0; ++s) {
    if (kSlotFamilies[static_cast<size_t>(s)] != family) continue;
    slot = s;
    replaced = worn[static_cast<size_t>(s)];
  }
  if (slot < 0) return false;
  // One change: what the slot held goes to the backpack as the new thing goes on.
  ItemBatch batch(items_.Store());
  // Returning here leaves the batch uncommitted.
  if (replaced != 0 && !batch.Move(replaced, ItemPlace::Backpack(session.character->id))) return false;
  if (!batch.Move(id, ItemPlace{ItemWhere::kWorn, session.character->id, 0, slot, 0}) || !batch.Commit()) return false;
  items_.Announce(batch.Changes());
  SendStatus(session, kStatusWorn | kStatusArmour);
  return true;
}

// ---- combat

int CharacterSheet::WeaponSkill(const Session& session) const {
  // Slot 0 is the one read as the weapon in hand.
  const uint32_t weapon = Worn(session)[0];
  const Item* item = weapon != 0 ? items_.Store().Find(weapon) : nullptr;
  if (item == nullptr) return kCombatKnowledge;
  const std::string name = data_.TypeName(item->type);
  // Matching is by lower-case part of the type's name and the first match wins, so the order of
  // these tests matters. A crossbow counts as archery through "bow"; an unmatched name trains the
  // same skill as an empty hand.
  if (Contains(name, "dagger")) return kDaggerCombat;
  if (Contains(name, "sword")) return kSwordCombat;
  if (Contains(name, "mace") || Contains(name, "hammer")) return kMaceCombat;
  if (Contains(name, "axe")) return kAxeCombat;
  if (Contains(name, "halberd") || Contains(name, "spear")) return kPolearmCombat;
  if (Contains(name, "bow")) return kArchery;
  return kCombatKnowledge;
}

int CharacterSheet::BlowDamage(const Session& session) const {
  const CharacterRecord& c = *session.character;
  const bool armed = Worn(session)[0] != 0;
  // With attributes[0] at 12, a weapon and a strike count of 5, this is 3 + 2 + 3 + 1 = 9.
  return kBaseDamage + c.attributes[0] / 5 + (armed ? kWeaponDamage : 0) + session.strikes % kDamageSpread;
}

bool CharacterSheet::IsFoe(const Mobile& creature) const {
  const ObjectType* type = data_.Types() != nullptr ? data_.Types()->GetType(creature.type) : nullptr;
  // A creature whose type is unknown is not a foe, so it cannot be struck.
  return type != nullptr && type->n_alng >= kMonsterAlignment;
}

void CharacterSheet::Strike(Session& session, const Mobile& creature) {
  // Townsfolk keep the town going (merchants, the farmer, the innkeeper): stepping into one is no
  // blow, only a step that does not happen.
  if (!session.character || session.dead || !IsFoe(creature)) return;
  PacketStream& link = *session.link;
  const uint32_t id = creature.id;
  // Full health is entered only at the first blow; later blows find the entry and go on from what
  // is left.
  auto [entry, fresh] = creatureHealth_.try_emplace(id, kCreatureHealth);
  // Counted before the damage is worked out, as both this blow and the one struck back read the
  // count.
  session.strikes++;
  const int dealt = BlowDamage(session);
  entry->second -= dealt;
  WriteCombatText(link, id, static_cast<int16_t>(dealt));
  WriteTargetHealth(link, std::max(0, entry->second), kCreatureHealth);
  GainSkillExperience(session, WeaponSkill(session), kSkillExperiencePerBlow);
  if (entry->second <= 0) {
    // Dropping the entry lets the creature start at full health when it is fought again after its
    // return.
    creatureHealth_.erase(entry);
    world_.FellCreature(id);
    fallen_.push_back({id, now_ + kCreatureReturnSeconds});
    CharacterRecord& c = *session.character;
    ++c.kills;
    WriteChatLine(link, 0, "You have slain the " + creature.name + ".");
    WriteKillCount(link, c.kills, c.deaths);
    GainExperience(session, kExperiencePerKill, true);
    return;
  }
  GainExperience(session, kExperiencePerBlow, false);
  // The creature strikes back; armour takes some of it.
  const int taken = std::max(1, kCreatureDamage + session.strikes % kDamageSpread - Armour(session) / 4);
  session.health -= taken;
  WriteCombatText(link, id, static_cast<int16_t>(-taken));
  if (session.health <= 0) {
    Die(session);
    return;
  }
  SendStatus(session, kStatusHealth);
}

void CharacterSheet::Die(Session& session) {
  CharacterRecord& c = *session.character;
  // Set to exactly 0, since the last blow may have taken it below and the status sends this value.
  session.health = 0;
  session.dead = true;
  session.reviveAt = now_ + kReviveSeconds;
  ++c.deaths;
  WriteBare(*session.link, kMsgPlayerDied);
  WriteKillCount(*session.link, c.kills, c.deaths);
  SendStatus(session, kStatusHealth);
}

void CharacterSheet::Tick(double now, const std::vector<Session*>& players) {
  // Stored first, because Strike and Die between ticks reckon their return times from it.
  now_ = now;
  std::erase_if(fallen_, [&](const FallenCreature& fallen) {
    if (fallen.returns > now) return false;
    world_.ReturnCreature(fallen.id);
    return true;
  });
  for (Session* session : players) {
    // Players still waiting out their death are passed over until a tick reaches their time.
    if (!session->dead || session->reviveAt > now || !session->character) continue;
    session->dead = false;
    session->health = MaxHealth(*session->character);
    WriteBare(*session->link, kMsgPlayerRevived);
    SendStatus(*session, kStatusHealth);
  }
}

// ---- looking at another

void CharacterSheet::Look(Session& viewer, const Session& other, const std::vector<const Session*>& near) {
  if (!other.character) return;
  const CharacterRecord& c = *other.character;
  std::array<ListedPlayer, 6> listed{};
  // The player looked at always takes the first row, which leaves five for those nearby; further
  // ones are dropped and unused rows stay zeroed.
  listed[0] = {other.bodyId, FigureType(c.figure)};
  size_t row = 1;
  for (const Session* next : near) {
    if (row >= listed.size()) break;
    // Skips the player already listed first, who may also appear among those nearby.
    if (next == &other || !next->character) continue;
    listed[row++] = {next->bodyId, FigureType(next->character->figure)};
  }
  WriteOtherPlayers(*viewer.link, c.name, CharacterLine(c), c.kills, c.deaths, listed);
}

}  // namespace server
