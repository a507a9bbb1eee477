// The character sheet on the server: wearing and taking off, a fight until the creature falls
// (and returns), the sheet's commands checked, the look at another player, levels and the pool,
// and a database of the previous version gaining the sheet's columns with its characters kept.
#include "server/character_sheet.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "net/commands.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "server/character_store.h"
#include "server_harness.h"
#include "world/experience_tables.h"

namespace server_test {
namespace {

// The worn slots a status message carries (-1 for a slot it does not carry).
std::array<int64_t, 6> WornIn(const ServerMessage& status) {
  std::array<int64_t, 6> worn;
  worn.fill(-1);
  // The first value is a mask telling which fields follow; the fields it leaves out take no room
  // in the message.
  const auto mask = static_cast<uint16_t>(status.values[0]);
  size_t at = 1;
  // Each pair is a mask bit and the number of values its field takes ahead of the worn slots. With
  // mask 0x0041 the first field takes two values, so the search for slot 0 starts at 1 + 2 = 3.
  static constexpr std::array<std::pair<uint16_t, size_t>, 5> kGroups = {
      {{0x0001, 2}, {0x0002, 1}, {0x0004, 3}, {0x0008, 10}, {0x0020, 1}}};
  for (const auto& [bit, count] : kGroups)
    if ((mask & bit) != 0) at += count;
  for (size_t slot = 0; slot < worn.size(); ++slot) {
    if ((mask & (0x0040 << slot)) == 0) continue;
    worn[slot] = status.values[at++];
    // A worn item is followed by one more value, which is skipped; an empty slot is a single 0. So
    // the values 5, x, 0 for slots 0 and 1 read as 5 and 0.
    if (worn[slot] != 0) ++at;
  }
  return worn;
}

// Searches only what the inbox holds now, and Exchange empties that first: a find after an
// exchange means the server sent the item anew. 0 stands for not found.
int64_t ItemOfType(const TestPlayer& player, int type) {
  for (const ServerMessage& message : player.inbox)
    if (message.type == kMsgContainerItem && message.values[2] == type) return message.values[0];
  return 0;
}

class CharacterSheetJourneyTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ann.EnterAsNew("ann-ticket", "Ann"));
    // Read from the messages that came with entering the world, before the first Exchange clears
    // them.
    dagger = ItemOfType(ann, kTestDagger);
    ASSERT_NE(dagger, 0);
  }
  // One round trip: what was written goes out, the server gets 0.2 seconds, and the answers are
  // gathered. Clearing the inbox first makes Count and Last speak of this round alone.
  void Exchange(TestPlayer& player) {
    player.inbox.clear();
    player.Send();
    harness.Advance(0.2);
    player.Collect();
  }

  // Declared before the player, which is built on it and has to be gone before it is.
  ServerHarness harness;
  TestPlayer ann{harness};
  int64_t dagger = 0;
};

TEST_F(CharacterSheetJourneyTest, TheDaggerGoesOnTheWeaponSlotAndComesOffIntoTheHand) {
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(dagger));
  // Both commands travel in one exchange: the drop acts on the dagger the pick-up has just put in
  // hand.
  WriteDrop(ann.Link(), kDropFurther, 0, 0, 0);
  Exchange(ann);
  ASSERT_NE(ann.Last(kMsgPlayerStatus), nullptr);
  EXPECT_EQ(WornIn(*ann.Last(kMsgPlayerStatus))[0], dagger);
  EXPECT_EQ(ann.Count(kMsgContainerItemGone), 1u);  // it left the backpack

  WriteTakeOff(ann.Link(), 0);
  Exchange(ann);
  ASSERT_NE(ann.Last(kMsgPlayerStatus), nullptr);
  EXPECT_EQ(WornIn(*ann.Last(kMsgPlayerStatus))[0], 0);
  EXPECT_EQ(ItemOfType(ann, kTestDagger), dagger);  // back in the backpack, and in hand
  // No pick-up comes before this drop; it works only because taking off left the dagger in hand.
  WriteDrop(ann.Link(), kDropOntoTile, 0, kStartX + 1, kStartY + 1);
  Exchange(ann);
  EXPECT_EQ(ann.Count(kMsgItemOnGround), 1u);
}

TEST_F(CharacterSheetJourneyTest, WhatCannotBeWornComesBack) {
  const int64_t loaf = ItemOfType(ann, kTestBread);
  ASSERT_NE(loaf, 0);
  WritePickUp(ann.Link(), true, static_cast<uint32_t>(loaf));
  WriteDrop(ann.Link(), kDropFurther, 0, 0, 0);
  Exchange(ann);
  // The server cancels the drag but keeps the connection: trying to wear bread is no misbehaviour.
  EXPECT_EQ(ann.Count(kMsgCancelDrag), 1u);
  EXPECT_FALSE(ann.Closed());
}

