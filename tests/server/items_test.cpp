// Items: the store's transactions and schema step on their own, then scripted players who take
// part of a stack, drop it and put it back, empty a chest, are refused what they cannot reach or
// what is not there, inspect and eat, and find everything where it was after a restart.
#include "server/items.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/character_store.h"
#include "server_harness.h"

namespace server_test {
namespace {

using server::Item;
using server::ItemBatch;
using server::ItemPlace;
using server::ItemStore;

class ItemStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/morvane-items-test-XXXXXX";
    folder = mkdtemp(pattern);
    ASSERT_EQ(db.Open(folder + "/server.db"), "");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string folder;
  server::Database db;
};

TEST_F(ItemStoreTest, GivingStacksTakingSplitsAndEveryChangeIsKept) {
  ItemStore store(db);
  uint32_t gold = 0, dagger = 0, part = 0;
  {
    ItemBatch batch(store);
    gold = batch.Give(7, kTestGold, 100, true);
    EXPECT_EQ(batch.Give(7, kTestGold, 20, true), gold);  // onto the same stack
    dagger = batch.Give(7, kTestDagger, 1, false);
    EXPECT_NE(batch.Give(7, kTestDagger, 1, false), dagger);  // a second dagger of its own
    part = batch.Take(gold, 30);
    ASSERT_TRUE(batch.Commit());
  }
  ASSERT_NE(part, 0u);
  EXPECT_EQ(store.Find(gold)->amount, 90);
  EXPECT_EQ(store.Find(part)->amount, 30);
  EXPECT_EQ(store.CountOf(ItemPlace::Backpack(7), kTestGold), 120);
  // Each item got a place of its own in the window.
  EXPECT_NE(std::make_pair(store.Find(gold)->place.x, store.Find(gold)->place.y),
            std::make_pair(store.Find(dagger)->place.x, store.Find(dagger)->place.y));

  ItemStore again(db);
  ASSERT_TRUE(again.LoadCharacter(7));
  EXPECT_EQ(again.List(ItemPlace::Backpack(7)).size(), 4u);
  EXPECT_EQ(again.CountOf(ItemPlace::Backpack(7), kTestGold), 120);
  EXPECT_EQ(again.FindStack(ItemPlace::Backpack(7), kTestGold)->id, gold);
}

TEST_F(ItemStoreTest, ABatchNotCommittedLeavesTheStoreAndTheDatabaseAsTheyWere) {
  ItemStore store(db);
  uint32_t gold = 0;
  {
    ItemBatch batch(store);
    gold = batch.Give(7, kTestGold, 100, true);
    ASSERT_TRUE(batch.Commit());
  }
  {
    ItemBatch batch(store);
    ASSERT_TRUE(batch.Move(gold, ItemPlace::Ground(0, 5, 5)));
    EXPECT_NE(batch.Create(kTestBread, 2, ItemPlace::Bank(7)), 0u);
    EXPECT_FALSE(batch.Consume(gold, 101));  // more than the stack: nothing happens
    EXPECT_EQ(store.Find(gold)->place.where, server::ItemWhere::kGround);
  }  // not committed
  EXPECT_EQ(store.Find(gold)->place.where, server::ItemWhere::kBackpack);
  EXPECT_TRUE(store.List(ItemPlace::Bank(7)).empty());
  ItemStore again(db);
  ASSERT_TRUE(again.Load());
  ASSERT_TRUE(again.LoadCharacter(7));
  EXPECT_TRUE(again.List(ItemPlace::Ground(0, 0, 0)).empty());
  EXPECT_TRUE(again.List(ItemPlace::Bank(7)).empty());
  EXPECT_EQ(again.Find(gold)->amount, 100);
}

// A database of the first schema, with a character in it, opens at the new version with the
// character kept; the character gets its starter kit at its next entry.
TEST(ItemSchemaTest, AVersionOneDatabaseMigratesInPlaceAndKeepsItsCharacters) {
  char pattern[] = "/tmp/morvane-items-schema-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string path = folder + "/server.db";
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    const char* v1 =
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value BLOB NOT NULL);"
        "CREATE TABLE accounts (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, closed INTEGER NOT NULL, "
        "secret TEXT NOT NULL, tokens INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE characters (id INTEGER PRIMARY KEY, account INTEGER NOT NULL REFERENCES accounts(id) "
        "ON DELETE CASCADE, slot INTEGER NOT NULL, name TEXT NOT NULL UNIQUE COLLATE NOCASE, profession INTEGER "
        "NOT NULL, figure INTEGER NOT NULL, strength INTEGER NOT NULL, intelligence INTEGER NOT NULL, dexterity "
        "INTEGER NOT NULL, constitution INTEGER NOT NULL, map INTEGER NOT NULL, x INTEGER NOT NULL, y INTEGER NOT "
        "NULL, level INTEGER NOT NULL DEFAULT 1, experience INTEGER NOT NULL DEFAULT 0, UNIQUE (account, slot));"
        "CREATE TABLE skills (character INTEGER NOT NULL REFERENCES characters(id) ON DELETE CASCADE, skill "
        "INTEGER NOT NULL, level INTEGER NOT NULL, value INTEGER NOT NULL, experience INTEGER NOT NULL, PRIMARY "
        "KEY (character, skill));"
        "CREATE INDEX characters_by_account ON characters (account);"
        "INSERT INTO accounts VALUES (1, 'old', 1, '', 0);"
        "INSERT INTO characters VALUES (1, 1, 0, 'Elder', 0, 0, 10, 5, 5, 5, 0, 100, 100, 3, 40);"
        "PRAGMA user_version = 1;";
    ASSERT_EQ(sqlite3_exec(raw, v1, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  }
  server::Database db;
  ASSERT_EQ(db.Open(path), "");
  EXPECT_EQ(db.SchemaVersion(), server::Database::kSchemaVersion);
  server::CharacterStore characters(db);
  std::optional<server::CharacterRecord> elder = characters.Load(1, 0);
  ASSERT_TRUE(elder);
  EXPECT_EQ(elder->name, "Elder");
  EXPECT_EQ(elder->level, 3);
  // The new tables work, and the character's items go when it is deleted.
  ItemStore store(db);
  {
    ItemBatch batch(store);
    ASSERT_NE(batch.Give(1, kTestGold, 5, true), 0u);
    ASSERT_TRUE(batch.Commit());
  }
  ASSERT_TRUE(characters.Delete(1, 0));
  ItemStore again(db);
  ASSERT_TRUE(again.LoadCharacter(1));
  EXPECT_TRUE(again.List(ItemPlace::Backpack(1)).empty());
  std::filesystem::remove_all(folder);
}

// ---- scripted players

// The messages of the type about one object (the first value).
std::vector<const ServerMessage*> About(const TestPlayer& player, uint8_t type, int64_t id) {
  std::vector<const ServerMessage*> found;
  for (const ServerMessage& message : player.inbox)
    if (message.type == type && !message.values.empty() && message.values[0] == id) found.push_back(&message);
  return found;
}

// The object id of the first 98 of that type into that container.
int64_t ItemOfType(const TestPlayer& player, int64_t container, int type) {
  for (const ServerMessage& message : player.inbox)
    if (message.type == kMsgContainerItem && message.values[1] == container && message.values[2] == type)
      return message.values[0];
  return 0;
}

class ItemJourneyTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ann.EnterAsNew("ann-ticket", "Ann"));
    const ServerMessage* entry = ann.Last(kMsgWorldEntry);
    ASSERT_NE(entry, nullptr);
    backpack = entry->values[0];
  }
  // Sends what was written, lets a tick pass and reads the answers (the inbox starts empty).
  void Exchange(TestPlayer& player) {
    player.inbox.clear();
    player.Send();
    harness.Advance(0.1);
    player.Collect();
  }
  const server::ItemStore& Store() { return harness.Server().Items().Store(); }
  // A new server on the same database, and Ann back in the world with her character.
  void RestartAndComeBack(TestPlayer& again) {
    harness.Restart();
    ASSERT_TRUE(again.Login("ann-ticket"));
    WriteSelectCharacter(again.Link(), 0);
    again.Send();
    harness.Advance(0.2);
    again.Collect();
  }

  ServerHarness harness;
  TestPlayer ann{harness};
  int64_t backpack = 0;
};

