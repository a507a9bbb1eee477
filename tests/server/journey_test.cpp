// Scripted players against the in-process server over loopback: the login road, the refusals,
// two players meeting, walking apart and chatting, a hostile client dropped alone, and the
// characters kept across a restart.
#include <gtest/gtest.h>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server_harness.h"

namespace server_test {
namespace {

TEST(JourneyTest, LoginListsCharactersAndCreationEntersTheWorld) {
  ServerHarness harness;
  TestPlayer ann(harness);
  ASSERT_TRUE(ann.Login("ann-ticket"));
  ASSERT_NE(ann.Last(kMsgServerInfo), nullptr);
  EXPECT_EQ(ann.Last(kMsgServerInfo)->texts[0], "Test");
  const ServerMessage* list = ann.Last(kMsgCharacterList);
  EXPECT_EQ(list->values[0], kCharacterListMarker);
  EXPECT_EQ(list->texts, std::vector<std::string>(8, ""));

  WriteCreateCharacter(ann.Link(), 0, "Ann", 0, 0, 10, 5, 5, 5);
  ann.Send();
  harness.Advance(0.2);
  ann.Collect();
  const ServerMessage* entry = ann.Last(kMsgWorldEntry);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->values[3], 0);
  EXPECT_EQ(entry->values[4], kStartX);
  EXPECT_EQ(entry->values[5], kStartY);
  EXPECT_EQ(ann.Last(kMsgCharacterName)->texts[0], "Ann");
  for (uint8_t type : {kMsgChunkBlock, kMsgPlayerStatus, kMsgTimeOfDay, kMsgMusic, kMsgItemOnGround})
    EXPECT_GE(ann.Count(type), 1u) << int(type);
  // The watchman stands in view: he enters with his name flag, and his name is asked for.
  const ServerMessage* watchman = ann.Last(kMsgMobileInView);
  ASSERT_NE(watchman, nullptr);
  EXPECT_EQ(watchman->values[0], server::kFirstCreatureId);
  WriteNameRequest(ann.Link(), server::kFirstCreatureId);
  ann.Send();
  ann.Collect();
  ASSERT_NE(ann.Last(kMsgObjectName), nullptr);
  EXPECT_EQ(ann.Last(kMsgObjectName)->texts[0], "Watchman");
}

// A pick-up of something that is no item within reach is answered by putting the object back, and
// each kind of drop is read whole, so a move written after it in the same frame still arrives.
TEST(JourneyTest, APickUpIsRefusedAndEveryDropIsReadWhole) {
  ServerHarness harness;
  TestPlayer ann(harness);
  ASSERT_TRUE(ann.EnterAsNew("ann-ticket", "Ann"));
  WritePickUp(ann.Link(), true, 5000);
  ann.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgCancelDrag));
  const size_t positions = ann.Count(kMsgPlayerPosition);
  WriteDrop(ann.Link(), kDropOntoObject, 5000, -1, -1);
  WriteDrop(ann.Link(), kDropOntoTile, 0, kStartX, kStartY);
  WriteDrop(ann.Link(), kDropCancel, 0, 0, 0);
  WriteDrop(ann.Link(), kDropFurther, 0, 0, 0);
  WriteMove(ann.Link(), 3);  // east into the wall: answered with the unchanged position
  ann.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgPlayerPosition));
  EXPECT_GT(ann.Count(kMsgPlayerPosition), positions);
  EXPECT_FALSE(ann.Closed());

  WriteDrop(ann.Link(), 9, 0, 0, 0);  // no such mode
  ann.Send();
  harness.Advance(0.2);
  EXPECT_TRUE(ann.Closed());
}

TEST(JourneyTest, RefusalsOfLoginAndCreation) {
  ServerHarness harness(false);
  TestPlayer stranger(harness);
  ASSERT_FALSE(stranger.Login("nobody:secret"));
  // An unknown name is refused after the same slow check as a wrong secret.
  ASSERT_TRUE(stranger.AwaitMessage(kMsgAccountUnknown));
  EXPECT_EQ(stranger.Count(kMsgAccountUnknown), 1u);
  EXPECT_TRUE(stranger.Closed());

  ServerHarness open;
  TestPlayer first(open), second(open), third(open);
  ASSERT_TRUE(first.Login("same"));
  ASSERT_FALSE(second.Login("same"));
  EXPECT_EQ(second.Count(kMsgAlreadyLoggedIn), 1u);

  WriteCreateCharacter(first.Link(), 0, "_Bad!", 0, 0, 10, 5, 5, 5);
  first.Send();
  first.Collect();
  ASSERT_NE(first.Last(kMsgCharacterNameInvalid), nullptr);
  EXPECT_EQ(first.Last(kMsgCharacterNameInvalid)->texts[0], "_Bad!");
  WriteCreateCharacter(first.Link(), 0, "Ann", 0, 0, 10, 5, 5, 5);
  first.Send();
  ASSERT_TRUE(third.Login("other"));
  WriteCreateCharacter(third.Link(), 0, "ANN", 0, 0, 10, 5, 5, 5);
  third.Send();
  third.Collect();
  EXPECT_EQ(third.Count(kMsgNameTaken), 1u);
  EXPECT_TRUE(third.Closed());
}