TEST_F(CharacterSheetJourneyTest, AFightEndsWithTheCreatureFallenCountedAndBackHomeLater) {
  // Up to the creature, which stands five tiles north.
  for (int step = 0; step < 4; ++step) {
    WriteMove(ann.Link(), 1);
    Exchange(ann);
  }
  std::vector<ServerMessage> seen;
  // The fight ends with the kill message; the limit of twenty keeps a creature that never falls
  // from hanging the test.
  for (int blow = 0; blow < 20 && ann.Last(kMsgKillCount) == nullptr; ++blow) {
    WriteMove(ann.Link(), 1);
    ann.inbox.clear();
    ann.Send();
    harness.Advance(0.2);
    ann.Collect();
    // The inbox is cleared before each blow, so the messages of the whole fight are collected here
    // for counting.
    seen.insert(seen.end(), ann.inbox.begin(), ann.inbox.end());
    if (ann.Last(kMsgKillCount) != nullptr) break;
  }
  const ServerMessage* tally = nullptr;
  int skillGains = 0, removed = 0;
  for (const ServerMessage& message : seen) {
    if (message.type == kMsgKillCount) tally = &message;
    // Adds 1 for each gain in skill 12 and 0 for any other message.
    skillGains += message.type == kMsgSkillExperience && message.values[0] == 12;
    removed += message.type == kMsgObjectRemoved;
  }
  ASSERT_NE(tally, nullptr);
  EXPECT_EQ(tally->values[0], 1);  // kills
  EXPECT_GT(skillGains, 0);
  EXPECT_EQ(removed, 1);  // the creature left the view
  ann.inbox.clear();
  // One second past the return time, so the creature is due whatever the rounding of the steps.
  harness.Advance(server::CharacterSheet::kCreatureReturnSeconds + 1);
  ann.Collect();
  EXPECT_EQ(ann.Count(kMsgMobileInView), 1u);  // it stands at home again
}

TEST_F(CharacterSheetJourneyTest, TheSheetsCommandsAreChecked) {
  WriteRaiseAttribute(ann.Link(), 0);        // no points yet: nothing changes, the player stays
  WriteSpendExperience(ann.Link(), 13, 10);  // an empty pool
  Exchange(ann);
  EXPECT_FALSE(ann.Closed());
  EXPECT_EQ(ann.Count(kMsgSkillExperience), 0u);
  WriteRaiseAttribute(ann.Link(), 7);  // no such attribute
  Exchange(ann);
  // The connection may take a few steps to close, so up to ten are allowed before the check.
  for (int i = 0; i < 10 && !ann.Closed(); ++i) harness.Step();
  EXPECT_TRUE(ann.Closed());
}

TEST_F(CharacterSheetJourneyTest, LookingAtAnotherPlayerOpensItsBox) {
  TestPlayer bob(harness);
  ASSERT_TRUE(bob.EnterAsNew("bob-ticket", "Bob"));
  const ServerMessage* entry = bob.Last(kMsgWorldEntry);
  ASSERT_NE(entry, nullptr);
  // The body's id comes from Bob's own entry message; Ann's request has to name that id.
  const int64_t bobBody = entry->values[1];
  WriteLookAtPlayer(ann.Link(), static_cast<uint32_t>(bobBody));
  Exchange(ann);
  const ServerMessage* box = ann.Last(kMsgOtherPlayers);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->texts[0], "Bob");
  EXPECT_EQ(box->texts[1], "Level 1 Warrior");
  EXPECT_EQ(box->values[3], bobBody);  // byte, kills, deaths, then the rows
}

// ---- the rules alone

class NoSink final : public server::ViewSink {
  // The world must have a sink to report to, but these tests read the session and its link, so
  // every report is dropped.
  void MobileEntered(uint32_t, const server::Mobile&, int) override {}
  void ItemEntered(uint32_t, uint32_t, int, int) override {}
  void ObjectMoved(uint32_t, uint32_t, int) override {}
  void ObjectLeft(uint32_t, uint32_t) override {}
  void PositionChanged(uint32_t, int, int, int, bool) override {}
  void ChunkBlockChanged(uint32_t, const std::array<int32_t, 9>&) override {}
};

