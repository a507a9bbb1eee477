/*
 * Keeps the items in memory, found by id or by holder, in step with their rows in the items table.
 * Rows are read in through ReadRows, while changes go through an ItemBatch, which opens a
 * transaction, writes each change to the database first and then to the store. The batch remembers
 * how each touched item was before, and that record serves both to undo the store when the batch
 * ends uncommitted and to report the changes. An item's id is kFirstItemId plus its row number, so
 * either can be worked out from the other.
 */
#include "server/items.h"

#include <algorithm>

#include "server/log.h"

namespace server {
namespace {

// ReadRows takes these by position, from 0 for id to 10 for magic, and BindColumns binds them in
// the same order after the id. A new column has to go into both, and into the INSERT and UPDATE
// texts, which spell the list out themselves.
constexpr char kColumns[] = "id, kind, owner, type, amount, map, x, y, mark, taker, magic";
// The grid a free place is chosen on: a little more than an icon apart.
constexpr int kPlaceStep = 18;

}  // namespace

// The statements depend on their order: the index and the trigger name the items table, so it is
// created first. The trigger also needs the characters table to exist already.
const std::vector<std::string_view>& ItemsSchemaStep() {
  static const std::vector<std::string_view> step = {
      // kind: ItemWhere; owner: the character's row, the chest's key or 0 on the ground. The row
      // ids are never reused (they are object ids a client may still hold).
      "CREATE TABLE items (id INTEGER PRIMARY KEY AUTOINCREMENT, kind INTEGER NOT NULL, owner INTEGER NOT NULL, "
      "type INTEGER NOT NULL, amount INTEGER NOT NULL, map INTEGER NOT NULL, x INTEGER NOT NULL, y INTEGER NOT "
      "NULL, mark TEXT NOT NULL DEFAULT '', taker TEXT NOT NULL DEFAULT '', magic INTEGER NOT NULL DEFAULT 0)",
      "CREATE INDEX items_by_owner ON items (kind, owner)",
      // A character's own items go with it.
      "CREATE TRIGGER items_of_deleted_character AFTER DELETE ON characters BEGIN DELETE FROM items WHERE kind "
      "BETWEEN 1 AND 15 AND owner = OLD.id; END",
      // Chests filled from the data set once; what players take out is not put back at restart.
      "CREATE TABLE filled_chests (key INTEGER PRIMARY KEY)",
      // Characters that have had their starter kit (a character of an older database gets it on
      // its next entry).
      "CREATE TABLE starter_kits (character INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE)",
  };
  return step;
}

// Kinds 0 and 16 are shared and loaded together, while 1 to 15 belong to a character and are
// loaded by owner. The trigger in the schema relies on the same range.
ItemStore::ItemStore(Database& db)
    : db_(db),
      loadShared_(db.Prepare(std::string("SELECT ") + kColumns + " FROM items WHERE kind = 0 OR kind = 16")),
      loadCharacter_(
          db.Prepare(std::string("SELECT ") + kColumns + " FROM items WHERE kind BETWEEN 1 AND 15 AND owner = ?1")),
      insert_(db.Prepare("INSERT INTO items (kind, owner, type, amount, map, x, y, mark, taker, magic) VALUES (?1, "
                         "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")),
      update_(db.Prepare("UPDATE items SET kind = ?2, owner = ?3, type = ?4, amount = ?5, map = ?6, x = ?7, y = ?8, "
                         "mark = ?9, taker = ?10, magic = ?11 WHERE id = ?1")),
      remove_(db.Prepare("DELETE FROM items WHERE id = ?1")) {}

// Puts each row into the store. A table without matching rows counts as success; false means the
// statement itself is not usable.
bool ItemStore::ReadRows(Statement& rows) {
  if (!rows.Valid()) return false;
  while (rows.Step()) {
    const int64_t row = rows.Int(0);
    // A row outside this range has no object id, so it is passed over and stays in the database.
    if (row <= 0 || row > kMaxItemRow) continue;
    Item item;
    item.id = kFirstItemId + static_cast<uint32_t>(row);
    item.place.where = static_cast<ItemWhere>(rows.Int(1));
    item.place.owner = rows.Int(2);
    item.type = static_cast<int>(rows.Int(3));
    // A stored amount of 0 becomes 1 and one above kMaxStack becomes kMaxStack. Only memory is
    // corrected here; the row keeps its value until the item is next written.
    item.amount = static_cast<int32_t>(std::clamp<int64_t>(rows.Int(4), 1, kMaxStack));
    item.place.map = static_cast<int>(rows.Int(5));
    item.place.x = static_cast<int>(rows.Int(6));
    item.place.y = static_cast<int>(rows.Int(7));
    item.mark = rows.Text(8);
    item.taker = rows.Text(9);
    item.magic = static_cast<int>(rows.Int(10));
    Put(item);
  }
  rows.Reset();
  return true;
}

bool ItemStore::Load() {
  return ReadRows(loadShared_);
}

// Unloading first matters on a second load: Put would refresh the rows that still exist, but items
// whose rows are gone would linger in memory.
bool ItemStore::LoadCharacter(int64_t character) {
  UnloadCharacter(character);
  loadCharacter_.Reset();
  loadCharacter_.Bind(1, character);
  return ReadRows(loadCharacter_);
}

// Only memory is cleared, the rows stay. The kinds are named one by one, so a new kind between 1
// and 15 must be added here too, or its items would be loaded with the character and never leave
// with it. Pointers to these items end here.
void ItemStore::UnloadCharacter(int64_t character) {
  for (ItemWhere where : {ItemWhere::kBackpack, ItemWhere::kBank, ItemWhere::kWorn}) {
    auto holder = byHolder_.find({static_cast<int>(where), character});
    if (holder == byHolder_.end()) continue;
    for (uint32_t id : holder->second) items_.erase(id);
    byHolder_.erase(holder);
  }
}

const Item* ItemStore::Find(uint32_t id) const {
  auto found = items_.find(id);
  return found != items_.end() ? &found->second : nullptr;
}

// The key only narrows the search; SameHolder decides whether an item under it really lies in this
// holder. The at() call relies on both maps holding the same ids.
std::vector<const Item*> ItemStore::List(const ItemPlace& holder) const {
  std::vector<const Item*> list;
  auto found = byHolder_.find(KeyOf(holder));
  if (found == byHolder_.end()) return list;
  for (uint32_t id : found->second) {
    const Item& item = items_.at(id);
    if (item.place.SameHolder(holder)) list.push_back(&item);
  }
  return list;
}

const Item* ItemStore::FindStack(const ItemPlace& holder, int type) const {
  for (const Item* item : List(holder))
    if (item->type == type) return item;
  return nullptr;
}

// Sums in 64 bits, since a holder can have several stacks of one type, each up to kMaxStack.
int64_t ItemStore::CountOf(const ItemPlace& holder, int type) const {
  int64_t count = 0;
  for (const Item* item : List(holder))
    if (item->type == type) count += item->amount;
  return count;
}

// Tries grid points row by row from 0,0. A point is taken when an item lies less than 9 from it in
// both directions: an item at 20,10 blocks 18,18 (2 and 8 away) but not 18,0 (10 away in y).
std::pair<int, int> ItemStore::FreePlace(const ItemPlace& holder) const {
  std::vector<const Item*> inside = List(holder);
  auto taken = [&](int x, int y) {
    return std::any_of(inside.begin(), inside.end(), [&](const Item* item) {
      return std::abs(item->place.x - x) < kPlaceStep / 2 && std::abs(item->place.y - y) < kPlaceStep / 2;
    });
  };
  for (int y = 0; y <= kPlaceMaxY; y += kPlaceStep)
    for (int x = 0; x <= kPlaceMaxX; x += kPlaceStep)
      if (!taken(x, y)) return {x, y};
  // A full window: the new item lies over the others, a little further along each time.
  const int n = static_cast<int>(inside.size());
  return {(n * 7) % (kPlaceMaxX + 1), (n * 5) % (kPlaceMaxY + 1)};
}

// An item already held is changed in place, so that pointers to it stay good.
void ItemStore::Put(const Item& item) {
  auto found = items_.find(item.id);
  if (found != items_.end()) {
    // The stored item still has its old place here, so it must leave that holder's set before it
    // is overwritten; afterwards the old key would be lost.
    auto holder = byHolder_.find(KeyOf(found->second.place));
    if (holder != byHolder_.end()) {
      holder->second.erase(item.id);
      if (holder->second.empty()) byHolder_.erase(holder);
    }
    found->second = item;
  } else {
    items_.emplace(item.id, item);
  }
  byHolder_[KeyOf(item.place)].insert(item.id);
}

void ItemStore::Erase(uint32_t id) {
  auto found = items_.find(id);
  if (found == items_.end()) return;
  auto holder = byHolder_.find(KeyOf(found->second.place));
  if (holder != byHolder_.end()) {
    holder->second.erase(id);
    if (holder->second.empty()) byHolder_.erase(holder);
  }
  items_.erase(found);
}

namespace {

// The item's columns after its id, from the parameter first on, in the order of kColumns.
void BindColumns(Statement& statement, const Item& item, int first) {
  statement.Bind(first, static_cast<int64_t>(item.place.where))
      .Bind(first + 1, item.place.owner)
      .Bind(first + 2, item.type)
      .Bind(first + 3, item.amount)
      .Bind(first + 4, item.place.map)
      .Bind(first + 5, item.place.x)
      .Bind(first + 6, item.place.y)
      .Bind(first + 7, item.mark)
      .Bind(first + 8, item.taker)
      .Bind(first + 9, item.magic);
}

}  // namespace

// Sets item.id from the new row. When the row is out of range it has already been inserted, so the
// caller must let the transaction roll back.
bool ItemStore::Insert(Item& item) {
  insert_.Reset();
  BindColumns(insert_, item, 1);
  if (!insert_.Run()) return false;
  const int64_t row = db_.LastInsertId();
  if (row <= 0 || row > kMaxItemRow) {
    Log(LogLevel::kError, "items: no object ids left for item row %lld", static_cast<long long>(row));
    return false;
  }
  item.id = kFirstItemId + static_cast<uint32_t>(row);
  return true;
}

bool ItemStore::Write(const Item& item) {
  update_.Reset();
  update_.Bind(1, static_cast<int64_t>(item.id - kFirstItemId));
  BindColumns(update_, item, 2);
  // An update that matches no row still runs without error, so the count of changed rows is what
  // shows that the item was really there.
  return update_.Run() && db_.Changes() == 1;
}

bool ItemStore::Delete(uint32_t id) {
  remove_.Reset();
  remove_.Bind(1, static_cast<int64_t>(id - kFirstItemId));
  return remove_.Run() && db_.Changes() == 1;
}

// ---- ItemBatch

ItemBatch::ItemBatch(ItemStore& store) : store_(store), transaction_(store.db_), ok_(transaction_.Ok()) {}

// Erasing before putting back covers each case: an item created in the batch just goes, a changed
// one gets its old state, a deleted one returns. Pointers taken to these items during the batch
// are no longer good.
ItemBatch::~ItemBatch() {
  if (committed_) return;
  // The transaction rolls back by itself; the store is put back item by item.
  for (const auto& [id, before] : before_) {
    store_.Erase(id);
    if (before) store_.Put(*before);
  }
}

void ItemBatch::Remember(uint32_t id) {
  // Only the first state counts: later changes in the same batch must not replace it, or the undo
  // would stop halfway.
  if (before_.contains(id)) return;
  const Item* item = store_.Find(id);
  before_[id] = item != nullptr ? std::optional<Item>(*item) : std::nullopt;
}

// Bars the batch from committing. The false becomes id 0 in the methods that return an id.
// Arguments refused by their checks do not come here, so the batch stays usable after those.
bool ItemBatch::Fail() {
  ok_ = false;
  return false;
}

// A negative x or y asks for a free place, and then both are replaced. Inside a container the map
// is set to 0 and the position kept within the window; a place outside containers passes
// unchanged.
ItemPlace ItemBatch::Placed(const ItemPlace& place) const {
  ItemPlace placed = place;
  if (!placed.InContainer()) return placed;
  if (placed.x < 0 || placed.y < 0) {
    auto [x, y] = store_.FreePlace(placed);
    placed.x = x;
    placed.y = y;
  }
  placed.map = 0;
  placed.x = std::clamp(placed.x, 0, kPlaceMaxX);
  placed.y = std::clamp(placed.y, 0, kPlaceMaxY);
  return placed;
}

uint32_t ItemBatch::Create(int type, int32_t amount, const ItemPlace& place, std::string_view mark, int magic) {
  if (!ok_ || amount < 1 || amount > kMaxStack || type < 0 || type >= 2048) return 0;
  Item item;
  item.type = type;
  item.amount = amount;
  item.place = Placed(place);
  item.mark = std::string(mark);
  item.magic = magic;
  if (!store_.Insert(item)) return Fail();
  before_[item.id] = std::nullopt;
  store_.Put(item);
  return item.id;
}

// Adds to the first stack found, which keeps its id, place and mark; the given mark is used only
// for a new item. Giving 20 to a stack of 30 makes it 50.
uint32_t ItemBatch::Give(int64_t character, int type, int32_t amount, bool stackable, std::string_view mark) {
  const ItemPlace backpack = ItemPlace::Backpack(character);
  const Item* stack = stackable ? store_.FindStack(backpack, type) : nullptr;
  // Subtracting from kMaxStack rather than adding the amounts avoids overflow. A stack without
  // room for the whole amount is left alone and a new item is created.
  if (stack == nullptr || stack->amount > kMaxStack - amount) return Create(type, amount, backpack, mark);
  const uint32_t id = stack->id;
  Remember(id);
  Item grown = *stack;
  grown.amount += amount;
  if (!store_.Write(grown)) return Fail();
  store_.Put(grown);
  return id;
}

// The rest keeps the old id and the part taken gets a new one at the same place: taking 30 of 100
// leaves 70 under id and returns a new item of 30. Taking all returns id itself and writes
// nothing.
uint32_t ItemBatch::Take(uint32_t id, int32_t amount) {
  const Item* item = store_.Find(id);
  if (!ok_ || item == nullptr || amount < 1 || amount > item->amount) return 0;
  if (amount == item->amount) return id;
  const Item stack = *item;
  Remember(id);
  Item rest = stack;
  rest.amount -= amount;
  if (!store_.Write(rest)) return Fail();
  store_.Put(rest);
  return Create(stack.type, amount, stack.place, stack.mark, stack.magic);
}

// The reverse of Take: the old id keeps the given amount and the rest becomes the new item.
// Keeping everything is refused, as nothing would be left to split off.
uint32_t ItemBatch::SplitRest(uint32_t id, int32_t keep) {
  const Item* item = store_.Find(id);
  if (!ok_ || item == nullptr || keep < 1 || keep >= item->amount) return 0;
  // A copy is needed because Put changes the stored item in place. Keeping 30 of 100, the new item
  // gets 100 - 30 = 70; read through the pointer after Put it would be 30 - 30 = 0.
  const Item stack = *item;
  Remember(id);
  Item kept = stack;
  kept.amount = keep;
  if (!store_.Write(kept)) return Fail();
  store_.Put(kept);
  return Create(stack.type, stack.amount - keep, stack.place, stack.mark, stack.magic);
}

bool ItemBatch::Move(uint32_t id, const ItemPlace& to) {
  const Item* item = store_.Find(id);
  if (!ok_ || item == nullptr) return false;
  Remember(id);
  Item moved = *item;
  // Chosen before the item leaves, so that a move inside one window keeps clear of itself only.
  moved.place = Placed(to);
  if (!store_.Write(moved)) return Fail();
  store_.Put(moved);
  return true;
}

// The target keeps its id, place and marks, and the source disappears. It is all or nothing: when
// the sum would pass kMaxStack, neither changes.
bool ItemBatch::Merge(uint32_t from, uint32_t into) {
  const Item* source = store_.Find(from);
  const Item* target = store_.Find(into);
  if (!ok_ || source == nullptr || target == nullptr || from == into || source->type != target->type ||
      target->amount > kMaxStack - source->amount)
    return false;
  Remember(from);
  Remember(into);
  Item grown = *target;
  grown.amount += source->amount;
  // Both rows are written before memory changes, and source must not be used after the Erase
  // below.
  if (!store_.Write(grown) || !store_.Delete(from)) return Fail();
  store_.Put(grown);
  store_.Erase(from);
  return true;
}

// Using up the whole amount deletes the item, so no item of amount 0 is kept; consuming 3 of 10
// leaves 7.
bool ItemBatch::Consume(uint32_t id, int32_t amount) {
  const Item* item = store_.Find(id);
  if (!ok_ || item == nullptr || amount < 1 || amount > item->amount) return false;
  Remember(id);
  if (amount == item->amount) {
    if (!store_.Delete(id)) return Fail();
    store_.Erase(id);
    return true;
  }
  Item rest = *item;
  rest.amount -= amount;
  if (!store_.Write(rest)) return Fail();
  store_.Put(rest);
  return true;
}

bool ItemBatch::SetMarks(uint32_t id, std::string_view mark, std::string_view taker) {
  const Item* item = store_.Find(id);
  if (!ok_ || item == nullptr) return false;
  Remember(id);
  Item marked = *item;
  marked.mark = std::string(mark);
  marked.taker = std::string(taker);
  if (!store_.Write(marked)) return Fail();
  store_.Put(marked);
  return true;
}

// On failure committed_ stays false, so the destructor still puts the store back.
bool ItemBatch::Commit() {
  if (!ok_ || !transaction_.Commit()) return Fail();
  committed_ = true;
  return true;
}

// Compares the remembered states with the store as it is now, so it must be called while the batch
// still exists. No before means created, no after means deleted; an item created and used up in
// the same batch has neither.
std::vector<ItemChange> ItemBatch::Changes() const {
  std::vector<ItemChange> changes;
  for (const auto& [id, before] : before_) {
    const Item* after = store_.Find(id);
    changes.push_back({before, after != nullptr ? std::optional<Item>(*after) : std::nullopt});
  }
  return changes;
}

}  // namespace server
