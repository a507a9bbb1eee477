// The container, amount and inspection messages on the client's side: the real dispatch table
// reads frames from a scripted server into the in-game screen's world. A message that reads too
// much or too little shows in the sentinel behind it in the same frame.
#include <cstdio>
#include <string>
#include <vector>

#include "files/settings.h"
#include "gui/range_gump.h"
#include "screen_messages_fixture.h"
#include "screens/container_gui.h"
#include "screens/game_gui.h"
#include "screens/text_view_gump.h"
#include "world/camera.h"

namespace {

using Values = std::vector<int64_t>;

constexpr int32_t kChest = 500;
constexpr int32_t kCoins = 600;
constexpr int32_t kRest = 601;

class ItemMessagesTest : public ScreenMessagesTest {
protected:
  void SetUp() override {
    ScreenMessagesTest::SetUp();
    // The fixture's weapon and armour, named as the inspection lines name them.
    std::snprintf(types.MutableType(kWeaponType)->name.data(), ObjectType::kNameSize, "dagger");
    std::snprintf(types.MutableType(kArmourType)->name.data(), ObjectType::kNameSize, "helmet");
    screen = &EnterWorld();
    app.characterName = "Ann";
  }
  void WriteOpen(int32_t container) {
    Out().WriteType(kMsgContainerOpen);
    Out().WriteId(static_cast<uint32_t>(container));
  }
  void WriteItem(int32_t object, int32_t container, int type, int x, int y) {
    Out().WriteType(kMsgContainerItem);
    Out().WriteId(static_cast<uint32_t>(object));
    Out().WriteId(static_cast<uint32_t>(container));
    Short(type);
    Short(x);
    Short(y);
  }
  void WriteGone(int32_t object, int32_t container) {
    Out().WriteType(kMsgContainerItemGone);
    Out().WriteId(static_cast<uint32_t>(object));
    Out().WriteId(static_cast<uint32_t>(container));
  }
  void WriteInspect(int type, const char* owner, const char* taker, std::vector<uint8_t> extra) {
    Out().WriteType(kMsgInspectItem);
    Short(type);
    Out().WriteString(owner);
    Out().WriteString(taker);
    for (uint8_t byte : extra) Out().WriteByte(byte);
  }
  std::vector<std::string> Lines(int count) {
    std::vector<std::string> lines;
    for (int back = count - 1; back >= 0; --back) lines.emplace_back(screen->TextView()->Line(back));
    return lines;
  }

  GameGUI* screen = nullptr;
};

TEST_F(ItemMessagesTest, OpenListAndDropContainerItems) {
  gSettings.backPackX = 210;
  gSettings.backPackY = 120;
  WriteOpen(kCharacter);
  WriteOpen(kChest);
  WriteOpen(kChest);  // open already: no second window
  WriteItem(kCoins, kCharacter, kStackType, 10, 12);
  WriteItem(kRest, kChest, kItemType, 30, 4);
  DeliverChecked();
  ContainerGUI* backpack = ContainerGUI::Find(screen, kCharacter);
  ContainerGUI* chest = ContainerGUI::Find(screen, kChest);
  ASSERT_NE(backpack, nullptr);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(backpack->rect.left, 210);
  EXPECT_EQ(backpack->rect.top, 120);
  int windows = 0;
  for (BaseGump* child = screen->FirstChild(); child != nullptr; child = child->NextSibling())
    windows += child->id == ContainerGUI::kId;
  EXPECT_EQ(windows, 2);
  EXPECT_TRUE(backpack->HasContainerItem(kCoins));
  EXPECT_TRUE(chest->HasContainerItem(kRest));
  EXPECT_EQ(objects.GetObjectMap(kCoins), -1);
  EXPECT_EQ(objects.GetObjectX(kCoins), 10);
  EXPECT_NE(objects.TestObjectFlags(kCoins, kObjectPlaced | kObjectContained), 0u);

  WriteGone(kRest, kChest);
  WriteGone(kCoins, kChest);  // not in that window: nothing
  DeliverChecked();
  EXPECT_FALSE(chest->HasContainerItem(kRest));
  EXPECT_TRUE(backpack->HasContainerItem(kCoins));

  // The player's step closes every window but the backpack's.
  Out().WriteType(kMsgPlayerPosition);
  Short(kPlayerX);
  Short(kPlayerY + 1);
  DeliverChecked();
  EXPECT_EQ(ContainerGUI::Find(screen, kChest), nullptr);
  EXPECT_NE(ContainerGUI::Find(screen, kCharacter), nullptr);
}

// Thirty of a hundred coins: the server asks for the amount, the panel answers it, and the rest
// comes back as a stack of its own while the thirty stay on the pointer.
TEST_F(ItemMessagesTest, APartOfAStackStaysOnThePointerAndTheRestInTheWindow) {
  WriteOpen(kCharacter);
  WriteItem(kCoins, kCharacter, kStackType, 10, 12);
  DeliverChecked();
  screen->wholeQuantity = false;
  screen->PickUp(kCoins);
  EXPECT_EQ(OfType(Sent(), kCmdPickUp), (std::vector<PeerCommand>{{kCmdPickUp, Values{0, kCoins}, {}}}));

  Out().WriteType(kMsgAmountRequest);
  Out().WriteInt(100);
  DeliverChecked();
  RangeGump* panel = RangeGump::Current();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->maximum.Get(), 100);
  EXPECT_EQ(panel->amount.Get(), 100);
  panel->amount.Set(30);
  panel->OnCommand(MakeCommand(panel, nullptr, 0, RangeGump::kOkId));
  Pass();
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdAmountAnswer, Values{30}, {}}}));

  WriteItem(kCoins, kCharacter, kStackType, 10, 12);  // the thirty in hand: updated, not shown
  WriteItem(kRest, kCharacter, kStackType, 10, 12);   // the seventy left behind
  DeliverChecked();
  ContainerGUI* backpack = ContainerGUI::Find(screen, kCharacter);
  EXPECT_TRUE(backpack->HasContainerItem(kRest));
  EXPECT_NE(objects.TestObjectFlags(kRest, kObjectPlaced), 0u);
  EXPECT_TRUE(screen->dragging);
  EXPECT_EQ(screen->draggedObject, kCoins);
  EXPECT_EQ(objects.TestObjectFlags(kCoins, kObjectPlaced), 0u);
}

