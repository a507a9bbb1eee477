/*
 * Plays a server that sends character lists and a name refusal to a client that has just logged
 * in. Each test calls LogIn, writes messages to the server's link and lets Deliver send and
 * dispatch them, then reads the result from the global menu, the slots and the services. Where a
 * message box is expected, AnswerBoxes has to be called before the step that opens it.
 */
#include <string>

#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "login_fixture_test.h"
#include "net/wire_constants.h"
#include "screens/character_creation.h"
#include "screens/character_slot.h"
#include "screens/components.h"
#include "screens/connection_menu.h"
#include "screens/launch_gump.h"

namespace {

struct SlotRecord {
  std::string name;
  std::string line;
  int16_t type;
};

class CharacterListTest : public LoginTest {
protected:
  // Writes the marker byte, the pick-up interval as a double, and then for each slot the name, a
  // zero byte, the line and the type as 16 bits. The list carries no slot count, so callers pass
  // exactly four records.
  void WriteList(const std::vector<SlotRecord>& slots, uint8_t marker = kCharacterListMarker) {
    server.Link().WriteType(kMsgCharacterList);
    server.Link().WriteByte(marker);
    WriteTestDouble(server.Link(), 1.5);
    for (const SlotRecord& slot : slots) {
      server.Link().WriteString(slot.name);
      server.Link().WriteByte(0);
      server.Link().WriteString(slot.line);
      server.Link().WriteShort(static_cast<uint16_t>(slot.type));
    }
  }
};

TEST_F(CharacterListTest, FourEmptyNamesShowFourEmptySlotsOnceTheWorldIsLoaded) {
  LogIn();
  WriteList({{"", "", 0}, {"", "", 0}, {"", "", 0}, {"", "", 0}});
  Deliver();
  ASSERT_NE(gConnectionMenu, nullptr);
  EXPECT_EQ(gConnectionMenu->waiting, 0);
  for (const CharacterSlot& slot : gCharacterSlots) EXPECT_FALSE(slot.Filled());
  EXPECT_FLOAT_EQ(services->pickUpInterval, 1.5f);
  EXPECT_EQ(app.gameInstalls, 1);
}

TEST_F(CharacterListTest, SlotsKeepTheirTextsAndSignedTypesAndALaterListReplacesTheScreen) {
  LogIn();
  WriteList({{"Aria", "Warrior", 1024}, {"", "", 0}, {std::string(40, 'n'), "Cook", -3}, {"Bo", "Farmer", 1039}});
  Deliver();
  ConnectionMenu* first = gConnectionMenu;
  EXPECT_EQ(std::string(gCharacterSlots[0].name.data()), "Aria");
  EXPECT_EQ(std::string(gCharacterSlots[0].line.data()), "Warrior");
  // Sent as 65533 and read back as a signed number.
  EXPECT_EQ(gCharacterSlots[2].type, -3);
  // A name longer than the slot holds is cut, not overrun.
  EXPECT_EQ(std::string(gCharacterSlots[2].name.data()), std::string(31, 'n'));
  EXPECT_EQ(gCharacterSlots[3].type, 1039);
  WriteList({{"", "", 0}, {"", "", 0}, {"", "", 0}, {"", "", 0}});
  Deliver();
  EXPECT_NE(gConnectionMenu, nullptr);
  EXPECT_EQ(gGuiEventDispatcher->StackCount(), 1) << "the older list closed";
  EXPECT_NE(first, nullptr);
  // The game is installed by the first list only; the second one replaces the menu without
  // installing it again.
  EXPECT_EQ(app.gameInstalls, 1);
}

TEST_F(CharacterListTest, AListWithoutTheMarkerLosesTheConnection) {
  LogIn();
  WriteList({{"Aria", "Warrior", 1024}, {"", "", 0}, {"", "", 0}, {"", "", 0}}, 95);
  Deliver();
  EXPECT_FALSE(services->Link().IsConnected());
  EXPECT_FALSE(gCharacterSlots[0].Filled());
  AnswerBoxes(1);
  // The bad marker has already dropped the link during Deliver, but the box and the quit request
  // come with this update, so the answer is queued just before it.
  services->NetworkUpdate(ClientServices::kReceiveInterval);
  EXPECT_EQ(boxes, std::vector<std::string>{"Lost Connection with Server"});
  EXPECT_TRUE(quit.Requested());
}

TEST_F(CharacterListTest, ARefusedNameReopensCreationAndTheRestOfTheFrameWaitsForTheNext) {
  LogIn();
  services->selectedCharacterSlot = 2;
  new LaunchGump(2, true);
  AnswerBoxes(1);
  server.Link().WriteType(kMsgCharacterNameInvalid);
  server.Link().WriteString("Bo%sb");
  server.Link().WriteType(kMsgCharacterName);
  server.Link().WriteString("Later");
  // Dispatching stops after the refusal, so "Later" has not been applied yet and the name is still
  // empty. The next Deliver handles that left-over message as well as the new interval.
  Deliver();
  EXPECT_EQ(boxes, std::vector<std::string>{"INVALID Character name: Bo%sb"});
  ASSERT_NE(gCharacterCreation, nullptr);
  EXPECT_EQ(gCharacterCreation->slot, 2);
  EXPECT_EQ(gLaunchGump, nullptr);
  EXPECT_EQ(app.characterName, "");
  server.Link().WriteType(kMsgPickUpInterval);
  WriteTestDouble(server.Link(), 0.25);
  Deliver();
  EXPECT_EQ(app.characterName, "Later");
  EXPECT_FLOAT_EQ(services->pickUpInterval, 0.25f);
}

}  // namespace
