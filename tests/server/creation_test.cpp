// Character creation's attributes: points may be left unspent, but a value the creation form
// cannot produce ends the session as a broken client.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/character_rules.h"
#include "server_harness.h"

namespace server_test {
namespace {

struct AttributeCase {
  std::array<int, 4> attributes;  // strength, intelligence, dexterity, constitution
  bool possible;
};

const AttributeCase kAttributeCases[] = {
    {{5, 5, 5, 5}, true},     // every point left
    {{7, 6, 5, 5}, true},     // two left
    {{5, 5, 5, 10}, true},    // all on one attribute
    {{6, 6, 6, 7}, true},     // all spread
    {{11, 5, 5, 5}, false},   // one point too many
    {{10, 10, 5, 5}, false},  // five too many
    {{4, 6, 5, 5}, false},    // below the base, even within the total
    {{0, 0, 0, 0}, false},    // nothing at all
    {{36, 0, 0, 0}, false},   // above the form's bound
    {{255, 255, 255, 255}, false},
};

TEST(CreationTest, AttributesWithinTheirRangeAndTheTotalArePossible) {
  for (const AttributeCase& c : kAttributeCases) {
    const auto& a = c.attributes;
    EXPECT_EQ(server::AreStartingAttributes(a), c.possible) << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
  }
}

TEST(CreationTest, APossibleCreationEntersWithItsAttributesAndAnImpossibleOneIsDropped) {
  ServerHarness harness;
  std::vector<std::unique_ptr<TestPlayer>> players;  // all stay connected but the dropped ones
  int number = 0;
  for (const AttributeCase& c : kAttributeCases) {
    const auto& a = c.attributes;
    std::string what =
        std::to_string(a[0]) + " " + std::to_string(a[1]) + " " + std::to_string(a[2]) + " " + std::to_string(a[3]);
    TestPlayer& player = *players.emplace_back(std::make_unique<TestPlayer>(harness));
    ASSERT_TRUE(player.Login("creator-" + std::to_string(++number))) << what;
    WriteCreateCharacter(player.Link(), 0, "Maker " + std::string(1, static_cast<char>('a' + number)), 1, 2,
                         static_cast<uint8_t>(a[0]), static_cast<uint8_t>(a[1]), static_cast<uint8_t>(a[2]),
                         static_cast<uint8_t>(a[3]));
    player.Send();
    player.Collect();
    if (!c.possible) {
      EXPECT_EQ(player.Last(kMsgWorldEntry), nullptr) << what;
      EXPECT_TRUE(player.Closed()) << what;
      continue;
    }
    ASSERT_NE(player.Last(kMsgWorldEntry), nullptr) << what;
    const ServerMessage* status = player.Last(kMsgPlayerStatus);
    ASSERT_NE(status, nullptr) << what;
    // After the group mask, health, maximum, weight, level and both experiences: the attributes,
    // each followed by its bonus.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(status->values[7 + 2 * i], a[i]) << what;
  }
  EXPECT_EQ(harness.Server().PlayersInWorld(), 4u);
}

}  // namespace
}  // namespace server_test