TEST_F(ItemMessagesTest, TheDraggedObjectIsUpdatedButNotListed) {
  WriteOpen(kChest);
  DeliverChecked();
  PlaceItem(kCoins, kItemType, 11, 10);
  screen->PickUp(kCoins);
  WriteItem(kCoins, kChest, kStackType, 5, 6);
  DeliverChecked();
  EXPECT_FALSE(ContainerGUI::Find(screen, kChest)->HasContainerItem(kCoins));
  EXPECT_EQ(objects.GetObjectType(kCoins), kStackType);
  EXPECT_EQ(objects.GetObjectMap(kCoins), -1);
  EXPECT_EQ(objects.GetObjectX(kCoins), 5);
}

TEST_F(ItemMessagesTest, AWornObjectLeavesItsWindow) {
  WriteOpen(kCharacter);
  WriteItem(kCoins, kCharacter, kItemType, 10, 12);
  DeliverChecked();
  Out().WriteType(kMsgPlayerStatus);
  Short(0x0040);
  Out().WriteId(kCoins);
  Short(kItemType);
  DeliverChecked();
  EXPECT_FALSE(ContainerGUI::Find(screen, kCharacter)->HasContainerItem(kCoins));
}

TEST_F(ItemMessagesTest, InspectionShowsEveryLineByFamily) {
  WriteInspect(kWeaponType, "Ann", "", {9});
  DeliverChecked();
  EXPECT_EQ(Lines(3), (std::vector<std::string>{"@45You inspect the dagger",
                                                "@45You recognize the mark you placed on it as your own.",
                                                "@45You realize the weapon has magical @fd @45damage."}));
  WriteInspect(kArmourType, "Bob", "Cid", {1, 0, 0, 0, 0, 2});
  DeliverChecked();
  EXPECT_EQ(Lines(5), (std::vector<std::string>{"@45You inspect the helmet",
                                                "@45You read the mark of ownership placed by @fdBob.",
                                                "@45You notice that it was taken from its owner by Cid.",
                                                "@45You realize the armor has magical @fdFire @45resistance.",
                                                "@45You realize the armor has magical @fdDisease @45resistance."}));
  WriteInspect(kWeaponType, "", "", {3});
  WriteInspect(kItemType, "", "", {});
  DeliverChecked();
  EXPECT_EQ(Lines(5), (std::vector<std::string>{"@45You inspect the dagger", "@45You see no mark of ownership.",
                                                "@45You realize the weapon has magical @fdElectrical @45damage.",
                                                "@45You inspect the thing", "@45You see no mark of ownership."}));
  // A type beyond the wire's last ends the message; one outside the table (2048) carries nothing
  // more and shows nothing; a weapon without magic shows no damage line.
  const std::string before = screen->TextView()->Line(0);
  WriteInspect(3000, "x", "y", {});
  WriteInspect(2048, "x", "y", {});
  DeliverChecked();
  EXPECT_EQ(screen->TextView()->Line(0), before);
  WriteInspect(kWeaponType, "", "", {0});
  DeliverChecked();
  EXPECT_EQ(Lines(1), (std::vector<std::string>{"@45You see no mark of ownership."}));
}

}  // namespace
