// The server's townsfolk on the in-process server: a scripted townsperson logs in over loopback
// with its own closed account, is stocked with apples, and a test player trades with it the way
// a person would (its apples for 20 gold), ends a second trade with Escape, is refused when
// offering nothing, gets an answer to a whisper and has its guild invitation accepted.
#include "server/townsfolk_players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "net/chat_channels.h"
#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/items.h"
#include "server/trade.h"
#include "server_harness.h"

namespace server_test {
namespace {

using server::ItemPlace;

constexpr int64_t kAnn = 1;

class KnowsTheStore final : public wire::LayoutContext {
public:
  explicit KnowsTheStore(const server::ItemStore& store) : store_(store) {}
  bool IsStackableObject(int64_t id) const override {
    const server::Item* item = store_.Find(static_cast<uint32_t>(id));
    return item != nullptr && item->type == kTestGold;
  }

private:
  const server::ItemStore& store_;
};

class TownsfolkPlayersTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ann.EnterAsNew("ann-ticket", "Ann"));
    ASSERT_EQ(townsfolk.Start(1), "");
    // The closed account's ticket is checked off the loop: wait for the townsperson to arrive.
    for (int i = 0; i < 400 && Marta() == 0; ++i) Pump();
    ASSERT_NE(Marta(), 0u);
    marta = Marta();
    ASSERT_TRUE(townsfolk.Players()[0]->InWorld());
    ASSERT_EQ(townsfolk.Players()[0]->Name(), "Marta");
    // She walks to her stall beside the entry tile, within Ann's reach.
    Pumps(40);
    const server::Mobile* stall = harness.Server().GetWorld().Find(marta);
    ASSERT_NE(stall, nullptr);
    EXPECT_EQ(stall->x, kStartX);
    EXPECT_EQ(stall->y, kStartY - 1);
  }
  // One short step of time: the server, the townsperson, then what Ann received.
  void Pump() {
    harness.Advance(0.05);
    townsfolk.Step(harness.now);
    harness.Step(5);
    ann.Collect();
  }
  void Pumps(int count) {
    for (int i = 0; i < count; ++i) Pump();
  }
  // Marta's body once Ann's view shows it (0 until then).
  uint32_t Marta() const {
    const uint32_t body = townsfolk.Players()[0]->Body();
    for (const ServerMessage& m : ann.inbox)
      if (m.type == kMsgMobileInView && body != 0 && m.values[0] == body) return body;
    return marta;
  }
  const server::ItemStore& Store() { return harness.Server().Items().Store(); }
  void Act(uint8_t sub, uint32_t object = 0, int32_t amount = 0) {
    WriteTradeAction(ann.Link(), sub, object, amount, KnowsTheStore(Store()));
    ann.Send();
    Pumps(6);
  }
  std::vector<int64_t> States() const {
    std::vector<int64_t> kinds;
    for (const ServerMessage& m : ann.inbox)
      if (m.type == kMsgTradeState) kinds.push_back(m.values[0]);
    return kinds;
  }
  void OpenTrade() {
    ann.inbox.clear();
    WriteUseObject(ann.Link(), marta);
    ann.Send();
    Pumps(6);
    ASSERT_NE(ann.Last(kMsgTradeOpen), nullptr);
    EXPECT_EQ(ann.Last(kMsgTradeOpen)->values[0], marta);
  }

  ServerHarness harness;
  TestPlayer ann{harness};
  server::TownsfolkPlayers townsfolk{harness.Server(), harness.Db(), harness.Server().GetWorldData()};
  uint32_t marta = 0;
};

TEST_F(TownsfolkPlayersTest, MartaSellsThreeApplesForTwentyGoldAndAnEscapedTradeCloses) {
  OpenTrade();
  // Her three apples show in Ann's left grid.
  const ServerMessage* apples = ann.Last(kMsgTradeState);
  ASSERT_NE(apples, nullptr);
  EXPECT_EQ(apples->values, (std::vector<int64_t>{server::kTradeTheirItem, kTestApple, 0, 3}));
  const uint32_t gold = Store().FindStack(ItemPlace::Backpack(kAnn), kTestGold)->id;
  ann.inbox.clear();
  Act(kTradeOfferItem, gold, 20);
  Act(kTradeLockOffer);
  // She locks after Ann, which opens the accept phase.
  EXPECT_EQ(States(), (std::vector<int64_t>{server::kTradeTheirLock, server::kTradeAcceptOpen}));
  ann.inbox.clear();
  Act(kTradeAccept);
  EXPECT_EQ(States(), (std::vector<int64_t>{server::kTradeFinished}));
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kAnn), kTestApple), 3);
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kAnn), kTestGold), 80);
  EXPECT_FALSE(townsfolk.Players()[0]->Trading());

  OpenTrade();
  ann.inbox.clear();
  Act(kTradeEnd);
  EXPECT_EQ(States(), (std::vector<int64_t>{server::kTradeFinished}));
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kAnn), kTestApple), 3);
}