TEST_F(ItemJourneyTest, TheBackpackOpensOnEntryWithTheStarterKit) {
  ASSERT_NE(ann.Last(kMsgContainerOpen), nullptr);
  EXPECT_EQ(ann.Last(kMsgContainerOpen)->values[0], backpack);
  EXPECT_NE(ItemOfType(ann, backpack, kTestGold), 0);
  EXPECT_NE(ItemOfType(ann, backpack, kTestBread), 0);
  EXPECT_NE(ItemOfType(ann, backpack, kTestDagger), 0);
  // The 98s come after the window's 97.
  auto open = std::find_if(ann.inbox.begin(), ann.inbox.end(),
                           [](const ServerMessage& m) { return m.type == kMsgContainerOpen; });
  auto item = std::find_if(ann.inbox.begin(), ann.inbox.end(),
                           [](const ServerMessage& m) { return m.type == kMsgContainerItem; });
  EXPECT_LT(open, item);
}

TEST_F(ItemJourneyTest, PartOfAStackIsTakenDroppedAndPutBack) {
  const int64_t gold = ItemOfType(ann, backpack, kTestGold);
  WritePickUp(ann.Link(), false, static_cast<uint32_t>(gold));
  Exchange(ann);
  ASSERT_NE(ann.Last(kMsgAmountRequest), nullptr);
  EXPECT_EQ(ann.Last(kMsgAmountRequest)->values[0], 100);

  WriteAmountAnswer(ann.Link(), 30);
  Exchange(ann);
  // 70 stay in the window as a stack of their own; the 30 on the pointer keep the dragged id.
  int64_t rest = 0;
  for (const ServerMessage& message : ann.inbox)
    if (message.type == kMsgContainerItem && message.values[0] != gold) rest = message.values[0];
  ASSERT_NE(rest, 0);
  EXPECT_EQ(About(ann, kMsgContainerItem, gold).size(), 1u);  // the dragged part is updated too
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(rest))->amount, 70);
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(gold))->amount, 30);

  WriteDrop(ann.Link(), kDropOntoTile, 0, kStartX, kStartY + 1);
  Exchange(ann);
  ASSERT_EQ(About(ann, kMsgContainerItemGone, gold).size(), 1u);
  ASSERT_EQ(About(ann, kMsgItemOnGround, gold).size(), 1u);
  EXPECT_EQ(About(ann, kMsgItemOnGround, gold)[0]->values[2],
            server::ViewPlace(kStartX, kStartY, kStartX, kStartY + 1));

  WritePickUp(ann.Link(), true, static_cast<uint32_t>(gold));
  WriteDrop(ann.Link(), kDropOntoObject, static_cast<uint32_t>(rest), -1, -1);
  Exchange(ann);
  EXPECT_EQ(About(ann, kMsgObjectRemoved, gold).size(), 1u);
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(gold)), nullptr);
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(rest))->amount, 100);
}

