// Townsfolk, books and pets on the server, with scripted players in the test world and a little
// more: an innkeeper and a farmer near the start, a book beside it and one out of reach. The
// innkeeper's conversation through two answers and CONTINUE to its end, answers that were not
// offered, walking away; reading a book and its pages; the farmer's pup, the pet list, its modes,
// its walk behind its owner, its release; pets kept over a restart; the schema step.
#include <gtest/gtest.h>

#include <filesystem>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/character_store.h"
#include "server/database.h"
#include "server/world.h"
#include "server_harness.h"

namespace {

using server_test::ServerHarness;
using server_test::ServerMessage;
using server_test::TestPlayer;

constexpr uint32_t kInnkeeper = server::kFirstCreatureId + 1;
constexpr uint32_t kFarmer = server::kFirstCreatureId + 2;
// The books' object ids, as the world is built.
uint32_t kBook = 0;
uint32_t kFarBook = 0;
constexpr int kDogType = 412;
constexpr int kCreatureFamily = 2;

void AddTownsfolk(server::WorldData& data) {
  using server_test::kStartX;
  using server_test::kStartY;
  data.SetType(404, "innkeeper", kCreatureFamily, 0);
  data.SetType(407, "farmer", kCreatureFamily, 0);
  data.SetType(kDogType, "dog", kCreatureFamily, 0);
  data.MutableCreatures().push_back({{0, kStartX + 2, kStartY - 2, 404}, 0, "The Drowsy Gull"});
  data.MutableCreatures().push_back({{0, kStartX - 2, kStartY + 2, 407}, 0, "Aldo"});
  kBook = server::kFirstObjectId + static_cast<uint32_t>(data.Objects().size());
  kFarBook = kBook + 1;
  data.AddBook({0, kStartX, kStartY + 1, 300}, "A Traveller's Guide",
               {"Welcome, traveller.\nThe walls keep the wolves out.", "Bread from Mirela.", "Mind the cave."});
  data.AddBook({0, kStartX + 6, kStartY, 300}, "Far Away", {"unread"});
}

class TownsfolkTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
    ann.inbox.clear();
  }
  // Sends what was written, lets the server answer, and keeps only what came back.
  void Exchange() {
    ann.inbox.clear();
    ann.Send();
    ann.Collect();
  }
  void Answer(int answer) {
    WriteConversationAnswer(ann.Link(), static_cast<uint8_t>(answer));
    Exchange();
  }
  std::vector<ServerMessage> OfType(uint8_t type) const {
    std::vector<ServerMessage> found;
    for (const ServerMessage& message : ann.inbox)
      if (message.type == type) found.push_back(message);
    return found;
  }
  void Walk(uint8_t direction, int steps) {
    for (int i = 0; i < steps; ++i) {
      WriteMove(ann.Link(), direction);
      ann.Send();
      harness.Advance(0.2);
      ann.Collect();
    }
  }
  // The pup the farmer hands over after two answers.
  uint32_t AdoptPup() {
    WriteUseObject(ann.Link(), kFarmer);
    Exchange();
    Answer(0);
    Answer(0);
    harness.Advance(0.2);
    ann.Collect();
    for (const ServerMessage& message : ann.inbox)
      if (message.type == kMsgMobileInView && message.values[0] >= server::kFirstCompanionId)
        return static_cast<uint32_t>(message.values[0]);
    return 0;
  }
  std::vector<ServerMessage> PetList() {
    WritePetControlRequest(ann.Link());
    Exchange();
    return OfType(kMsgPetEntry);
  }

  std::function<void(server::WorldData&)> addTownsfolk = AddTownsfolk;
  ServerHarness harness{addTownsfolk};
  TestPlayer ann{harness};
};

TEST_F(TownsfolkTest, TheInnkeeperTalksThroughTwoAnswersAndContinueToTheEnd) {
  WriteUseObject(ann.Link(), kInnkeeper);
  Exchange();
  ASSERT_EQ(OfType(kMsgConversationOpen).size(), 1u);
  EXPECT_EQ(OfType(kMsgConversationOpen)[0].texts[0], "Marta the Innkeeper");
  ASSERT_EQ(OfType(kMsgConversationText).size(), 1u);
  std::vector<ServerMessage> options = OfType(kMsgConversationOption);
  ASSERT_EQ(options.size(), 4u);
  EXPECT_EQ(options[0].values[0], 0);
  EXPECT_EQ(options[0].texts[0], "What news from the road?");
  EXPECT_EQ(options[2].texts[0], "Show me what you sell.");
  Answer(0);
  EXPECT_NE(OfType(kMsgConversationText)[0].texts[0].find("snow bears"), std::string::npos);
  EXPECT_EQ(OfType(kMsgConversationOption).size(), 2u);
  // An answer the innkeeper did not offer changes nothing.
  Answer(3);
  EXPECT_TRUE(ann.inbox.empty());
  Answer(0);
  EXPECT_EQ(OfType(kMsgConversationContinue).size(), 1u);
  EXPECT_TRUE(OfType(kMsgConversationOption).empty());
  // CONTINUE is answered as the third line; any other line is not CONTINUE.
  Answer(0);
  EXPECT_TRUE(ann.inbox.empty());
  Answer(2);
  EXPECT_NE(OfType(kMsgConversationText)[0].texts[0].find("torch"), std::string::npos);
  EXPECT_EQ(OfType(kMsgConversationContinue).size(), 1u);
  Answer(2);
  EXPECT_EQ(OfType(kMsgConversationClose).size(), 1u);
  EXPECT_TRUE(OfType(kMsgConversationText).empty());
  // Over: a further answer is nobody's business.
  Answer(2);
  EXPECT_TRUE(ann.inbox.empty());
  EXPECT_FALSE(ann.Closed());
}

