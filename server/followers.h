#pragma once
// Followers: the pets a player keeps, at most ten rows of which a few may be filled. A pet is a
// companion mobile of the world that walks with its owner (heel), stays where it was told
// (command), or walks along and bites the creatures that come near (protect, obliterate), until
// it is released. Pets are kept with the character in the database.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/database.h"
#include "server/world.h"
#include "server/world_data.h"

class PacketStream;

namespace server {

// The schema step that adds the followers' table.
std::span<const std::string_view> FollowersSchemaStep();

struct Follower {
  int slot = 0;
  uint32_t id = 0;  // the companion's mobile in the world
  int type = 0;
  std::string name;
  int mode = 0;
  int health = 0;
  int maximum = 0;
};

class Followers {
public:
  static constexpr int kSlots = 10;
  static constexpr int kMaxPets = 3;
  // Modes, as the pet window numbers them.
  static constexpr int kHeel = 0;
  static constexpr int kCommand = 1;
  static constexpr int kProtect = 2;
  static constexpr int kObliterate = 3;
  static constexpr int kRelease = 4;
  static constexpr int kHealth = 20;

  // The link of an owner in the world, or null.
  using LinkOf = std::function<PacketStream*(uint32_t owner)>;

  Followers(Database& db, World& world, const WorldData& data);

  // The owner's pets, as saved with the character, come into the world beside its body.
  void Arrive(uint32_t owner, int64_t character);
  // The owner leaves the world and its pets with it (they stay saved).
  void Leave(uint32_t owner);
  // A new pet of the type's name beside its owner, saved at once. False when the owner keeps as
  // many as allowed or the world has no such type.
  bool Adopt(uint32_t owner, std::string_view typeName);
  // The pet rows for the pet window: one entry per pet.
  void SendList(PacketStream& link, uint32_t owner) const;
  // A mode from the pet window for the pet in the slot: saved, and told to the owner in a line;
  // a release lets the pet go for good. False when the slot holds no pet.
  bool Command(PacketStream& link, uint32_t owner, int slot, int mode);
  // One tick of walking and biting.
  void Step(uint64_t tick, const LinkOf& linkOf);

  const std::vector<Follower>* PetsOf(uint32_t owner) const;

private:
  struct Keeper {
    int64_t character = 0;
    std::vector<Follower> pets;
  };

  // A walkable tile next to the owner (or its own tile when none is free).
  void SpotBeside(const Mobile& owner, int& x, int& y) const;
  void Walk(const Mobile& owner, const Follower& pet);
  void Bite(PacketStream& link, const Follower& pet) const;
  bool Save(int64_t character, const Follower& pet);
  void Forget(int64_t character, int slot);
  uint32_t NextId() { return kFirstCompanionId + nextId_++; }

  Database& db_;
  World& world_;
  const WorldData& data_;
  std::unordered_map<uint32_t, Keeper> keepers_;  // by owner body
  uint32_t nextId_ = 0;
};

}  // namespace server
