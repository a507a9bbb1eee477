#pragma once
// The rules of the items: which container windows a player may open and keep open, what may be
// picked up and where it may be dropped, using and inspecting things, and telling every player
// concerned what changed. It owns the ItemStore; the game server calls it from a few places
// (start, entering and leaving the world, each step, and the commands it names in Handles).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/wire_layout.h"
#include "server/items.h"
#include "server/session.h"
#include "server/world.h"
#include "server/world_data.h"

namespace server {

// What the equipment does with the item held over the paperdoll: wears it (true) or not.
class Wardrobe {
public:
  virtual ~Wardrobe() = default;
  virtual bool PutOn(Session& session, uint32_t item) = 0;
};

class ItemRules {
public:
  ItemRules(Database& db, const WorldData& data, World& world);

  // Reads the ground and chest items, fills the chests never filled before and lays the ground
  // items in the world. False when the items cannot be read.
  bool Start();
  ItemStore& Store() { return store_; }
  // Who dresses the player when an item is dropped onto the paperdoll (none: it cannot be worn).
  void SetWardrobe(Wardrobe* wardrobe) { wardrobe_ = wardrobe; }
  const ItemStore& Store() const { return store_; }

  // A character enters the world: its items are read, a character that never had one gets the
  // starter kit, and the backpack window opens with its contents. After the world entry message.
  void Enter(Session& session);
  // The item on the pointer stays where it was (a part taken from a stack joins it again); the
  // character's items leave memory.
  void Leave(Session& session);
  // After a step: windows the player walked away from are forgotten (the client closes them).
  void PlayerMoved(Session& session);

  // The commands the items answer: pick-up, drop, use, the amount, the target answers for an
  // inspection and the inspect key.
  static bool Handles(uint8_t command);
  // Answers one of them, read whole; the empty text, or why the connection must end.
  std::string HandleCommand(Session& session, const wire::Fields& fields);
  // An item whose type stacks (its commands carry an amount).
  bool IsStackableItem(int64_t id) const;

  // Tells every player concerned what a committed batch changed: 99 for an item leaving a
  // window, 98 for one coming into one (or moving in it), and the ground's 127 and 137 through
  // the world. Removals go first, so an item that moves from the ground into a window is deleted
  // by the client before its 98 creates it again.
  void Announce(const std::vector<ItemChange>& changes);
  // Makes the item known to the player before any message whose layout depends on knowing it (a
  // trade offer carries an amount only for a stackable item): its 98 with the container it lies
  // in (the client learns its type even with that window closed), or its 127 on the ground.
  void Acquaint(Session& session, const Item& item);
  // The object id of a holder's window (0 for the ground and worn items).
  uint32_t ContainerObject(const ItemPlace& holder) const;

private:
  struct Chest {
    ContainerHome home;
    uint32_t object = 0;
    int64_t key = 0;
  };
  bool FillChests();
  void GiveStarterKit(Session& session);
  void Open(Session& session, const OpenContainer& window);
  void SendContents(Session& session, const OpenContainer& window);
  bool Reaches(Session& session, int map, int x, int y) const;
  const OpenContainer* OpenWindow(const Session& session, uint32_t object) const;
  const OpenContainer* WindowOf(const Session& session, const ItemPlace& holder) const;
  // The item a player may take in hand or aim at: in its backpack, in a window it has open, or
  // on the ground within reach. Null otherwise.
  const Item* Reachable(Session& session, uint32_t id) const;
  bool HeldByAnother(const Session& session, uint32_t id) const;
  const Chest* ChestOf(uint32_t object) const;
  bool Stackable(int type) const;
  void Say(Session& session, std::string_view text);

  void OnPickUp(Session& session, const wire::Fields& fields);
  void OnAmount(Session& session, const wire::Fields& fields);
  std::string OnDrop(Session& session, const wire::Fields& fields);
  void CarryOut(Session& session, const PlayerItems::Drop& drop);
  void DropOnto(Session& session, uint32_t target, int x, int y);
  void DropOnTile(Session& session, int x, int y);
  void PutInto(Session& session, const ItemPlace& holder, int x, int y);
  void Refuse(Session& session, std::string_view why = {});
  void ReleaseHeld(Session& session);
  void OnUse(Session& session, const wire::Fields& fields);
  void UseItem(Session& session, const Item& item);
  void OnPlayerAction(Session& session, const wire::Fields& fields);
  void OnTargetObject(Session& session, const wire::Fields& fields);
  void Inspect(Session& session, const Item& item);
  // Writes one batch's changes, or tells the player it failed.
  bool Finish(Session& session, ItemBatch& batch);
  void Show(Session& session, const Item& item);

  const WorldData& data_;
  World& world_;
  Database& db_;
  ItemStore store_;
  Wardrobe* wardrobe_ = nullptr;
  std::vector<Chest> chests_;
  std::unordered_map<int64_t, Session*> players_;  // by character row
  int breadType_ = -1;
  int daggerType_ = -1;
  std::vector<int> foodTypes_;
  Statement hadKit_, gaveKit_, chestFilled_, fillChest_;
};

}  // namespace server
