/*
 * Moves items between the ground, backpacks, banks and chests on the players' commands and shows
 * each change to those who can see it. A drag spans several commands: OnPickUp notes the item in
 * session.items.held, OnAmount may split its stack, and OnDrop leads to CarryOut, which ends in a
 * move, a merge, wearing it or a refusal. Changes to the store are gathered in an ItemBatch;
 * Finish commits it and only then lets Announce tell the players. Start must succeed before
 * players come in, and each session goes through Enter before its commands and Leave after them,
 * since players_ holds bare pointers to sessions.
 */
#include "server/item_rules.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "net/chat_channels.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "server/item_messages.h"
#include "server/log.h"
#include "server/messages.h"
#include "world/object_type.h"

namespace server {
namespace {

// What a new character starts with.
constexpr int32_t kStarterGold = 100;
constexpr int32_t kStarterBread = 5;
// The target cursor of an inspection: any object.
constexpr uint8_t kCursorAnyObject = 1;
// Values of the player action command.
constexpr uint8_t kActionInspect = 4;
// A drop onto an object names no place inside a window.
constexpr int kNoPlace = -1;
// The client's drop place is the pointer in the item area less 8 (the icon centred on it), so an
// edge of the window gives a little below 0 or past the last place: those are moved inside. A
// place further out than the window is a forged one.
constexpr int kMinDropPlace = -16;
constexpr int kMaxDropPlace = 144;

// Reach is the square of nine tiles around the body, diagonals included: from (10, 10) the tile
// (11, 9) is within reach and (12, 10) is not.
bool WithinReach(int map, int x, int y, int bodyMap, int bodyX, int bodyY) {
  return map == bodyMap && std::abs(x - bodyX) <= 1 && std::abs(y - bodyY) <= 1;
}

}  // namespace

ItemRules::ItemRules(Database& db, const WorldData& data, World& world)
    : data_(data),
      world_(world),
      db_(db),
      store_(db),
      hadKit_(db.Prepare("SELECT 1 FROM starter_kits WHERE character = ?1")),
      gaveKit_(db.Prepare("INSERT OR IGNORE INTO starter_kits (character) VALUES (?1)")),
      chestFilled_(db.Prepare("SELECT 1 FROM filled_chests WHERE key = ?1")),
      fillChest_(db.Prepare("INSERT OR IGNORE INTO filled_chests (key) VALUES (?1)")) {
  for (const ContainerHome& home : data_.Containers()) {
    Chest chest;
    chest.home = home;
    chest.object = kFirstObjectId + static_cast<uint32_t>(home.objectIndex);
    // The key is made from the chest's place and is what the database stores, while the object id
    // follows the chest's index in the data. Contents therefore stay with the place even if the
    // objects are numbered anew.
    chest.key = ChestKey(home.place.map, home.place.x, home.place.y);
    chests_.push_back(chest);
  }
  // The rules know a few types by name, so that they follow the data set's numbering.
  store_.SetGoldType(data_.TypeNamed("gold coins"));
  // A negative type means that the data set has no such name; the starter kit and the food list
  // then go without it.
  breadType_ = data_.TypeNamed("bread");
  daggerType_ = data_.TypeNamed("dagger");
  for (std::string_view food : {"bread", "apple", "fish", "cooked meat"})
    if (int type = data_.TypeNamed(food); type >= 0) foodTypes_.push_back(type);
}

// The store is loaded before the chests are filled, and loose items are put into the world last,
// from the finished store. The ground of a map is listed as one holder, and each item's own place
// gives its tile. False means that loading or filling failed.
bool ItemRules::Start() {
  if (!store_.Load() || !FillChests()) return false;
  for (const Item* item : store_.List(ItemPlace::Ground(0, 0, 0)))
    world_.PutLooseItem(item->id, item->type, item->place.map, item->place.x, item->place.y);
  for (const Item* item : store_.List(ItemPlace::Ground(1, 0, 0)))
    world_.PutLooseItem(item->id, item->type, item->place.map, item->place.x, item->place.y);
  return true;
}

// A chest is filled once and not at each start: its row in filled_chests counts, not what it
// holds, so a chest the players have emptied stays empty. Banks are passed over because their
// contents belong to each character.
bool ItemRules::FillChests() {
  for (const Chest& chest : chests_) {
    if (chest.home.bank || chest.home.holds.empty()) continue;
    chestFilled_.Reset();
    chestFilled_.Bind(1, chest.key);
    const bool filled = chestFilled_.Step();
    chestFilled_.Reset();
    if (filled) continue;
    ItemBatch batch(store_);
    // Eighty pieces of a stacking type become one stack of 80. Eighty of a type that does not
    // stack become 50 items of amount 1, since the count is capped.
    for (const auto& [type, quantity] : chest.home.holds) {
      // A type that does not stack is so many items.
      const int count = Stackable(type) ? 1 : std::min(quantity, 50);
      const int32_t amount = Stackable(type) ? quantity : 1;
      for (int i = 0; i < count; ++i)
        if (batch.Create(type, amount, ItemPlace::Chest(chest.key)) == 0) return false;
    }
    // The mark is written after the items are created and before they are committed; if either
    // fails, filling stops and Start fails with it.
    fillChest_.Reset();
    fillChest_.Bind(1, chest.key);
    if (!fillChest_.Run() || !batch.Commit()) return false;
  }
  return true;
}

// The object id under which clients know the window of a holder. Character 7's backpack is
// kFirstPlayerId + 14, the character's own object id, and the bank is kFirstBankId + 7. These must
// agree with the ids that OnUse opens windows under, or items would be sent to a window the client
// does not have. The ground, and a chest key that is not known, give 0.
uint32_t ItemRules::ContainerObject(const ItemPlace& holder) const {
  switch (holder.where) {
    case ItemWhere::kBackpack:
      return kFirstPlayerId + static_cast<uint32_t>(holder.owner) * 2;
    case ItemWhere::kBank:
      return kFirstBankId + static_cast<uint32_t>(holder.owner);
    case ItemWhere::kChest:
      for (const Chest& chest : chests_)
        if (chest.key == holder.owner) return chest.object;
      return 0;
    default:
      return 0;
  }
}

const ItemRules::Chest* ItemRules::ChestOf(uint32_t object) const {
  for (const Chest& chest : chests_)
    if (chest.object == object) return &chest;
  return nullptr;
}

bool ItemRules::Stackable(int type) const {
  return (data_.TypeFlags(type) & kTypeStackable) != 0;
}

void ItemRules::Say(Session& session, std::string_view text) {
  WriteChatLine(*session.link, kChannelSystem, text);
}

// ---- entering and leaving

void ItemRules::Enter(Session& session) {
  // The order matters: the items are loaded before the kit is added, and the kit is given before
  // the backpack opens, so the first contents sent already include it. The backpack's window is
  // marked as reachable anywhere and so survives walking.
  const int64_t character = session.character->id;
  session.items = PlayerItems{};
  players_[character] = &session;
  if (!store_.LoadCharacter(character))
    Log(LogLevel::kError, "items: cannot read the items of character %lld", static_cast<long long>(character));
  GiveStarterKit(session);
  Open(session, {session.characterId, ItemPlace::Backpack(character), true, 0, 0, 0});
}

// The row in starter_kits, not the backpack's contents, tells whether the kit was given, so a
// player who has spent it gets no second one. The changes are committed without Announce: Enter
// has just emptied the list of open windows, so this player has none to update.
void ItemRules::GiveStarterKit(Session& session) {
  const int64_t character = session.character->id;
  hadKit_.Reset();
  hadKit_.Bind(1, character);
  const bool had = hadKit_.Step();
  hadKit_.Reset();
  if (had) return;
  const std::string& mark = session.character->name;
  ItemBatch batch(store_);
  if (store_.GoldType() >= 0) batch.Give(character, store_.GoldType(), kStarterGold, true, mark);
  if (breadType_ >= 0) batch.Give(character, breadType_, kStarterBread, Stackable(breadType_), mark);
  if (daggerType_ >= 0) batch.Give(character, daggerType_, 1, false, mark);
  gaveKit_.Reset();
  gaveKit_.Bind(1, character);
  if (!gaveKit_.Run() || !batch.Commit()) Log(LogLevel::kError, "items: the starter kit was not given");
}

// Putting back what is in hand needs the character's items in the store, so unloading comes last.
// The entry in players_ must go as well, or later announcements would follow a pointer to a
// session that has left. A session that never got a character has nothing to undo.
void ItemRules::Leave(Session& session) {
  if (!session.character) return;
  // A part taken from a stack joins it again rather than stay a stack of its own.
  ReleaseHeld(session);
  session.items = PlayerItems{};
  players_.erase(session.character->id);
  store_.UnloadCharacter(session.character->id);
}

// Each window other than the backpack's remembers the tile of the chest it was opened at, and
// closes here once that tile is out of reach. The windows go first, because Reachable relies on
// them when it then judges the item in hand.
void ItemRules::PlayerMoved(Session& session) {
  const Mobile* body = world_.Find(session.bodyId);
  if (body == nullptr) return;
  std::erase_if(session.items.open, [&](const OpenContainer& window) {
    return !window.anywhere && !WithinReach(window.map, window.x, window.y, body->map, body->x, body->y);
  });
  // An item in hand from a window that closed, or from the ground left behind, goes back.
  if (session.items.held != 0 && Reachable(session, session.items.held) == nullptr) ReleaseHeld(session);
}

// ---- windows

void ItemRules::Open(Session& session, const OpenContainer& window) {
  // A window that is open already is not listed twice, but its contents are sent again, so using a
  // chest a second time refreshes it.
  if (OpenWindow(session, window.object) == nullptr) session.items.open.push_back(window);
  SendContents(session, window);
}

void ItemRules::SendContents(Session& session, const OpenContainer& window) {
  PacketStream& link = *session.link;
  WriteContainerOpen(link, window.object);
  for (const Item* item : store_.List(window.holder))
    WriteContainerItem(link, item->id, window.object, item->type, item->place.x, item->place.y);
}

// The pointer leads into the session's list of windows and is good only until that list changes.
const OpenContainer* ItemRules::OpenWindow(const Session& session, uint32_t object) const {
  for (const OpenContainer& window : session.items.open)
    if (window.object == object) return &window;
  return nullptr;
}

const OpenContainer* ItemRules::WindowOf(const Session& session, const ItemPlace& holder) const {
  for (const OpenContainer& window : session.items.open)
    if (window.holder.SameHolder(holder)) return &window;
  return nullptr;
}

bool ItemRules::Reaches(Session& session, int map, int x, int y) const {
  const Mobile* body = world_.Find(session.bodyId);
  return body != nullptr && WithinReach(map, x, y, body->map, body->x, body->y);
}

// There are three ways to an item: it lies on the ground within one tile, it is in the player's
// own backpack, open or not, or its holder has a window open. Distance is not measured for
// windows, because PlayerMoved closes those left behind. Null covers both an unknown id and an
// item out of reach.
const Item* ItemRules::Reachable(Session& session, uint32_t id) const {
  const Item* item = store_.Find(id);
  if (item == nullptr) return nullptr;
  const ItemPlace& place = item->place;
  if (place.where == ItemWhere::kGround) return Reaches(session, place.map, place.x, place.y) ? item : nullptr;
  if (place.where == ItemWhere::kBackpack && place.owner == session.character->id) return item;
  return WindowOf(session, place) != nullptr ? item : nullptr;
}

// Two players can have the same chest open; an item one of them has in hand cannot be picked up by
// the other.
bool ItemRules::HeldByAnother(const Session& session, uint32_t id) const {
  for (const auto& [character, other] : players_)
    if (other != &session && other->items.held == id) return true;
  return false;
}

// ---- commands

bool ItemRules::Handles(uint8_t command) {
  // This list has to match the cases of HandleCommand, which returns an error for a command it
  // does not know.
  switch (command) {
    case kCmdPickUp:
    case kCmdDrop:
    case kCmdUseObject:
    case kCmdAmountAnswer:
    case kCmdTargetObject:
    case kCmdTargetCancel:
    case kCmdPlayerAction:
      return true;
    default:
      return false;
  }
}

// The text returned is empty unless the command itself was malformed. A move the rules refuse is
// answered to the player and still returns an empty text.
std::string ItemRules::HandleCommand(Session& session, const wire::Fields& fields) {
  switch (fields.type) {
    case kCmdPickUp:
      OnPickUp(session, fields);
      return {};
    case kCmdDrop:
      return OnDrop(session, fields);
    case kCmdUseObject:
      OnUse(session, fields);
      return {};
    case kCmdAmountAnswer:
      OnAmount(session, fields);
      return {};
    case kCmdTargetObject:
      OnTargetObject(session, fields);
      return {};
    case kCmdTargetCancel:
      session.items.inspecting = false;
      return {};
    case kCmdPlayerAction:
      OnPlayerAction(session, fields);
      return {};
    default:
      return "not an item command";
  }
}

bool ItemRules::IsStackableItem(int64_t id) const {
  // The range is tested before the cast to 32 bits; otherwise a larger id such as 0x100000005
  // would be cut to 5 and could match a different item.
  const Item* item = id > 0 && id <= 0xFFFFFF ? store_.Find(static_cast<uint32_t>(id)) : nullptr;
  return item != nullptr && Stackable(item->type);
}

// ---- picking up and dropping

void ItemRules::OnPickUp(Session& session, const wire::Fields& fields) {
  PacketStream& link = *session.link;
  const bool whole = fields.Number("whole") != 0;
  const auto id = static_cast<uint32_t>(fields.Number("object"));
  // The client drags one thing at a time: a pick-up while holding means the last drop was lost.
  if (session.items.held != 0) ReleaseHeld(session);
  // Looked up after ReleaseHeld, whose merge may change the store and with it the very item being
  // asked for.
  const Item* item = Reachable(session, id);
  if (item == nullptr || HeldByAnother(session, id) || (data_.TypeFlags(item->type) & kTypeFixed) != 0) {
    // Not an item of ours to take (a chest, a creature, something out of reach): it stays.
    WriteBare(link, kMsgCancelDrag);
    return;
  }
  // Holding is only a note in the session. In the store the item keeps its place until a drop
  // succeeds, so abandoning a drag needs no move back.
  session.items.held = id;
  // Only a stack of two or more picked up without the whole flag opens the amount panel; anything
  // else is in hand in full at once. While the answer is awaited, OnDrop puts a drop aside instead
  // of carrying it out.
  if (!whole && Stackable(item->type) && item->amount > 1) {
    session.items.awaitingAmount = true;
    WriteAmountRequest(link, item->amount);
  }
}

// The answer to the amount panel: that much of the held stack stays in hand and the rest stays
// behind as a stack of its own, at once, so the window shows what is left.
void ItemRules::OnAmount(Session& session, const wire::Fields& fields) {
  // With 100 in hand and an answer of 30, the held item keeps its id and becomes 30, and the other
  // 70 become a new stack whose id goes into splitFrom, where ReleaseHeld can find it. An answer
  // of 100 splits nothing. Zero or less puts the stack back without a message, and an answer
  // nobody asked for is ignored.
  const auto amount = static_cast<int32_t>(fields.Number("amount"));
  if (!session.items.awaitingAmount) return;
  session.items.awaitingAmount = false;
  const std::optional<PlayerItems::Drop> drop = std::exchange(session.items.pendingDrop, std::nullopt);
  const Item* item = store_.Find(session.items.held);
  if (item == nullptr) return;
  if (amount < 1 || amount > item->amount) {
    Refuse(session, amount > item->amount ? "There are not that many." : "");
    return;
  }
  if (amount < item->amount) {
    ItemBatch batch(store_);
    const uint32_t rest = batch.SplitRest(item->id, amount);
    if (rest == 0 || !Finish(session, batch)) {
      Refuse(session);
      return;
    }
    session.items.splitFrom = rest;
  }
  // A drop that arrived before the answer is carried out only now, after the split, so that just
  // the chosen part moves.
  if (drop) CarryOut(session, *drop);
}

// Only an unknown mode returns an error text. A drop with nothing in hand is passed over quietly,
// as it can follow a pick-up that was refused. While the amount is awaited, a later drop replaces
// an earlier one.
std::string ItemRules::OnDrop(Session& session, const wire::Fields& fields) {
  const int64_t mode = fields.Number("mode");
  const auto target = static_cast<uint32_t>(fields.Number("target"));
  const auto x = static_cast<int>(fields.Number("x"));
  const auto y = static_cast<int>(fields.Number("y"));
  if (mode > kDropFurther) return "drop mode " + std::to_string(mode);
  if (session.items.held == 0) return {};
  const PlayerItems::Drop drop{static_cast<int>(mode), target, x, y};
  if (session.items.awaitingAmount) {
    session.items.pendingDrop = drop;
    return {};
  }
  CarryOut(session, drop);
  return {};
}

void ItemRules::CarryOut(Session& session, const PlayerItems::Drop& drop) {
  // Reach is tested again here, because the player may have moved or a window may have closed
  // since the pick-up.
  if (Reachable(session, session.items.held) == nullptr) {
    ReleaseHeld(session);
    return;
  }
  const int x = drop.x, y = drop.y;
  const uint32_t target = drop.target;
  switch (static_cast<uint8_t>(drop.mode)) {
    case kDropCancel:
      ReleaseHeld(session);
      break;
    case kDropOntoObject:
      DropOnto(session, target, x, y);
      break;
    case kDropOntoTile:
      DropOnTile(session, x, y);
      break;
    default:
      // Without a wardrobe nothing can be worn. On success held and splitFrom are cleared directly
      // and not by ReleaseHeld, which would try to join a split part to its old stack.
      if (wardrobe_ != nullptr && wardrobe_->PutOn(session, session.items.held)) {
        session.items.held = 0;
        session.items.splitFrom = 0;
      } else {
        Refuse(session, "You cannot wear that.");
      }
      break;
  }
}

// The target is tried in turn as the player, an open window, a chest nearby and finally another
// item to stack upon. A place such as (-5, 140) is let through and moved inside the window by
// PutInto; (-5, 150) is refused as too far out.
void ItemRules::DropOnto(Session& session, uint32_t target, int x, int y) {
  const bool place = x != kNoPlace || y != kNoPlace;
  if (place && (x < kMinDropPlace || y < kMinDropPlace || x > kMaxDropPlace || y > kMaxDropPlace)) {
    Refuse(session);
    return;
  }
  const int64_t character = session.character->id;
  if (target == session.characterId || target == session.bodyId) {
    PutInto(session, ItemPlace::Backpack(character), x, y);
    return;
  }
  if (const OpenContainer* window = OpenWindow(session, target)) {
    PutInto(session, window->holder, x, y);
    return;
  }
  if (const Chest* chest = ChestOf(target)) {
    // Onto a chest standing beside the player, its window closed.
    if (!Reaches(session, chest->home.place.map, chest->home.place.x, chest->home.place.y)) {
      Refuse(session, "That is too far away.");
      return;
    }
    // With the window closed there is no place to aim at, so a free one is asked for. A bank chest
    // leads to the dropping player's own bank.
    PutInto(session, chest->home.bank ? ItemPlace::Bank(character) : ItemPlace::Chest(chest->key), kNoPlace, kNoPlace);
    return;
  }
  const Item* onto = Reachable(session, target);
  const Item* held = store_.Find(session.items.held);
  if (onto == nullptr || held == nullptr || onto->id == held->id || onto->type != held->type ||
      !Stackable(held->type)) {
    Refuse(session, onto == nullptr ? "That is too far away." : "");
    return;
  }
  // The held item goes into the one it was dropped on, which keeps its id and place. Once that is
  // committed there is nothing left in hand.
  ItemBatch batch(store_);
  if (batch.Merge(held->id, onto->id) && Finish(session, batch)) {
    session.items.held = 0;
    session.items.splitFrom = 0;
  } else {
    Refuse(session);
  }
}

void ItemRules::PutInto(Session& session, const ItemPlace& holder, int x, int y) {
  const uint32_t held = session.items.held;
  const Item* found = store_.Find(held);
  if (found == nullptr) return;
  const Item item = *found;  // the batch changes the store under any pointer into it
  ItemBatch batch(store_);
  ItemPlace to = holder;
  // (-1, -1) asks for a free place; anything else is clamped into the window.
  const bool free = x == kNoPlace && y == kNoPlace;
  // The place counts as free only when both values are -1. With a single -1 it is an ordinary
  // position, and that value becomes 0.
  to.x = free ? kNoPlace : std::clamp(x, 0, kPlaceMaxX);
  to.y = free ? kNoPlace : std::clamp(y, 0, kPlaceMaxY);
  bool moved = batch.Move(held, to);
  // Taken out of another's reach: a marked item in a backpack not its owner's records the taker.
  const bool taken = holder.where == ItemWhere::kBackpack && !item.mark.empty() &&
                     item.mark != session.character->name && item.taker != session.character->name;
  // The marks change in the same batch as the move, so the item does not arrive without them. An
  // item marked Ann that Bob puts into his backpack records Bob as its taker; if he moves it there
  // again, or Ann puts it into hers, the marks stay as they are.
  if (moved && taken) moved = batch.SetMarks(held, item.mark, session.character->name);
  if (moved && Finish(session, batch)) {
    session.items.held = 0;
    session.items.splitFrom = 0;
  } else {
    Refuse(session);
  }
}

// Only tiles next to the body, or its own, on the body's map will do. Reach is tested before
// walkability, so a distant wall is reported as too far away.
void ItemRules::DropOnTile(Session& session, int x, int y) {
  const Mobile* body = world_.Find(session.bodyId);
  if (body == nullptr || !Reaches(session, body->map, x, y)) {
    Refuse(session, "That is too far away.");
    return;
  }
  if (!data_.Walkable(body->map, x, y)) {
    Refuse(session, "There is no room there.");
    return;
  }
  ItemBatch batch(store_);
  if (batch.Move(session.items.held, ItemPlace::Ground(body->map, x, y)) && Finish(session, batch)) {
    session.items.held = 0;
    session.items.splitFrom = 0;
  } else {
    Refuse(session);
  }
}

// The item stays (or goes back) where it is; the client, which hid it when it was dropped, is
// shown it there again.
void ItemRules::Refuse(Session& session, std::string_view why) {
  WriteBare(*session.link, kMsgCancelDrag);
  if (!why.empty()) Say(session, why);
  // The id is copied because ReleaseHeld sets it to 0, and the item is looked up only afterwards,
  // since merging a split part back changes the store.
  const uint32_t held = session.items.held;
  ReleaseHeld(session);
  if (const Item* item = store_.Find(held)) Show(session, *item);
}

// A part taken from a stack joins it again when it is put back.
void ItemRules::ReleaseHeld(Session& session) {
  // The session's fields are cleared first, whatever follows. An item taken whole needs no write,
  // as it never left its place. A part of 30 split from 100 is merged into the remaining 70,
  // provided both still lie with the same holder; if the merge fails they stay two stacks.
  const uint32_t held = std::exchange(session.items.held, 0);
  const uint32_t from = std::exchange(session.items.splitFrom, 0);
  session.items.awaitingAmount = false;
  session.items.pendingDrop.reset();
  const Item* part = store_.Find(held);
  const Item* stack = store_.Find(from);
  if (part == nullptr || stack == nullptr || !part->place.SameHolder(stack->place)) return;
  ItemBatch batch(store_);
  if (batch.Merge(held, from) && batch.Commit()) Announce(batch.Changes());
}

// Nobody is told of a change before it is committed. On false nothing was announced, and a caller
// with an item in hand still has to put it back through Refuse.
bool ItemRules::Finish(Session& session, ItemBatch& batch) {
  if (!batch.Commit()) {
    Say(session, "That cannot be done right now.");
    return false;
  }
  Announce(batch.Changes());
  return true;
}

// ---- telling the players

void ItemRules::Show(Session& session, const Item& item) {
  // Shows the item only where the player has a view of it: on the ground, or in a holder whose
  // window is open.
  if (item.place.where == ItemWhere::kGround || WindowOf(session, item.place) != nullptr) Acquaint(session, item);
}

void ItemRules::Acquaint(Session& session, const Item& item) {
  if (item.place.where == ItemWhere::kGround) {
    const Mobile* body = world_.Find(session.bodyId);
    // The place sent for a ground item is worked out from the body's position, so it needs a body,
    // and one on the same map.
    if (body != nullptr && body->map == item.place.map)
      WriteItemOnGround(*session.link, item.id, item.type, ViewPlace(body->x, body->y, item.place.x, item.place.y));
  } else if (item.place.InContainer()) {
    WriteContainerItem(*session.link, item.id, ContainerObject(item.place), item.type, item.place.x, item.place.y);
  }
}

// Works in two passes, first what vanished and then what appeared. An item moved from a chest to a
// backpack is removed for everyone with the chest open and then added for those with the backpack
// open, the acting player included. A new item has no before and a consumed one no after, so each
// is skipped in one pass.
void ItemRules::Announce(const std::vector<ItemChange>& changes) {
  auto watchers = [&](const ItemPlace& holder, auto tell) {
    for (const auto& [character, session] : players_)
      if (WindowOf(*session, holder) != nullptr) tell(*session);
  };
  for (const ItemChange& change : changes) {
    if (!change.before) continue;
    const Item& before = *change.before;
    // An item that stays with its holder is not reported gone; the second pass sends it again with
    // its new place or amount. On the ground a change of tile counts as leaving, since the world
    // keeps loose items by tile.
    const bool stays = change.after && change.after->place.SameHolder(before.place);
    if (before.place.where == ItemWhere::kGround &&
        !(stays && change.after->place.x == before.place.x && change.after->place.y == before.place.y)) {
      world_.TakeLooseItem(before.id);
    } else if (before.place.InContainer() && !stays) {
      const uint32_t container = ContainerObject(before.place);
      watchers(before.place, [&](Session& s) { WriteContainerItemGone(*s.link, before.id, container); });
    }
  }
  for (const ItemChange& change : changes) {
    if (!change.after) continue;
    const Item& after = *change.after;
    if (after.place.where == ItemWhere::kGround) {
      // The mirror of the test in the first pass: a loose item already in the world is put there
      // again only if it was taken out above. One that merely changed on its tile causes neither.
      const bool moved =
          !change.before || !(change.before->place.SameHolder(after.place) && change.before->place.x == after.place.x &&
                              change.before->place.y == after.place.y);
      if (moved) world_.PutLooseItem(after.id, after.type, after.place.map, after.place.x, after.place.y);
    } else if (after.place.InContainer()) {
      const uint32_t container = ContainerObject(after.place);
      watchers(after.place, [&](Session& s) {
        WriteContainerItem(*s.link, after.id, container, after.type, after.place.x, after.place.y);
      });
    }
  }
}

// ---- using

void ItemRules::OnUse(Session& session, const wire::Fields& fields) {
  // The id may name the player, a chest or an item, tried in that order. A window opened at a
  // chest carries the chest's tile so that PlayerMoved can close it. At a bank chest the window's
  // id is made from the character, so each player sees a bank of their own there.
  const auto id = static_cast<uint32_t>(fields.Number("object"));
  if (id == session.characterId || id == session.bodyId) {
    Open(session, {session.characterId, ItemPlace::Backpack(session.character->id), true, 0, 0, 0});
    return;
  }
  if (const Chest* chest = ChestOf(id)) {
    const Placement& at = chest->home.place;
    if (!Reaches(session, at.map, at.x, at.y)) {
      Say(session, "That is too far away.");
      return;
    }
    const int64_t character = session.character->id;
    if (chest->home.bank) {
      Open(session,
           {kFirstBankId + static_cast<uint32_t>(character), ItemPlace::Bank(character), false, at.map, at.x, at.y});
    } else {
      // The window's title is the chest's name.
      WriteObjectName(*session.link, chest->object, data_.TypeName(at.type));
      Open(session, {chest->object, ItemPlace::Chest(chest->key), false, at.map, at.x, at.y});
    }
    return;
  }
  if (const Item* item = Reachable(session, id)) UseItem(session, *item);
}

// Eating takes one piece from the stack. What the message needs is read before the batch runs,
// because the item passed in lies in the store and may be gone once its last piece is consumed.
void ItemRules::UseItem(Session& session, const Item& item) {
  const bool food = std::find(foodTypes_.begin(), foodTypes_.end(), item.type) != foodTypes_.end();
  if (!food) {
    Say(session, "You cannot use that.");
    return;
  }
  const std::string name = data_.TypeName(item.type);
  ItemBatch batch(store_);
  if (batch.Consume(item.id, 1) && Finish(session, batch)) Say(session, "You eat the " + name + ".");
}

// ---- inspecting

void ItemRules::OnPlayerAction(Session& session, const wire::Fields& fields) {
  // First half of an inspection: the flag set here makes OnTargetObject accept the next target,
  // and a cancelled cursor clears it.
  if (fields.Number("value") != kActionInspect) return;
  session.items.inspecting = true;
  WriteTargetCursor(*session.link, kCursorAnyObject);
}

void ItemRules::OnTargetObject(Session& session, const wire::Fields& fields) {
  const auto id = static_cast<uint32_t>(fields.Number("object"));
  // The flag is used up by any target, even an empty one, so one cursor gives one inspection and a
  // target sent without a cursor is ignored.
  if (!std::exchange(session.items.inspecting, false) || id == 0) return;
  // Only what the player could see up close: its own things, open windows, the ground nearby.
  if (const Item* item = Reachable(session, id)) {
    Inspect(session, *item);
  } else if (store_.Find(id) != nullptr) {
    Say(session, "That is too far away.");
  }
}

void ItemRules::Inspect(Session& session, const Item& item) {
  WriteInspectItem(*session.link, item.type, item.mark, item.taker, data_.TypeFamily(item.type), item.magic);
}

}  // namespace server
