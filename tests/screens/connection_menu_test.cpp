/*
 * Exercises the menu of four character slots with simulated clicks and checks which screen follows
 * and what reaches the send buffer. The menu starts out waiting for the server's character list
 * and ignores double clicks on its slots until then; tests clear its waiting field to stand for
 * the list's arrival. Slot 0 is filled and the tests use slots 1 and 3 as empty ones, since a
 * filled slot leads to the launch screen and an empty one to character creation.
 */
#include "screens/connection_menu.h"

#include "gui/button_gump.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/message_box_gump.h"
#include "net/client_services.h"
#include "screens/character_creation.h"
#include "screens/character_slot.h"
#include "screens/components.h"
#include "screens/launch_gump.h"
#include "screens_fixture.h"

namespace {

class ConnectionMenuTest : public ScreensTest {
protected:
  void SetUp() override {
    ScreensTest::SetUp();
    menu = new ConnectionMenu();
    SetCharacterSlot(0, "Aria", "Warrior", 1024);
    Frame();
  }

  void Centre(int32_t slot, int& x, int& y) {
    int32_t cx = 0, cy = 0;
    ConnectionMenu::SlotCentre(slot, cx, cy);
    x = cx;
    y = cy;
  }
  // Sends the whole sequence: an ordinary press and release, then a second press flagged as a
  // double click. The first press also acts as a plain click on the slot.
  void DoubleClickSlot(int32_t slot) {
    int x = 0, y = 0;
    Centre(slot, x, y);
    Press(x, y);
    Release(x, y);
    Press(x, y, false, true);
    Release(x, y);
    Frame();
  }

  ClientServices services;
  ConnectionMenu* menu = nullptr;
};

TEST_F(ConnectionMenuTest, SlotCentresAt640x480) {
  // The columns lie at one and two thirds of 640, rounded down, and the rows at three and four
  // fifths of 480.
  const int expected[4][2] = {{213, 288}, {426, 288}, {213, 384}, {426, 384}};
  for (int32_t slot = 0; slot < 4; ++slot) {
    int x = 0, y = 0;
    Centre(slot, x, y);
    EXPECT_EQ(x, expected[slot][0]) << slot;
    EXPECT_EQ(y, expected[slot][1]) << slot;
    EXPECT_EQ(ConnectionMenu::SlotAt(x + 100, y - 40), slot);
  }
  // A slot reaches 100 pixels to the right of its centre; one more is the gap between the columns
  // and gives -1.
  EXPECT_EQ(ConnectionMenu::SlotAt(213 + 101, 288), -1);
}

TEST_F(ConnectionMenuTest, ButtonsBeforeTheListArrivesDoNothing) {
  // Both kinds of slot are tried, the filled 0 and the empty 1, because they would open different
  // screens.
  DoubleClickSlot(0);
  DoubleClickSlot(1);
  EXPECT_EQ(gConnectionMenu, menu);
  EXPECT_EQ(gLaunchGump, nullptr);
  EXPECT_EQ(gCharacterCreation, nullptr);
  EXPECT_EQ(services.Link().SendLength(), 0);
}

TEST_F(ConnectionMenuTest, DoubleClickingAnEmptySlotOpensCreationForIt) {
  menu->waiting = 0;
  DoubleClickSlot(3);
  ASSERT_NE(gCharacterCreation, nullptr);
  EXPECT_EQ(gCharacterCreation->slot, 3);
  EXPECT_EQ(services.selectedCharacterSlot, 3);
  EXPECT_EQ(gConnectionMenu, nullptr);
}

TEST_F(ConnectionMenuTest, DoubleClickingAFilledSlotJourneysOnwardWithItsName) {
  menu->waiting = 0;
  DoubleClickSlot(0);
  ASSERT_NE(gLaunchGump, nullptr);
  EXPECT_EQ(gLaunchGump->slot, 0);
  EXPECT_EQ(app.characterName, "Aria");
  // Command 16 with slot 0 waits for the next send.
  EXPECT_EQ(services.Link().SendLength(), 2);
}

// An empty slot offers create, a filled one remove and journey. Going from slot 1 to slot 0 shows
// that the earlier buttons are hidden again.
TEST_F(ConnectionMenuTest, SelectingShowsTheButtonsOfTheSlot) {
  menu->waiting = 0;
  int x = 0, y = 0;
  Centre(1, x, y);
  ClickAt(x, y);
  EXPECT_EQ(menu->selected, 1);
  EXPECT_FALSE(menu->create->hidden);
  EXPECT_TRUE(menu->remove->hidden);
  EXPECT_TRUE(menu->journey->hidden);
  Centre(0, x, y);
  ClickAt(x, y);
  EXPECT_TRUE(menu->create->hidden);
  EXPECT_FALSE(menu->remove->hidden);
  EXPECT_FALSE(menu->journey->hidden);
}

TEST_F(ConnectionMenuTest, DeletingAsksFirstAndNoSendsNothing) {
  menu->waiting = 0;
  menu->selected = 0;
  // No comes first, so the two bytes found after the loop can come from the yes alone.
  for (const bool yes : {false, true}) {
    // Queued before the command because the question holds up SendEvent until it is answered. The
    // answer is captured by value for use inside that loop.
    host.steps.push_back([this, yes] {
      ASSERT_NE(MessageBoxGump::Current(), nullptr);
      EXPECT_STREQ(MessageBoxGump::Current()->Text(), "Are you sure you want to delete this character?");
      Key(yes ? 'Y' : 'N');
    });
    gGuiEventDispatcher->SendEvent(
        MakeCommand(menu, menu->remove, ConnectionMenu::kDeleteId, ConnectionMenu::kDeleteId));
    if (!yes) {
      EXPECT_EQ(services.Link().SendLength(), 0);
      EXPECT_EQ(menu->waiting, 0);
    }
  }
  // Command 18 with the slot, and the list waits for the server's new one.
  EXPECT_EQ(services.Link().SendLength(), 2);
  EXPECT_EQ(menu->waiting, 1);
}

TEST_F(ConnectionMenuTest, CancelEndsTheProgram) {
  // The menu is gone after this click, so what follows reads the globals and the fixture's own
  // records.
  ClickAt(menu->cancel->rect.left + 2, menu->cancel->rect.top + 2);
  EXPECT_EQ(gConnectionMenu, nullptr);
  EXPECT_EQ(app.clientUninstalls, 1);
  EXPECT_TRUE(quit.Requested());
}

}  // namespace