// Calls the rules directly, with a session made by hand and no server running. Its link only
// gathers what would be sent, so its length shows whether a call wrote anything.
class CharacterSheetRulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the folder's real name over the X's.
    char pattern[] = "/tmp/morvane-sheet-test-XXXXXX";
    folder = mkdtemp(pattern);
    ASSERT_EQ(db.Open(folder + "/server.db"), "");
    BuildTestWorld(data);
    session.link = std::make_unique<PacketStream>();
    session.character.emplace();
    session.character->attributes = {10, 5, 5, 5};
    // Skill 13 begins at level 1 with 10 experience, the base for the sums in the spending test.
    session.character->skills.push_back({13, 1, 0, 10});
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string folder;
  // The order of these members counts: the world, the item rules and the sheet are each built from
  // members declared above them.
  server::Database db;
  server::WorldData data;
  NoSink sink;
  server::World world{data, sink};
  server::ItemRules items{db, data, world};
  server::CharacterSheet sheet{data, world, items};
  server::Session session{1};
};

TEST_F(CharacterSheetRulesTest, ExperienceBringsLevelsWithPointsAndThePoolIsSpentOnABegunSkill) {
  // Exactly the experience level 3 asks for. Two levels are gained in one call, each with its
  // points, and the pool receives the full amount as well.
  sheet.GainExperience(session, LevelExperience(3), true);
  EXPECT_EQ(session.character->level, 3);
  EXPECT_EQ(session.character->points, 2 * server::CharacterSheet::kPointsPerLevel);
  EXPECT_EQ(session.character->pool, LevelExperience(3));
  wire::Fields raise;
  raise.type = kCmdRaiseAttribute;
  raise.values.push_back({wire::Kind::kByte, "attribute", 3, 0, {}});
  EXPECT_EQ(sheet.HandleCommand(session, raise), "");
  EXPECT_EQ(session.character->attributes[3], 6);
  // Two levels brought 2 * 3 = 6 points, and raising the attribute from 5 to 6 cost one.
  EXPECT_EQ(session.character->points, 5);

  wire::Fields spend;
  spend.type = kCmdSpendExperience;
  spend.values.push_back({wire::Kind::kByte, "skill", 13, 0, {}});
  spend.values.push_back({wire::Kind::kInt, "amount", 50, 0, {}});
  // 10 + 50 = 60 experience passes the 50 for level 3 but not the 100 for level 4, so the skill
  // goes from 1 to 3 at once.
  EXPECT_EQ(sheet.HandleCommand(session, spend), "");
  EXPECT_EQ(session.character->pool, LevelExperience(3) - 50);
  EXPECT_EQ(session.character->skills[0].experience, 60);
  EXPECT_EQ(session.character->skills[0].level, 3);  // tbl 0: level 3 needs 500 / 10, level 4 1000 / 10
  spend.values[0].number = 12;                       // a skill not begun
  // A skill not begun is no error: the answer is empty and the pool keeps its amount.
  EXPECT_EQ(sheet.HandleCommand(session, spend), "");
  EXPECT_EQ(session.character->pool, LevelExperience(3) - 50);
  spend.values[1].number = 0;
  EXPECT_NE(sheet.HandleCommand(session, spend), "");  // no amount at all: the client misbehaves
}

TEST_F(CharacterSheetRulesTest, OnlyFoesAreStruck) {
  data.SetType(1200, "villager", 2, 0, 100);
  server::Mobile villager;
  villager.id = server::kFirstCreatureId;
  villager.type = 1200;
  villager.name = "villager";
  const int before = session.link->SendLength();
  sheet.Strike(session, villager);
  EXPECT_EQ(session.link->SendLength(), before);  // no blow, no lines
  EXPECT_EQ(session.strikes, 0);
  // Only the type changes between the two strikes, so it alone decides whether the mobile is a
  // foe.
  villager.type = 1100;  // the test world's brigand
  sheet.Strike(session, villager);
  EXPECT_GT(session.link->SendLength(), before);
  EXPECT_EQ(session.strikes, 1);
}

TEST(CharacterSheetSchemaTest, ADatabaseOfThePreviousVersionKeepsItsCharacters) {
  const OlderDatabase older("character sheet");
  ASSERT_EQ(older.Error(), "");
  server::Database db;
  // Opening the older file is what brings it up to the current version; the checks after it find
  // the character still there.
  ASSERT_EQ(db.Open(older.Path()), "");
  EXPECT_EQ(db.SchemaVersion(), server::Database::kSchemaVersion);
  server::CharacterStore characters(db);
  std::optional<server::CharacterRecord> elder = characters.Load(1, 0);
  ASSERT_TRUE(elder);
  EXPECT_EQ(elder->name, "Elder");
  // A column the older database lacked reads as 0 for a character that was already there.
  EXPECT_EQ(elder->kills, 0);
  elder->kills = 2;
  const server::CharacterRecord* one = &*elder;
  // Save takes a list of pointers, here a list of one. Loading again proves that the kills reach
  // the database and not just the record in memory.
  ASSERT_TRUE(characters.Save({&one, 1}));
  EXPECT_EQ(characters.Load(1, 0)->kills, 2);
}

}  // namespace
}  // namespace server_test