// Over two minutes of strolling she is always within reach of the entry tile and never on it.
TEST_F(TownsfolkPlayersTest, MartaStaysWithinReachOfTheEntryTile) {
  std::set<std::pair<int, int>> stood;
  for (int i = 0; i < 600; ++i) {
    harness.Advance(0.2);
    townsfolk.Step(harness.now);
    harness.Step(0);
    const server::Mobile* body = harness.Server().GetWorld().Find(marta);
    ASSERT_NE(body, nullptr);
    EXPECT_LE(std::abs(body->x - kStartX), 1);
    EXPECT_LE(std::abs(body->y - kStartY), 1);
    EXPECT_FALSE(body->x == kStartX && body->y == kStartY);
    stood.insert({body->x, body->y});
  }
  EXPECT_GT(stood.size(), 1u);  // she did stroll
}

TEST_F(TownsfolkPlayersTest, MartaAcceptsAnInvitationToAGuild) {
  WriteGuildRequest(ann.Link());
  ann.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgServerQuestion));
  WriteMessageBoxAnswer(ann.Link(), 1);
  WriteGuildSetName(ann.Link(), "Orchard");
  ann.Send();
  ann.inbox.clear();
  WriteChoosePlayer(ann.Link(), marta);
  ann.Send();
  Pumps(10);
  const ServerMessage* joined = ann.Last(kMsgGuildMember);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->texts[0], "Marta");
}

TEST_F(TownsfolkPlayersTest, NothingOfferedIsCancelledAndAWhisperIsAnswered) {
  OpenTrade();
  ann.inbox.clear();
  Act(kTradeLockOffer);
  EXPECT_EQ(States(),
            (std::vector<int64_t>{server::kTradeTheirLock, server::kTradeAcceptOpen, server::kTradeAcceptClosed}));
  Act(kTradeEnd);
  ann.inbox.clear();
  WriteChatSay(ann.Link(), kChannelWhisper, "Marta how much are your apples?");
  ann.Send();
  Pumps(6);
  bool answered = false;
  for (const ServerMessage& m : ann.inbox)
    answered |=
        m.type == kMsgChatLine && m.values[0] == kChannelWhisper && m.texts[0].find("apples") != std::string::npos;
  EXPECT_TRUE(answered);
  EXPECT_EQ(Store().CountOf(ItemPlace::Backpack(kAnn), kTestApple), 0);
}

// Three come to town one after another (the server checks only two closed-account logins from
// one address at a time), each with a name of its own.
TEST(TownsfolkPlayersCrowdTest, SeveralArriveInTurnWithNamesOfTheirOwn) {
  ServerHarness harness;
  server::TownsfolkPlayers townsfolk(harness.Server(), harness.Db(), harness.Server().GetWorldData());
  ASSERT_EQ(townsfolk.Start(3), "");
  const auto everyone = [&] {
    return std::all_of(townsfolk.Players().begin(), townsfolk.Players().end(),
                       [](const auto& player) { return player->InWorld(); });
  };
  // The tickets' slow hashes are checked on the server's worker: each step waits a little.
  for (int i = 0; i < 1500 && !everyone(); ++i) {
    harness.Advance(0.05);
    townsfolk.Step(harness.now);
    harness.Step(5);
  }
  ASSERT_TRUE(everyone());
  EXPECT_EQ(harness.Server().PlayersInWorld(), 3u);
  EXPECT_EQ(townsfolk.Players()[0]->Name(), "Marta");
  EXPECT_EQ(townsfolk.Players()[1]->Name(), "Orrin");
  EXPECT_EQ(townsfolk.Players()[2]->Name(), "Tilda");
}

}  // namespace
}  // namespace server_test
