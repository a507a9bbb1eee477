/*
 * Keeps pets in three places that must agree: the keeper's list in memory, the companion mobiles
 * in the world and the rows in the followers table. Arrive builds the first two from the rows and
 * has to come before Adopt or Command, which refuse an owner without a keeper. Leave takes down
 * the list and the mobiles but not the rows. Between them Step drives Walk and Bite on each tick.
 * The character and slot identify a pet for good, while its mobile id is handed out anew at each
 * arrival.
 */
#include "server/followers.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "net/chat_channels.h"
#include "net/wire_constants.h"
#include "server/log.h"
#include "server/messages.h"
#include "world/object_type.h"
#include "world/object_type_manager.h"

namespace server {
namespace {

// The primary key on character and slot is what the conflict clause in Save relies on. Deleting a
// character removes its pets through the cascade.
constexpr std::array<std::string_view, 1> kSchema = {
    "CREATE TABLE IF NOT EXISTS followers (character INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE, "
    "slot INTEGER "
    "NOT NULL, type INTEGER NOT NULL, name TEXT NOT NULL, mode INTEGER NOT NULL, health INTEGER NOT NULL, maximum "
    "INTEGER NOT NULL, PRIMARY KEY (character, slot))",
};

// A pet this far from its owner, or on another map, catches up at once.
constexpr int kLostDistance = 8;
// Biting: a guarding pet bites once in this many ticks, an obliterating one twice as often.
constexpr uint64_t kProtectBiteTicks = 20;
constexpr uint64_t kObliterateBiteTicks = 10;
constexpr int16_t kBite = 3;

// A chosen name is saved as text with the pet, so changing this list affects only later adoptions.
constexpr std::array<const char*, 8> kPetNames = {"Bramble", "Pip",    "Rufus", "Tess",
                                                  "Biscuit", "Shadow", "Moss",  "Juniper"};

// The larger of the two axis distances, so a diagonal step counts as one: offsets of 3 and 1 give
// 3. A result of 1 or less means the same tile or one of its eight neighbours.
int Distance(const Mobile& a, int x, int y) {
  return std::max(std::abs(a.x - x), std::abs(a.y - y));
}

int Sign(int value) {
  return (value > 0) - (value < 0);
}

std::string ModeLine(const std::string& name, int mode) {
  switch (mode) {
    case Followers::kHeel:
      return name + " falls in at your heel.";
    case Followers::kCommand:
      return name + " sits and waits for your word.";
    case Followers::kProtect:
      return name + " stands guard beside you.";
    case Followers::kObliterate:
      return name + " bares its teeth at everything that moves.";
    default:
      return name + " looks at you one last time and trots off toward the farm.";
  }
}

}  // namespace

std::span<const std::string_view> FollowersSchemaStep() {
  return kSchema;
}

Followers::Followers(Database& db, World& world, const WorldData& data) : db_(db), world_(world), data_(data) {}

// Null means the owner has no keeper; an owner without pets gets an empty list. The pointer must
// not be kept past Leave, which destroys the list.
const std::vector<Follower>* Followers::PetsOf(uint32_t owner) const {
  auto found = keepers_.find(owner);
  return found != keepers_.end() ? &found->second.pets : nullptr;
}

// Takes the first direction from 1 to 8 that is walkable and holds no portal. Other pets are not
// considered, so pets that arrive together are given the same tile.
void Followers::SpotBeside(const Mobile& owner, int& x, int& y) const {
  for (int direction = 1; direction <= 8; ++direction) {
    int dx = 0, dy = 0;
    DirectionOffset(direction, dx, dy);
    if (data_.Walkable(owner.map, owner.x + dx, owner.y + dy) &&
        data_.PortalAt(owner.map, owner.x + dx, owner.y + dy) == nullptr) {
      x = owner.x + dx;
      y = owner.y + dy;
      return;
    }
  }
  x = owner.x;
  y = owner.y;
}

void Followers::Arrive(uint32_t owner, int64_t character) {
  // A repeated arrival would otherwise load the pets again while their earlier companions still
  // stood in the world.
  Leave(owner);
  const Mobile* body = world_.Find(owner);
  if (body == nullptr) return;
  // The entry is made even when no rows follow, since Adopt needs a keeper to add the first pet
  // to.
  Keeper& keeper = keepers_[owner];
  keeper.character = character;
  Statement rows =
      db_.Prepare("SELECT slot, type, name, mode, health, maximum FROM followers WHERE character = ?1 ORDER BY slot");
  rows.Bind(1, character);
  while (rows.Step()) {
    Follower pet{static_cast<int>(rows.Int(0)), NextId(),
                 static_cast<int>(rows.Int(1)), rows.Text(2),
                 static_cast<int>(rows.Int(3)), static_cast<int>(rows.Int(4)),
                 static_cast<int>(rows.Int(5))};
    // A row with a slot outside 0 to 9 is passed over but stays in the table.
    if (pet.slot < 0 || pet.slot >= kSlots) continue;
    int x = 0, y = 0;
    SpotBeside(*body, x, y);
    world_.AddCompanion(pet.id, pet.name, pet.type, body->map, x, y);
    keeper.pets.push_back(std::move(pet));
  }
}

void Followers::Leave(uint32_t owner) {
  auto found = keepers_.find(owner);
  if (found == keepers_.end()) return;
  // The ids are known only from this list, so the companions go before the entry is erased.
  for (const Follower& pet : found->second.pets) world_.RemoveCompanion(pet.id);
  keepers_.erase(found);
}

bool Followers::Adopt(uint32_t owner, std::string_view typeName) {
  auto found = keepers_.find(owner);
  const Mobile* body = world_.Find(owner);
  const int type = data_.TypeNamed(typeName);
  // Type 0 is refused along with negative results.
  if (found == keepers_.end() || body == nullptr || type <= 0) return false;
  Keeper& keeper = found->second;
  if (static_cast<int>(keeper.pets.size()) >= kMaxPets) return false;
  // Finds the lowest free slot: with pets in 0 and 2 the new one gets 1. At most two pets are
  // present here, so the result is never above 2 and stays within kSlots.
  int slot = 0;
  while (std::any_of(keeper.pets.begin(), keeper.pets.end(), [&](const Follower& pet) { return pet.slot == slot; }))
    ++slot;
  // Character 13 with slot 1 gives 14 % 8 = 6, "Moss". Slots 0 to 2 of one character give
  // different names.
  const size_t nameIndex = static_cast<size_t>(keeper.character + slot) % kPetNames.size();
  Follower pet{slot, NextId(), type, kPetNames[nameIndex], kHeel, kHealth, kHealth};
  // Saved before it enters the world, so a failed save leaves neither a companion nor a list entry
  // behind.
  if (!Save(keeper.character, pet)) return false;
  int x = 0, y = 0;
  SpotBeside(*body, x, y);
  world_.AddCompanion(pet.id, pet.name, pet.type, body->map, x, y);
  keeper.pets.push_back(std::move(pet));
  return true;
}

void Followers::SendList(PacketStream& link, uint32_t owner) const {
  const std::vector<Follower>* pets = PetsOf(owner);
  if (pets == nullptr) return;
  // Health and maximum are limited to 0 to 255 only in the message; the stored values stay as they
  // are.
  for (const Follower& pet : *pets)
    SendMessage(link, kMsgPetEntry,
                {pet.slot, pet.id, pet.mode, std::clamp(pet.health, 0, 255), std::clamp(pet.maximum, 0, 255)});
}

bool Followers::Command(PacketStream& link, uint32_t owner, int slot, int mode) {
  auto found = keepers_.find(owner);
  if (found == keepers_.end()) return false;
  Keeper& keeper = found->second;
  auto pet = std::find_if(keeper.pets.begin(), keeper.pets.end(), [&](const Follower& p) { return p.slot == slot; });
  if (pet == keeper.pets.end()) return false;
  // Written before the release below, which destroys the pet and its name.
  WriteChatLine(link, kChannelSystem, ModeLine(pet->name, mode));
  if (mode == kRelease) {
    world_.RemoveCompanion(pet->id);
    Forget(keeper.character, pet->slot);
    // Comes last because the two calls above still read the pet's id and slot.
    keeper.pets.erase(pet);
    return true;
  }
  pet->mode = mode;
  Save(keeper.character, *pet);
  return true;
}

void Followers::Walk(const Mobile& owner, const Follower& pet) {
  const Mobile* self = world_.Find(pet.id);
  if (self == nullptr) return;
  // At distance 8 the pet still walks; at 9 it is placed beside its owner.
  if (self->map != owner.map || Distance(owner, self->x, self->y) > kLostDistance) {
    int x = 0, y = 0;
    SpotBeside(owner, x, y);
    world_.PlaceCompanion(pet.id, owner.map, x, y);
    return;
  }
  if (Distance(owner, self->x, self->y) <= 1) return;
  const int dx = Sign(owner.x - self->x), dy = Sign(owner.y - self->y);
  // Straight toward the owner first, then along one axis to slip past an obstacle. With the owner
  // at 10,10 and the pet at 7,8 it tries 8,9, then 8,8, then 7,9. If all are blocked it stays put
  // until a later tick.
  const std::array<std::array<int, 2>, 3> tries = {{{dx, dy}, {dx, 0}, {0, dy}}};
  for (const auto& [sx, sy] : tries) {
    const int x = self->x + sx, y = self->y + sy;
    // When the owner is in line with the pet, one of the tries is no move at all and is skipped.
    if ((sx == 0 && sy == 0) || (x == owner.x && y == owner.y)) continue;
    if (!data_.Walkable(owner.map, x, y) || data_.PortalAt(owner.map, x, y) != nullptr) continue;
    world_.PlaceCompanion(pet.id, owner.map, x, y);
    return;
  }
}

// A guarding pet bites the first hostile creature next to it; its owner sees the blow.
void Followers::Bite(PacketStream& link, const Follower& pet) const {
  const Mobile* self = world_.Find(pet.id);
  if (self == nullptr || data_.Types() == nullptr) return;
  for (int direction = 1; direction <= 8; ++direction) {
    int dx = 0, dy = 0;
    DirectionOffset(direction, dx, dy);
    const Mobile* creature = world_.CreatureAt(self->map, self->x + dx, self->y + dy);
    const ObjectType* type = creature != nullptr ? data_.Types()->GetType(creature->type) : nullptr;
    // A creature below this alignment is passed over and the search goes on with the next
    // direction.
    if (type == nullptr || type->n_alng < kMonsterAlignment) continue;
    WriteCombatText(link, creature->id, kBite);
    return;
  }
}

void Followers::Step(uint64_t tick, const LinkOf& linkOf) {
  for (const auto& [owner, keeper] : keepers_) {
    const Mobile* body = world_.Find(owner);
    if (body == nullptr) continue;
    for (const Follower& pet : keeper.pets) {
      // A waiting pet skips Walk too, so it is not fetched even when its owner goes far away or
      // changes map.
      if (pet.mode == kCommand) continue;
      Walk(*body, pet);
      const uint64_t every = pet.mode == kObliterate ? kObliterateBiteTicks : kProtectBiteTicks;
      // Bites follow the shared tick and not a timer per pet: guarding pets bite at ticks 20 and
      // 40, obliterating ones at 10, 20, 30 and 40.
      if (pet.mode == kHeel || tick % every != 0) continue;
      // Only biting needs the link, so pets keep walking when there is none. The callback must not
      // call Arrive or Leave, which would change keepers_ during this loop.
      if (PacketStream* link = linkOf(owner)) Bite(*link, pet);
    }
  }
}

// Inserts a new pet or overwrites the row in the same slot, so Adopt and Command share it. The
// numbered parameters serve both halves of the statement and are bound once.
bool Followers::Save(int64_t character, const Follower& pet) {
  Statement save = db_.Prepare(
      "INSERT INTO followers (character, slot, type, name, mode, health, maximum) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
      "ON CONFLICT (character, slot) DO UPDATE SET type = ?3, name = ?4, mode = ?5, health = ?6, maximum = ?7");
  save.Bind(1, character).Bind(2, pet.slot).Bind(3, pet.type).Bind(4, pet.name).Bind(5, pet.mode);
  save.Bind(6, pet.health).Bind(7, pet.maximum);
  if (save.Run()) return true;
  Log(LogLevel::kError, "followers: cannot save %s of character %lld", pet.name.c_str(),
      static_cast<long long>(character));
  return false;
}

void Followers::Forget(int64_t character, int slot) {
  Statement forget = db_.Prepare("DELETE FROM followers WHERE character = ?1 AND slot = ?2");
  forget.Bind(1, character).Bind(2, slot);
  forget.Run();
}

}  // namespace server