TEST(JourneyTest, TwoPlayersMeetWalkApartAndChat) {
  ServerHarness harness;
  TestPlayer ann(harness), bob(harness);
  ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
  ASSERT_TRUE(bob.EnterAsNew("b", "Bob"));
  ann.Collect();
  uint32_t bobBody = static_cast<uint32_t>(bob.Last(kMsgWorldEntry)->values[1]);
  auto sawMobile = [](const TestPlayer& p, uint32_t id) {
    for (const ServerMessage& m : p.inbox)
      if (m.type == kMsgMobileInView && m.values[0] == id && (m.values[2] & 0xC000) == 0xC000) return true;
    return false;
  };
  EXPECT_TRUE(sawMobile(ann, bobBody));

  WriteChatSay(ann.Link(), 1, "hello @F1there");
  ann.Send();
  bob.Collect();
  ASSERT_NE(bob.Last(kMsgChatLine), nullptr);
  EXPECT_EQ(bob.Last(kMsgChatLine)->texts[0], "@E1Ann: @18hello F1there");
  EXPECT_EQ(ann.Count(kMsgChatLine), 0u);

  // Bob walks south out of Ann's view, one step each tick.
  for (int step = 0; step < 11; ++step) {
    WriteMove(bob.Link(), 5);
    bob.Send();
    harness.Advance(0.2);
  }
  ann.Collect();
  bob.Collect();
  EXPECT_EQ(bob.Last(kMsgPlayerPosition)->values[1], kStartY + 11);
  EXPECT_GE(ann.Count(kMsgObjectMoved), 1u);
  ASSERT_NE(ann.Last(kMsgObjectRemoved), nullptr);
  EXPECT_EQ(ann.Last(kMsgObjectRemoved)->values[0], bobBody);

  // Out of range: normal chat is not heard, alliance chat (server-wide) is.
  size_t heard = bob.Count(kMsgChatLine);
  WriteChatSay(ann.Link(), 1, "near only");
  WriteChatSay(ann.Link(), 5, "everyone");
  ann.Send();
  bob.Collect();
  ASSERT_EQ(bob.Count(kMsgChatLine), heard + 1);
  EXPECT_EQ(bob.Last(kMsgChatLine)->values[0], 5);
}

TEST(JourneyTest, AHostileClientIsDroppedAloneAndTheOthersPlayOn) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const uint8_t unknownType = static_cast<uint8_t>(250 + kInitialOutgoingTypeOffset);
  const std::vector<Case> cases = {
      {"bad checksum", {1, 0, 0x55, 0x55, 9}},
      {"zero length", {0, 0, 0, 0}},
      {"unknown type", {1, 0, unknownType, 0, unknownType}},
      {"too much data", std::vector<uint8_t>(8000, 0x11)},
  };
  ServerHarness harness;
  TestPlayer ann(harness);
  ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
  for (const Case& c : cases) {
    TestPlayer hostile(harness);
    ASSERT_TRUE(hostile.EnterAsNew(c.what, std::string("Hostile ") + c.what[0] + c.what[1])) << c.what;
    hostile.Client().SendRaw(c.bytes);
    harness.Step(50);
    EXPECT_TRUE(hostile.Closed()) << c.what;
    WriteMove(ann.Link(), 5);
    ann.Send();
    ann.Collect();
    EXPECT_TRUE(ann.Link().IsConnected()) << c.what;
  }
  EXPECT_EQ(harness.Server().PlayersInWorld(), 1u);
}

TEST(JourneyTest, ARestartKeepsEveryCharacterWhereItWas) {
  ServerHarness harness;
  {
    TestPlayer ann(harness);
    ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
    for (int step = 0; step < 3; ++step) {
      WriteMove(ann.Link(), 5);
      ann.Send();
    }
    harness.Advance(0.2);
  }
  harness.Restart();
  TestPlayer again(harness);
  ASSERT_TRUE(again.Login("a"));
  EXPECT_EQ(again.Last(kMsgCharacterList)->texts[0], "Ann");
  WriteSelectCharacter(again.Link(), 0);
  again.Send();
  again.Collect();
  ASSERT_NE(again.Last(kMsgWorldEntry), nullptr);
  EXPECT_EQ(again.Last(kMsgWorldEntry)->values[5], kStartY + 3);
}

}  // namespace
}  // namespace server_test