// The button let go before the amount panel showed: the drop waits for the amount and then takes
// only that many.
TEST_F(ItemJourneyTest, ADropBeforeTheAmountIsCarriedOutWithIt) {
  const int64_t gold = ItemOfType(ann, backpack, kTestGold);
  WritePickUp(ann.Link(), false, static_cast<uint32_t>(gold));
  WriteDrop(ann.Link(), kDropOntoTile, 0, kStartX + 1, kStartY + 1);
  Exchange(ann);
  EXPECT_EQ(ann.Count(kMsgItemOnGround), 0u);
  WriteAmountAnswer(ann.Link(), 10);
  Exchange(ann);
  ASSERT_EQ(About(ann, kMsgItemOnGround, gold).size(), 1u);
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(gold))->amount, 10);
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(1), kTestGold), 90);
  EXPECT_EQ(Store().CountOf(ItemPlace::Ground(0, 0, 0), kTestGold), 10);
}

TEST_F(ItemJourneyTest, RefusalsLeaveEverythingWhereItWas) {
  const int64_t gold = ItemOfType(ann, backpack, kTestGold);
  // More than the stack holds.
  WritePickUp(ann.Link(), false, static_cast<uint32_t>(gold));
  WriteAmountAnswer(ann.Link(), 101);
  Exchange(ann);
  EXPECT_EQ(ann.Count(kMsgCancelDrag), 1u);
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(gold))->amount, 100);
  EXPECT_EQ(Store().List(ItemPlace::Backpack(1)).size(), 3u);

  // Into a chest two steps away: refused, and the item is shown in the backpack again.
  WriteMove(ann.Link(), 5);  // south: the chest is now two rows off
  Exchange(ann);
  const uint32_t chest =
      server::kFirstObjectId + static_cast<uint32_t>(harness.Server().GetWorldData().Containers()[0].objectIndex);
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(gold));
  WriteDrop(ann.Link(), kDropOntoObject, chest, -1, -1);
  Exchange(ann);
  EXPECT_EQ(ann.Count(kMsgCancelDrag), 1u);
  EXPECT_EQ(About(ann, kMsgContainerItem, gold).size(), 1u);
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(gold))->place.where, server::ItemWhere::kBackpack);

  // A drop onto a tile out of reach, and onto a wall.
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(gold));
  WriteDrop(ann.Link(), kDropOntoTile, 0, kStartX + 3, kStartY + 1);
  Exchange(ann);
  EXPECT_EQ(ann.Count(kMsgCancelDrag), 1u);
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(gold))->place.where, server::ItemWhere::kBackpack);
  // Nothing of another's, nor a fixed chest, can be picked up.
  WritePickUp(ann.Link(), true, chest);
  Exchange(ann);
  EXPECT_EQ(ann.Count(kMsgCancelDrag), 1u);
  EXPECT_FALSE(ann.Closed());
}