// The innkeeper keeps a shop too: asking for her wares ends the talk (and opens her shop where she
// keeps one; this test world has none).
TEST_F(TownsfolkTest, AskingTheInnkeepersWaresEndsTheTalk) {
  WriteUseObject(ann.Link(), kInnkeeper);
  Exchange();
  Answer(2);
  EXPECT_NE(OfType(kMsgConversationText)[0].texts[0].find("Have a look"), std::string::npos);
  EXPECT_EQ(OfType(kMsgConversationClose).size(), 1u);
  EXPECT_FALSE(ann.Closed());
}

TEST_F(TownsfolkTest, TownsfolkOutOfReachSayNothingAndAPlayerWhoWalksOffEndsTheTalk) {
  WriteUseObject(ann.Link(), server::kFirstCreatureId);  // the watchman, five tiles off, has no words
  WriteUseObject(ann.Link(), 0x7FFFFF);
  Exchange();
  EXPECT_TRUE(ann.inbox.empty());
  WriteUseObject(ann.Link(), kInnkeeper);
  Exchange();
  ASSERT_EQ(OfType(kMsgConversationOpen).size(), 1u);
  Walk(5, 6);
  Answer(0);
  EXPECT_EQ(OfType(kMsgConversationClose).size(), 1u);
  EXPECT_TRUE(OfType(kMsgConversationText).empty());
  // The innkeeper is now eight tiles off: too far to begin again.
  WriteUseObject(ann.Link(), kInnkeeper);
  Exchange();
  EXPECT_TRUE(OfType(kMsgConversationOpen).empty());
}

TEST_F(TownsfolkTest, AnAnswerNoWindowCanGiveDropsThePlayer) {
  WriteUseObject(ann.Link(), kInnkeeper);
  Exchange();
  Answer(5);
  EXPECT_TRUE(ann.Closed());
}

TEST_F(TownsfolkTest, ABookWithinReachOpensWithItsTitleAndPagesOneAtATime) {
  WriteUseObject(ann.Link(), kFarBook);
  Exchange();
  EXPECT_TRUE(ann.inbox.empty());
  WriteUseObject(ann.Link(), kBook);
  Exchange();
  std::vector<ServerMessage> book = OfType(kMsgBookText);
  ASSERT_EQ(book.size(), 4u);
  EXPECT_EQ(book[0].values[0], 0);
  EXPECT_EQ(book[0].texts[0], "A Traveller's Guide");
  for (size_t page = 1; page < book.size(); ++page) EXPECT_EQ(book[page].values[0], 1);
  EXPECT_EQ(book[1].texts[0], "Welcome, traveller.\nThe walls keep the wolves out.");
  EXPECT_EQ(book[3].texts[0], "Mind the cave.");
  // While it is open a second use shows nothing (the client would add the pages to it).
  WriteUseObject(ann.Link(), kBook);
  Exchange();
  EXPECT_TRUE(ann.inbox.empty());
  WriteBookClosed(ann.Link());
  WriteUseObject(ann.Link(), kBook);
  Exchange();
  EXPECT_EQ(OfType(kMsgBookText).size(), 4u);
}

