#pragma once
// The items of the world: every thing a player can carry, where it is (a character's backpack or
// bank, a chest, the ground) and how many a stack holds. This is the model other modules build
// on (equipment, shops, trade): they read items through ItemStore and change them only through
// an ItemBatch, which writes every change of one action in one database transaction, so a crash
// leaves the old state or the new one and never an item in two places or none.
//
// How to...
//   give a player an item:       ItemBatch batch(store); batch.Give(characterRow, type, amount);
//                                batch.Commit(); then ItemRules::Announce(batch.Changes()).
//   move an item between owners: ItemBatch batch(store); id = batch.Take(id, amount) (the stack
//                                splits when amount is less than it holds); batch.Move(id, place);
//                                more moves of the same action; batch.Commit(); Announce.
//   find a player's gold stack:  store.FindStack(ItemPlace::Backpack(row), store.GoldType()),
//                                or store.CountOf(ItemPlace::Backpack(row), store.GoldType()).
//   list a container:            store.List(ItemPlace::Chest(key)) (or Backpack, Bank).
//   refer to an item in a message whose layout depends on its type (a trade offer): first
//                                ItemRules::Acquaint(session, item), which sends its 98.
//
// Items of a character (backpack, bank, worn) are in memory only while the character plays
// (LoadCharacter on entry, UnloadCharacter on leaving); ground and chest items always are. Giving
// to a character that is not playing works (the row is written) but finds none of its stacks, so
// the amount becomes a stack of its own.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/database.h"
#include "server/world.h"

namespace server {

// Object id ranges of the items module, between the players' ids and the placed objects.
constexpr uint32_t kFirstBankId = 0x180000;  // a character's bank: kFirstBankId + character row
constexpr uint32_t kFirstItemId = 0x200000;  // item row r is the object kFirstItemId + r
constexpr int64_t kMaxItemRow = static_cast<int64_t>(kFirstObjectId - kFirstItemId) - 1;
// The largest stack (the amount is an int on the wire; this keeps sums far from overflow).
constexpr int32_t kMaxStack = 1000000000;

// Where an item is. Kinds 1..15 belong to a character and go with it when it is deleted.
enum class ItemWhere : int {
  kGround = 0,    // owner 0; map, x, y: the world tile
  kBackpack = 1,  // owner: the character's row; x, y: the place inside the window
  kBank = 2,      // owner: the character's row; x, y as in the backpack
  kWorn = 3,      // owner: the character's row; x: the equipment slot (for the equipment module)
  kChest = 16,    // owner: the chest's key (ChestKey); x, y as in the backpack
};

// The places inside a container window where an item may lie: the window is 128 x 144 pixels,
// its item area starts 8 across and 32 down, and an icon is 16 x 16.
constexpr int kPlaceMaxX = 104;
constexpr int kPlaceMaxY = 96;

struct ItemPlace {
  ItemWhere where = ItemWhere::kGround;
  int64_t owner = 0;
  int map = 0;  // ground only
  int x = 0;
  int y = 0;

  static ItemPlace Ground(int map, int x, int y) { return {ItemWhere::kGround, 0, map, x, y}; }
  static ItemPlace Backpack(int64_t character, int x = -1, int y = -1) {
    return {ItemWhere::kBackpack, character, 0, x, y};
  }
  static ItemPlace Bank(int64_t character, int x = -1, int y = -1) { return {ItemWhere::kBank, character, 0, x, y}; }
  static ItemPlace Chest(int64_t key, int x = -1, int y = -1) { return {ItemWhere::kChest, key, 0, x, y}; }
  // The same container (or the ground), whatever the place inside it.
  bool SameHolder(const ItemPlace& other) const {
    return where == other.where && owner == other.owner && (where != ItemWhere::kGround || map == other.map);
  }
  bool InContainer() const { return where != ItemWhere::kGround && where != ItemWhere::kWorn; }
};

// A chest is known by where it stands, which stays the same when the data set is rebuilt.
constexpr int64_t ChestKey(int map, int x, int y) {
  return static_cast<int64_t>(map) << 24 | static_cast<int64_t>(y) << 12 | x;
}

struct Item {
  uint32_t id = 0;  // the object id on the wire
  int type = 0;
  int32_t amount = 1;  // 1 for a type that does not stack
  ItemPlace place;
  std::string mark;   // the name of the character whose mark of ownership it bears, or empty
  std::string taker;  // who took it from the marked owner, or empty
  int magic = 0;      // weapons: damage kind 1..6; armour: resistance bits, bit 0 fire .. bit 5 disease
};

// One item before and after a batch (no before: created; no after: gone).
struct ItemChange {
  std::optional<Item> before;
  std::optional<Item> after;
};

// A container window a player has open.
struct OpenContainer {
  uint32_t object = 0;    // the id its window shows
  ItemPlace holder;       // whose items it shows
  bool anywhere = false;  // the backpack goes with the player; the others stay where they stand
  int map = 0;
  int x = 0;
  int y = 0;
};

// The items module's state of one player in the world.
struct PlayerItems {
  std::vector<OpenContainer> open;
  uint32_t held = 0;            // the item on the pointer, 0 for none
  bool awaitingAmount = false;  // the held stack waits for the amount to take
  // A drop that came before the amount (the button was let go before the panel showed): it is
  // carried out with the amount.
  struct Drop {
    int mode = 0;
    uint32_t target = 0;
    int x = 0;
    int y = 0;
  };
  std::optional<Drop> pendingDrop;
  uint32_t splitFrom = 0;   // the stack the held part came from; they merge again when it is put back
  bool inspecting = false;  // the target cursor was sent for an inspection
};

// The schema step of the items: its statements, in order.
const std::vector<std::string_view>& ItemsSchemaStep();

class ItemStore {
public:
  explicit ItemStore(Database& db);
  ItemStore(const ItemStore&) = delete;
  ItemStore& operator=(const ItemStore&) = delete;