// A drop at the window's edge (the icon centred on the pointer) lands inside it; a place beyond
// the window is refused.
TEST_F(ItemJourneyTest, DropPlacesAreKeptInsideTheWindow) {
  const int64_t gold = ItemOfType(ann, backpack, kTestGold);
  struct Case {
    int x, y;
    bool refused;
    int placedX, placedY;
  };
  for (const Case& c : {Case{-6, 120, false, 0, 96}, Case{104, 0, false, 104, 0}, Case{300, 0, true, 0, 0},
                        Case{10, -40, true, 0, 0}}) {
    WritePickUp(ann.Link(), true, static_cast<uint32_t>(gold));
    WriteDrop(ann.Link(), kDropOntoObject, static_cast<uint32_t>(backpack), static_cast<int16_t>(c.x),
              static_cast<int16_t>(c.y));
    Exchange(ann);
    EXPECT_EQ(ann.Count(kMsgCancelDrag), c.refused ? 1u : 0u) << c.x << "," << c.y;
    if (c.refused) continue;
    const server::Item* coins = Store().Find(static_cast<uint32_t>(gold));
    EXPECT_EQ(coins->place.x, c.placedX);
    EXPECT_EQ(coins->place.y, c.placedY);
  }
}

TEST_F(ItemJourneyTest, AChestOpensWithinReachGivesAScrollAndClosesWhenLeft) {
  const uint32_t chest =
      server::kFirstObjectId + static_cast<uint32_t>(harness.Server().GetWorldData().Containers()[0].objectIndex);
  WriteUseObject(ann.Link(), chest);
  Exchange(ann);
  ASSERT_NE(ann.Last(kMsgContainerOpen), nullptr);
  EXPECT_EQ(ann.Last(kMsgContainerOpen)->values[0], chest);
  ASSERT_NE(ann.Last(kMsgObjectName), nullptr);
  EXPECT_EQ(ann.Last(kMsgObjectName)->texts[0], "wooden chest");
  const int64_t scroll = ItemOfType(ann, chest, kTestScroll);
  ASSERT_NE(scroll, 0);
  EXPECT_NE(ItemOfType(ann, chest, kTestGold), 0);

  WritePickUp(ann.Link(), true, static_cast<uint32_t>(scroll));
  WriteDrop(ann.Link(), kDropOntoObject, static_cast<uint32_t>(backpack), 40, 20);
  Exchange(ann);
  ASSERT_EQ(About(ann, kMsgContainerItemGone, scroll).size(), 1u);
  EXPECT_EQ(About(ann, kMsgContainerItemGone, scroll)[0]->values[1], chest);
  ASSERT_EQ(About(ann, kMsgContainerItem, scroll).size(), 1u);
  EXPECT_EQ(About(ann, kMsgContainerItem, scroll)[0]->values[1], backpack);
  EXPECT_EQ(About(ann, kMsgContainerItem, scroll)[0]->values[3], 40);
  EXPECT_EQ(About(ann, kMsgContainerItem, scroll)[0]->values[4], 20);

  // Two steps south: the chest is out of reach and its window is forgotten.
  WriteMove(ann.Link(), 5);
  Exchange(ann);
  const server::Item* left = nullptr;
  for (const server::Item* item : Store().List(ItemPlace::Chest(server::ChestKey(0, kChestX, kChestY))))
    if (item->type == kTestScroll) left = item;
  ASSERT_NE(left, nullptr);
  WritePickUp(ann.Link(), true, left->id);
  Exchange(ann);
  EXPECT_EQ(ann.Count(kMsgCancelDrag), 1u);
}

