// The server's talking: the chat channels and who hears them (guild chat has its own tests in
// guild_test.cpp), whispers, the server's question answered with the message-box answer, the
// over-burdened notice and the combat lines of a blow at a creature.
#include <gtest/gtest.h>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server_harness.h"

namespace {

using server_test::ServerHarness;
using server_test::ServerMessage;
using server_test::TestPlayer;

// Every test starts with Ann and Bob standing in the world. If either cannot enter, the fatal
// check in SetUp keeps the test body from running.
class ServerChatTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
    ASSERT_TRUE(bob.EnterAsNew("b", "Bob"));
    // Collect before clearing: what the two entries sent is taken in and thrown away, so later
    // counts hold only what the test caused.
    ann.Collect();
    bob.Collect();
    ann.inbox.clear();
    bob.inbox.clear();
  }
  // Both inboxes are brought up to date, so a test can check the hearer and also that the speaker
  // got nothing back.
  void Say(TestPlayer& who, uint8_t channel, const char* text) {
    WriteChatSay(who.Link(), channel, text);
    who.Send();
    ann.Collect();
    bob.Collect();
  }

  // Declared before the players, who are built on it; members are destroyed in reverse, so it also
  // outlives them.
  ServerHarness harness;
  TestPlayer ann{harness};
  TestPlayer bob{harness};
};

TEST_F(ServerChatTest, EachChannelReachesItsHearersInItsColours) {
  struct Case {
    uint8_t channel;
    const char* text;
    uint8_t heardOn;
    const char* heard;
  };
  // A line said on channel 0 is heard on channel 1. On channel 4 the first word names the hearer
  // and is cut off: "bob quietly now" reaches Bob as "quietly now", whatever the case of the name.
  const Case cases[] = {
      {0, "near", 1, "@E1Ann: @18near"},
      {1, "hello", 1, "@E1Ann: @18hello"},
      {5, "allies", 5, "@5EAnn: @54allies"},
      {4, "bob quietly now", 4, "@A5Ann: @A1quietly now"},
  };
  for (const Case& c : cases) {
    Say(ann, c.channel, c.text);
    ASSERT_NE(bob.Last(kMsgChatLine), nullptr) << c.text;
    EXPECT_EQ(bob.Last(kMsgChatLine)->values[0], c.heardOn) << c.text;
    EXPECT_EQ(bob.Last(kMsgChatLine)->texts[0], c.heard) << c.text;
  }
  EXPECT_EQ(ann.Count(kMsgChatLine), 0u);
  EXPECT_EQ(bob.Count(kMsgChatLine), std::size(cases));
}

TEST_F(ServerChatTest, GameMasterChatAndAWhisperToNobodyAreNotRelayed) {
  Say(ann, 3, "i am a gm");
  Say(ann, 4, "Zed are you there");
  Say(ann, 4, "Bob");
  EXPECT_EQ(bob.Count(kMsgChatLine), 0u);
  // Three attempts bring Ann two lines, the last of them on channel 0, the system's own.
  ASSERT_EQ(ann.Count(kMsgChatLine), 2u);
  EXPECT_EQ(ann.Last(kMsgChatLine)->values[0], 0);
}

TEST_F(ServerChatTest, AChannelBeyondTheTableDropsTheSenderAlone) {
  WriteChatSay(ann.Link(), 6, "sneaky");
  ann.Send();
  EXPECT_TRUE(ann.Closed());
  Say(bob, 1, "still here");
  EXPECT_FALSE(bob.Closed());
}

TEST_F(ServerChatTest, TheServersQuestionIsAnsweredWithTheMessageBoxAnswer) {
  Say(ann, 1, "/ask");
  ASSERT_TRUE(ann.AwaitMessage(kMsgServerQuestion));
  EXPECT_EQ(bob.Count(kMsgChatLine), 0u);
  WriteMessageBoxAnswer(ann.Link(), 1);
  ann.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgChatLine));
  EXPECT_EQ(ann.Last(kMsgChatLine)->values[0], 0);
  // A second answer was not asked for and changes nothing; an answer that is neither yes nor no
  // ends the session.
  const size_t lines = ann.Count(kMsgChatLine);
  WriteMessageBoxAnswer(ann.Link(), 0);
  ann.Send();
  ann.Collect();
  EXPECT_EQ(ann.Count(kMsgChatLine), lines);
  // The notice also shows that the unasked answer before it left the session open.
  Say(ann, 1, "/notice");
  EXPECT_TRUE(ann.AwaitMessage(kMsgServerMessage));
  WriteMessageBoxAnswer(ann.Link(), 9);
  ann.Send();
  EXPECT_TRUE(ann.Closed());
}

TEST_F(ServerChatTest, AnOverBurdenedPlayerCannotStep) {
  Say(ann, 1, "/burden");
  WriteMove(ann.Link(), 5);
  ann.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgOverBurdened));
  // The refused step is still answered with a position, whose y is the one Ann started from.
  ASSERT_TRUE(ann.AwaitMessage(kMsgPlayerPosition));
  EXPECT_EQ(ann.Last(kMsgPlayerPosition)->values[1], server_test::kStartY);
}

TEST_F(ServerChatTest, SteppingOntoACreatureStrikesItAndItStrikesBack) {
  // One move for each row between start and creature: from row 10 to a creature on row 7, two
  // steps reach row 8 and the third move is the blow.
  for (int y = server_test::kStartY; y > server_test::kCreatureY; --y) {
    WriteMove(ann.Link(), 1);
    ann.Send();
    harness.Advance(0.2);
  }
  ann.Collect();
  // These point into ann.inbox, which must not change until the checks below are done.
  std::vector<const ServerMessage*> blows;
  for (const ServerMessage& m : ann.inbox)
    if (m.type == kMsgCombatText) blows.push_back(&m);
  ASSERT_EQ(blows.size(), 2u);
  EXPECT_GE(blows[0]->values[0], 0x700000);
  EXPECT_EQ(blows[0]->values[0], blows[1]->values[0]);
  EXPECT_GT(blows[0]->values[1], 0);
  EXPECT_LT(blows[1]->values[1], 0);
  EXPECT_EQ(ann.Last(kMsgPlayerPosition)->values[1], server_test::kCreatureY + 1);
}

}  // namespace