TEST_F(TownsfolkTest, TheFarmersPupFollowsItsOwnerTakesItsModesAndIsReleased) {
  const uint32_t pup = AdoptPup();
  ASSERT_GE(pup, server::kFirstCompanionId);
  std::vector<ServerMessage> pets = PetList();
  ASSERT_EQ(pets.size(), 1u);
  EXPECT_EQ(pets[0].values, (std::vector<int64_t>{0, pup, 0, 20, 20}));
  // It walks behind its owner: five steps south, and it is beside her again.
  Walk(5, 5);
  harness.Advance(1.0);
  ann.Collect();
  const server::Mobile* body = harness.Server().GetWorld().Find(harness.Server().GetWorld().AllPlayers().at(0));
  const server::Mobile* pet = harness.Server().GetWorld().Find(pup);
  ASSERT_NE(pet, nullptr);
  EXPECT_LE(std::max(std::abs(pet->x - body->x), std::abs(pet->y - body->y)), 1);
  // Told to stay, it stays.
  WritePetCommand(ann.Link(), 0, 1);
  Exchange();
  ASSERT_NE(ann.Last(kMsgChatLine), nullptr);
  EXPECT_NE(ann.Last(kMsgChatLine)->texts[0].find("waits"), std::string::npos);
  const int stayX = pet->x, stayY = pet->y;
  Walk(1, 3);
  harness.Advance(1.0);
  EXPECT_EQ(pet->x, stayX);
  EXPECT_EQ(pet->y, stayY);
  WritePetCommand(ann.Link(), 0, 2);
  Exchange();
  EXPECT_NE(ann.Last(kMsgChatLine)->texts[0].find("guard"), std::string::npos);
  EXPECT_EQ(PetList().at(0).values[2], 2);
  // A row without a pet is no fault; released, the pup leaves the view and the list.
  WritePetCommand(ann.Link(), 4, 2);
  WritePetCommand(ann.Link(), 0, 4);
  Exchange();
  harness.Advance(0.2);
  ann.Collect();
  ASSERT_NE(ann.Last(kMsgObjectRemoved), nullptr);
  EXPECT_EQ(ann.Last(kMsgObjectRemoved)->values[0], pup);
  EXPECT_TRUE(PetList().empty());
  EXPECT_FALSE(ann.Closed());
}

TEST_F(TownsfolkTest, PetCommandsOutsideTheWindowsRowsOrModesDropThePlayer) {
  for (const std::pair<uint8_t, uint8_t>& command : {std::pair<uint8_t, uint8_t>{10, 0}, {0, 5}}) {
    TestPlayer bob{harness};
    ASSERT_TRUE(bob.EnterAsNew("b" + std::to_string(command.first), "Bob" + std::string(1, 'a' + command.second)));
    WritePetCommand(bob.Link(), command.first, command.second);
    bob.Send();
    harness.Step();
    EXPECT_TRUE(bob.Closed()) << int(command.first) << " " << int(command.second);
  }
  EXPECT_FALSE(ann.Closed());
}

TEST_F(TownsfolkTest, APetIsKeptWithItsCharacterOverARestart) {
  ASSERT_NE(AdoptPup(), 0u);
  WritePetCommand(ann.Link(), 0, 3);
  Exchange();
  harness.Restart();
  TestPlayer again{harness};
  ASSERT_TRUE(again.Login("a"));
  WriteSelectCharacter(again.Link(), 0);
  again.Send();
  harness.Advance(0.2);
  again.Collect();
  WritePetControlRequest(again.Link());
  again.inbox.clear();
  again.Send();
  again.Collect();
  ASSERT_EQ(again.Count(kMsgPetEntry), 1u);
  EXPECT_EQ(again.Last(kMsgPetEntry)->values[2], 3);
}

TEST(FollowersSchema, ADatabaseOfThePreviousVersionOpensWithItsCharactersAndGainsTheFollowers) {
  char pattern[] = "/tmp/morvane-followers-test-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  const std::string path = folder + "/server.db";
  {
    // As the server before the followers left it.
    server::Database db;
    ASSERT_EQ(db.Open(path, server::Database::VersionBefore("followers")), "");
    ASSERT_LT(db.SchemaVersion(), server::Database::kSchemaVersion);
    server::Statement account = db.Prepare("INSERT INTO accounts (name, closed, secret) VALUES ('~old', 0, '')");
    ASSERT_TRUE(account.Run());
    server::CharacterRecord c;
    c.account = db.LastInsertId();
    c.name = "Elder";
    c.attributes = {10, 5, 5, 5};
    c.x = c.y = 100;
    server::CharacterStore characters(db);
    ASSERT_EQ(characters.Create(c), server::CreateVerdict::kCreated);
    server::Statement none = db.Prepare("SELECT name FROM sqlite_master WHERE name = 'followers'");
    EXPECT_FALSE(none.Step());
  }
  server::Database db;
  ASSERT_EQ(db.Open(path), "");
  EXPECT_EQ(db.SchemaVersion(), server::Database::kSchemaVersion);
  server::Statement names = db.Prepare("SELECT name FROM characters");
  ASSERT_TRUE(names.Step());
  EXPECT_EQ(names.Text(0), "Elder");
  server::Statement pets = db.Prepare("SELECT COUNT(*) FROM followers");
  ASSERT_TRUE(pets.Step());
  EXPECT_EQ(pets.Int(0), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