// Two players at one chest: what one takes leaves the other's window too, and what one holds the
// other cannot take; a thing put on the ground is seen by both.
TEST_F(ItemJourneyTest, PlayersAtOneChestSeeEachOthersMoves) {
  const uint32_t chest =
      server::kFirstObjectId + static_cast<uint32_t>(harness.Server().GetWorldData().Containers()[0].objectIndex);
  TestPlayer bob(harness);
  ASSERT_TRUE(bob.EnterAsNew("bob-ticket", "Bob"));
  WriteUseObject(ann.Link(), chest);
  Exchange(ann);
  WriteUseObject(bob.Link(), chest);
  Exchange(bob);
  const int64_t scroll = ItemOfType(bob, chest, kTestScroll);
  ASSERT_NE(scroll, 0);
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(scroll));
  Exchange(ann);
  WritePickUp(bob.Link(), true, static_cast<uint32_t>(scroll));  // in Ann's hand
  Exchange(bob);
  EXPECT_EQ(bob.Count(kMsgCancelDrag), 1u);
  WriteDrop(ann.Link(), kDropOntoTile, 0, kStartX, kStartY + 1);
  Exchange(ann);
  bob.inbox.clear();
  harness.Advance(0.1);
  bob.Collect();
  EXPECT_EQ(About(bob, kMsgContainerItemGone, scroll).size(), 1u);
  EXPECT_EQ(About(bob, kMsgItemOnGround, scroll).size(), 1u);
  EXPECT_EQ(About(ann, kMsgItemOnGround, scroll).size(), 1u);
}

// Dropped onto a chest or the bank box in the world, its window closed: the item goes in.
TEST_F(ItemJourneyTest, ADropOntoAChestOrTheBankBoxBesideThePlayerPutsItIn) {
  const server::WorldData& data = harness.Server().GetWorldData();
  const uint32_t chest = server::kFirstObjectId + static_cast<uint32_t>(data.Containers()[0].objectIndex);
  const uint32_t box = server::kFirstObjectId + static_cast<uint32_t>(data.Containers()[1].objectIndex);
  const int64_t dagger = ItemOfType(ann, backpack, kTestDagger);
  const int64_t bread = ItemOfType(ann, backpack, kTestBread);
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(dagger));
  WriteDrop(ann.Link(), kDropOntoObject, chest, -1, -1);
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(bread));
  WriteDrop(ann.Link(), kDropOntoObject, box, -1, -1);
  Exchange(ann);
  EXPECT_EQ(ann.Count(kMsgCancelDrag), 0u);
  const server::Item* inChest = Store().Find(static_cast<uint32_t>(dagger));
  ASSERT_NE(inChest, nullptr);
  EXPECT_EQ(inChest->place.where, server::ItemWhere::kChest);
  EXPECT_EQ(inChest->place.owner, server::ChestKey(0, kChestX, kChestY));
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(bread))->place.where, server::ItemWhere::kBank);
  // Neither window is open, so no 98 went out; the backpack's lost them.
  EXPECT_EQ(About(ann, kMsgContainerItemGone, dagger).size(), 1u);
  EXPECT_EQ(About(ann, kMsgContainerItem, dagger).size(), 0u);
}

TEST_F(ItemJourneyTest, TheBankBoxOpensEachPlayersOwnBank) {
  const uint32_t box =
      server::kFirstObjectId + static_cast<uint32_t>(harness.Server().GetWorldData().Containers()[1].objectIndex);
  const int64_t dagger = ItemOfType(ann, backpack, kTestDagger);
  WriteUseObject(ann.Link(), box);
  Exchange(ann);
  ASSERT_NE(ann.Last(kMsgContainerOpen), nullptr);
  const int64_t bank = ann.Last(kMsgContainerOpen)->values[0];
  EXPECT_EQ(bank, server::kFirstBankId + 1);
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(dagger));
  WriteDrop(ann.Link(), kDropOntoObject, static_cast<uint32_t>(bank), 20, 20);
  Exchange(ann);
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(dagger))->place.where, server::ItemWhere::kBank);
  ASSERT_EQ(About(ann, kMsgContainerItem, dagger).size(), 1u);
  EXPECT_EQ(About(ann, kMsgContainerItem, dagger)[0]->values[1], bank);

  TestPlayer bob(harness);
  ASSERT_TRUE(bob.EnterAsNew("bob-ticket", "Bob"));
  WriteUseObject(bob.Link(), box);
  Exchange(bob);
  ASSERT_NE(bob.Last(kMsgContainerOpen), nullptr);
  EXPECT_EQ(bob.Last(kMsgContainerOpen)->values[0], server::kFirstBankId + 2);
  EXPECT_EQ(bob.Count(kMsgContainerItem), 0u);
  // Ann's bank is not Bob's to take from.
  WritePickUp(bob.Link(), true, static_cast<uint32_t>(dagger));
  Exchange(bob);
  EXPECT_EQ(bob.Count(kMsgCancelDrag), 1u);
}