  // Reads the ground and chest items. False when the table cannot be read.
  bool Load();
  // Reads (or forgets) a playing character's backpack, bank and worn items.
  bool LoadCharacter(int64_t character);
  void UnloadCharacter(int64_t character);

  const Item* Find(uint32_t id) const;
  // The items of one container (or every ground item for ItemWhere::kGround), in id order.
  std::vector<const Item*> List(const ItemPlace& holder) const;
  // The first stack of the type in the holder, or null.
  const Item* FindStack(const ItemPlace& holder, int type) const;
  int64_t CountOf(const ItemPlace& holder, int type) const;
  // A free place inside a container window for one more item.
  std::pair<int, int> FreePlace(const ItemPlace& holder) const;

  // Types the rules know by name; -1 when the type table has none of that name.
  int GoldType() const { return goldType_; }
  void SetGoldType(int type) { goldType_ = type; }

private:
  friend class ItemBatch;
  using HolderKey = std::pair<int, int64_t>;
  static HolderKey KeyOf(const ItemPlace& place) { return {static_cast<int>(place.where), place.owner}; }
  void Put(const Item& item);
  void Erase(uint32_t id);
  bool ReadRows(Statement& rows);
  // Database writes of one item; false on failure.
  bool Insert(Item& item);
  bool Write(const Item& item);
  bool Delete(uint32_t id);

  Database& db_;
  Statement loadShared_, loadCharacter_, insert_, update_, remove_;
  std::map<uint32_t, Item> items_;
  std::map<HolderKey, std::set<uint32_t>> byHolder_;
  int goldType_ = -1;
};

// The changes of one action, written in one transaction. Each operation changes the store at
// once (so later operations see it) and keeps the item's state before; when the batch is not
// committed, or the commit fails, the database rolls back and the store is put back as it was.
// Operations return 0 or false when they cannot be done (nothing is changed then).
class ItemBatch {
public:
  explicit ItemBatch(ItemStore& store);
  ~ItemBatch();
  ItemBatch(const ItemBatch&) = delete;
  ItemBatch& operator=(const ItemBatch&) = delete;

  // A new item; its id. A place of (-1, -1) in a container is a free place.
  uint32_t Create(int type, int32_t amount, const ItemPlace& place, std::string_view mark = {}, int magic = 0);
  // Puts amount of the type into the character's backpack: onto its first stack of that type
  // when the type stacks (stackable), else as a new item at a free place. The id it went to.
  uint32_t Give(int64_t character, int type, int32_t amount, bool stackable, std::string_view mark = {});
  // An item holding exactly amount of the stack: the stack itself when it holds that much, else a
  // new item split from it at the same place (the stack keeps the rest).
  uint32_t Take(uint32_t id, int32_t amount);
  // The stack keeps `keep`; the rest becomes a new item at the same place, whose id is returned.
  uint32_t SplitRest(uint32_t id, int32_t keep);
  // Moves the whole item (a container place of (-1, -1) is a free place).
  bool Move(uint32_t id, const ItemPlace& to);
  // Adds the whole of `from` to the stack `into` (same type) and removes `from`.
  bool Merge(uint32_t from, uint32_t into);
  // Removes amount from the stack; the item goes when nothing is left.
  bool Consume(uint32_t id, int32_t amount);
  // Marks and taker.
  bool SetMarks(uint32_t id, std::string_view mark, std::string_view taker);

  bool Commit();
  // Every item the batch touched, once each, with its first and last state.
  std::vector<ItemChange> Changes() const;

private:
  void Remember(uint32_t id);
  bool Fail();
  ItemPlace Placed(const ItemPlace& place) const;

  ItemStore& store_;
  Transaction transaction_;
  bool ok_;
  bool committed_ = false;
  std::map<uint32_t, std::optional<Item>> before_;
};

}  // namespace server
