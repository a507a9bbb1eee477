// What the server keeps of a character's choices: the options window's alignment lock (command
// 96) comes back with the next world entry, the automap's marker set with "/mark" is sent at once
// and again at every entry, hostile values drop only their sender, and a database of the version
// before these choices opens with its characters kept.
#include "server/player_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/character_store.h"
#include "server/database.h"
#include "server_harness.h"

namespace server_test {
namespace {

constexpr size_t kLockField = 2;  // the world entry's alignment-lock byte

class PlayerOptionsTest : public ::testing::Test {
protected:
  void Say(TestPlayer& who, const char* text) {
    WriteChatSay(who.Link(), 1, text);
    who.Send();
    who.Collect();
  }
  // A later stay: the same account logs in again and picks its character.
  void EnterAgain(TestPlayer& who) {
    ASSERT_TRUE(who.Login("a"));
    WriteSelectCharacter(who.Link(), 0);
    who.Send();
    who.Collect();
    ASSERT_NE(who.Last(kMsgWorldEntry), nullptr);
  }

  ServerHarness harness;
};

TEST_F(PlayerOptionsTest, TheAlignmentLockComesBackWithTheNextWorldEntry) {
  {
    TestPlayer ann(harness);
    ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
    EXPECT_EQ(ann.Last(kMsgWorldEntry)->values[kLockField], 0);
    WriteAlignmentLock(ann.Link(), true);
    ann.Send();
    harness.Advance(0.2);
  }
  harness.Restart();
  TestPlayer again(harness);
  EnterAgain(again);
  EXPECT_EQ(again.Last(kMsgWorldEntry)->values[kLockField], 1);
  WriteAlignmentLock(again.Link(), false);
  again.Send();
  EXPECT_EQ(server::PlayerOptionsStore(harness.Db()).Load(1).alignmentLock, false);
}

TEST_F(PlayerOptionsTest, ALockValueBeyondOnOrOffDropsTheSenderAlone) {
  TestPlayer ann(harness);
  TestPlayer bob(harness);
  ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
  ASSERT_TRUE(bob.EnterAsNew("b", "Bob"));
  ann.Link().WriteType(kCmdAlignmentLock);
  ann.Link().WriteByte(2);
  ann.Send();
  EXPECT_TRUE(ann.Closed());
  EXPECT_FALSE(bob.Closed());
  EXPECT_EQ(harness.Server().PlayersInWorld(), 1u);
}

TEST_F(PlayerOptionsTest, MarkSetsTheMarkerAtOnceAndAtEveryWorldEntry) {
  {
    TestPlayer ann(harness);
    ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
    EXPECT_EQ(ann.Last(kMsgMapMarker), nullptr);
    Say(ann, "/mark");
    ASSERT_TRUE(ann.AwaitMessage(kMsgMapMarker));
    EXPECT_EQ(ann.Last(kMsgMapMarker)->values, (std::vector<int64_t>{kStartX, kStartY, 0}));
    ann.inbox.clear();
    Say(ann, "/mark 2000 37");
    ASSERT_TRUE(ann.AwaitMessage(kMsgMapMarker));
    EXPECT_EQ(ann.Last(kMsgMapMarker)->values, (std::vector<int64_t>{2000, 37, 0}));
    harness.Advance(0.2);
  }
  harness.Restart();
  TestPlayer again(harness);
  EnterAgain(again);
  ASSERT_NE(again.Last(kMsgMapMarker), nullptr);
  EXPECT_EQ(again.Last(kMsgMapMarker)->values, (std::vector<int64_t>{2000, 37, 0}));
}

TEST_F(PlayerOptionsTest, AMarkOffTheMapIsRefusedWithAnAnswer) {
  TestPlayer ann(harness);
  ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
  for (const char* text : {"/mark 4096 10", "/mark -1 10", "/mark 10", "/mark ten 10", "/mark 1 2 3", "/mark 5x 4"}) {
    SCOPED_TRACE(text);
    ann.inbox.clear();
    Say(ann, text);
    harness.Advance(0.1);
    ann.Collect();
    EXPECT_EQ(ann.Count(kMsgMapMarker), 0u);
    EXPECT_GE(ann.Count(kMsgChatLine), 1u);
    EXPECT_FALSE(ann.Closed());
  }
}

TEST(PlayerOptionsMigrationTest, ADatabaseOfThePreviousVersionOpensWithItsCharacters) {
  const OlderDatabase older("player options");
  ASSERT_EQ(older.Error(), "");
  server::Database db;
  ASSERT_EQ(db.Open(older.Path()), "");
  EXPECT_EQ(db.SchemaVersion(), server::Database::kSchemaVersion);
  server::CharacterStore characters(db);
  const auto list = characters.List(1);
  ASSERT_TRUE(list[0].has_value());
  EXPECT_EQ(list[0]->name, "Elder");
  EXPECT_EQ(list[0]->x, OlderDatabase::kElderX);
  server::PlayerOptionsStore options(db);
  EXPECT_FALSE(options.Load(list[0]->id).markerSet);
  EXPECT_TRUE(options.SaveMarker(list[0]->id, 0, 5, 6));
  EXPECT_TRUE(options.Load(list[0]->id).markerSet);
}

}  // namespace
}  // namespace server_test