TEST_F(ItemJourneyTest, InspectionShowsTheMarkAndEatingUsesOneBread) {
  const int64_t dagger = ItemOfType(ann, backpack, kTestDagger);
  const int64_t bread = ItemOfType(ann, backpack, kTestBread);
  WritePlayerAction(ann.Link(), 4);
  Exchange(ann);
  ASSERT_NE(ann.Last(kMsgTargetCursor), nullptr);
  EXPECT_EQ(ann.Last(kMsgTargetCursor)->values[0], 1);
  WriteTargetObject(ann.Link(), static_cast<uint32_t>(dagger));
  Exchange(ann);
  const ServerMessage* inspect = ann.Last(kMsgInspectItem);
  ASSERT_NE(inspect, nullptr);
  EXPECT_EQ(inspect->values[0], kTestDagger);
  EXPECT_EQ(inspect->texts, (std::vector<std::string>{"Ann", ""}));
  ASSERT_EQ(inspect->values.size(), 2u);  // the weapon's damage byte
  // A target answer nobody asked for inspects nothing.
  WriteTargetObject(ann.Link(), static_cast<uint32_t>(dagger));
  Exchange(ann);
  EXPECT_EQ(ann.Last(kMsgInspectItem), nullptr);

  WriteUseObject(ann.Link(), static_cast<uint32_t>(bread));
  WriteUseObject(ann.Link(), static_cast<uint32_t>(dagger));
  Exchange(ann);
  EXPECT_EQ(Store().Find(static_cast<uint32_t>(bread))->amount, 4);
  std::vector<std::string> lines;
  for (const ServerMessage& message : ann.inbox)
    if (message.type == kMsgChatLine) lines.push_back(message.texts[0]);
  EXPECT_EQ(lines, (std::vector<std::string>{"You eat the bread.", "You cannot use that."}));
}

// The connection goes while thirty of the gold are on the pointer: they stay with the rest.
TEST_F(ItemJourneyTest, APartInHandWhenThePlayerLeavesJoinsItsStackAgain) {
  const int64_t gold = ItemOfType(ann, backpack, kTestGold);
  WritePickUp(ann.Link(), false, static_cast<uint32_t>(gold));
  WriteAmountAnswer(ann.Link(), 30);
  Exchange(ann);
  ASSERT_EQ(Store().List(ItemPlace::Backpack(1)).size(), 4u);
  TestPlayer again(harness);
  ASSERT_NO_FATAL_FAILURE(RestartAndComeBack(again));
  EXPECT_EQ(again.Count(kMsgContainerItem), 3u);
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(1), kTestGold), 100);
  EXPECT_EQ(Store().FindStack(ItemPlace::Backpack(1), kTestGold)->amount, 100);
}

TEST_F(ItemJourneyTest, ARestartFindsEveryItemWhereItWas) {
  const int64_t gold = ItemOfType(ann, backpack, kTestGold);
  const int64_t bread = ItemOfType(ann, backpack, kTestBread);
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(bread));
  WriteDrop(ann.Link(), kDropOntoTile, 0, kStartX, kStartY - 1);
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(gold));
  WriteDrop(ann.Link(), kDropOntoObject, static_cast<uint32_t>(backpack), 50, 60);
  Exchange(ann);
  TestPlayer again(harness);
  ASSERT_NO_FATAL_FAILURE(RestartAndComeBack(again));
  ASSERT_EQ(About(again, kMsgItemOnGround, bread).size(), 1u);
  const std::vector<const ServerMessage*> coins = About(again, kMsgContainerItem, gold);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_EQ(coins[0]->values[3], 50);
  EXPECT_EQ(coins[0]->values[4], 60);
  // No second starter kit.
  EXPECT_EQ(again.Count(kMsgContainerItem), 2u);
}

}  // namespace
}  // namespace server_test
