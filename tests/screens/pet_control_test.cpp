// The pet control window: its key opening and closing it, rows from the server's entries (only
// for known objects and slots 0..9, one row per slot however often it comes), selecting pets and
// choosing a mode for them, Reset, OK sending only the pets whose mode changes, and the row's
// drawing: the health bar, the outlines and the two mode lines.
#include "dialogue_windows_fixture.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "net/wire_constants.h"
#include "screens/control_box_gump.h"
#include "screens/control_list_item_gump.h"
#include "screens/game_gui.h"
#include "screens/key_command.h"

namespace {

constexpr int32_t kDog = 50;
constexpr int32_t kCat = 52;

class PetControlTest : public DialogueWindowsTest {
protected:
  void SetUp() override {
    DialogueWindowsTest::SetUp();
    screen = &EnterWorld();
    PlaceMobile(kDog, kMonsterType, 11, 10);
    PlaceMobile(kCat, kTownsfolkType, 9, 10);
    objects.SetObjectName(kDog, "Rex");
  }
  void PressPetKey() {
    input.commands.push_back(kKeyCommandPets);
    screen->Step();
  }
  ControlBoxGump* OpenWithTwoPets() {
    PressPetKey();
    ControlBoxGump* window = ControlBoxGump::Current();
    window->AddFollower(kDog, 0, FollowerItem::kHeel, 5, 10);
    window->AddFollower(kCat, 2, FollowerItem::kHeel, 10, 10);
    Sent();
    return window;
  }
  // A click on a control of the window, at its middle.
  void ClickControl(int32_t id) {
    const BaseGump* control = ControlBoxGump::Current()->FindChild(id);
    ASSERT_NE(control, nullptr) << id;
    ClickAt(control->ScreenX() + control->Width() / 2, control->ScreenY() + control->Height() / 2);
  }
  // The second mode line of a row (chosen mode) is drawn.
  int ChosenLinePixels(int32_t slot) {
    const BaseGump* row = ControlBoxGump::Current()->Row(slot);
    return CountColour(ControlListItemGump::kChosenColour, row->ScreenX() + 136, row->ScreenY() + 10,
                       row->ScreenX() + 335, row->ScreenY() + 19);
  }

  GameGUI* screen = nullptr;
};

TEST_F(PetControlTest, ItsKeyOpensTheWindowAsksTheServerAndClosesItAgain) {
  PressPetKey();
  ControlBoxGump* window = ControlBoxGump::Current();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->parent, screen);
  EXPECT_EQ(window->id, 273);
  EXPECT_EQ(window->rect.left, 344);
  EXPECT_EQ(window->rect.top, 0);
  EXPECT_EQ(window->Width(), 295);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdPetControlRequest, {}, {}}}));
  PressPetKey();
  EXPECT_EQ(ControlBoxGump::Current(), nullptr);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PetControlTest, TheModeLinksStandInOrderInsideTheWindowMovedOnlyAsFarAsTheFontNeeds) {
  PressPetKey();
  ControlBoxGump* window = ControlBoxGump::Current();
  // This font's links need 288 pixels from their usual left of 20; the window has 287 inside its
  // margin, so the first link moves one pixel left and the gaps stay.
  const int32_t expected[] = {19, 59, 117, 175, 245};
  int32_t previousRight = 0;
  for (int32_t i = 0; i < 5; ++i) {
    const BaseGump* link = window->FindChild(ControlBoxGump::kFirstModeId + i);
    ASSERT_NE(link, nullptr) << i;
    EXPECT_EQ(link->rect.left, expected[i]) << i;
    EXPECT_EQ(link->rect.top, 280);
    EXPECT_GE(link->rect.left, previousRight + 4) << i;
    EXPECT_LE(link->rect.right, window->Width() - 7) << i;
    previousRight = link->rect.right;
  }
}

TEST_F(PetControlTest, RowsComeOnlyForKnownPetsInTheTenSlotsAndAnEntryAgainReusesItsRow) {
  PressPetKey();
  ControlBoxGump* window = ControlBoxGump::Current();
  window->AddFollower(kDog, 3, FollowerItem::kProtect, 7, 9);
  ControlListItemGump* row = window->Row(3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->rect.left, 8);
  EXPECT_EQ(row->rect.top, 100);
  EXPECT_EQ(window->Record(3).objectType, kMonsterType);
  EXPECT_STREQ(window->Record(3).name.data(), "Rex");
  EXPECT_EQ(row->image.type, kMonsterType);
  window->AddFollower(kDog, 3, FollowerItem::kHeel, 9, 9);
  EXPECT_EQ(window->Row(3), row);
  int rows = 0;
  for (BaseGump* child = window->FirstChild(); child != nullptr; child = child->NextSibling())
    rows += child->id >= ControlListItemGump::kFirstId ? 1 : 0;
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(window->Record(3).currentMode, FollowerItem::kHeel);
  EXPECT_EQ(window->Record(3).health, 9);
  // Slots outside the ten, an unknown object and the id 0 add nothing.
  for (int32_t slot : {-1, 10, 255}) window->AddFollower(kDog, slot, 0, 1, 1);
  window->AddFollower(77, 4, 0, 1, 1);
  window->AddFollower(0, 5, 0, 1, 1);
  for (int32_t slot = 0; slot < ControlBoxGump::kSlots; ++slot) {
    if (slot != 3) {
      EXPECT_EQ(window->Row(slot), nullptr) << slot;
    }
  }
}

TEST_F(PetControlTest, SelectedPetsTakeTheChosenModeAndOkSendsOnlyTheChangedOnes) {
  ControlBoxGump* window = OpenWithTwoPets();
  ClickControl(ControlListItemGump::kFirstId + 0);
  ClickControl(ControlListItemGump::kFirstId + 2);
  EXPECT_EQ(window->Record(0).selected, 1);
  EXPECT_EQ(window->Record(2).selected, 1);
  ClickControl(ControlBoxGump::kFirstModeId + FollowerItem::kProtect);
  for (int32_t slot : {0, 2}) {
    EXPECT_EQ(window->Record(slot).chosenMode, FollowerItem::kProtect);
    EXPECT_EQ(window->Record(slot).selected, 0);
  }
  Frame();
  EXPECT_GT(ChosenLinePixels(0), 0);
  EXPECT_GT(ChosenLinePixels(2), 0);
  ClickControl(ControlBoxGump::kOkId);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdPetCommand, {0, 2}, {}}, {kCmdPetCommand, {2, 2}, {}}}));
  EXPECT_EQ(ControlBoxGump::Current(), nullptr);
}

TEST_F(PetControlTest, SelectAllClearAndResetAndTheWaysOutWithoutAWord) {
  ControlBoxGump* window = OpenWithTwoPets();
  ClickControl(ControlBoxGump::kSelectAllId);
  EXPECT_EQ(window->Record(0).selected + window->Record(2).selected, 2);
  ClickControl(ControlBoxGump::kClearId);
  EXPECT_EQ(window->Record(0).selected + window->Record(2).selected, 0);
  ClickControl(ControlBoxGump::kSelectAllId);
  ClickControl(ControlBoxGump::kFirstModeId + FollowerItem::kRelease);
  Frame();
  EXPECT_GT(ChosenLinePixels(0), 0);
  ClickControl(ControlBoxGump::kResetId);
  Frame();
  EXPECT_EQ(ChosenLinePixels(0), 0);
  EXPECT_EQ(ChosenLinePixels(2), 0);
  // OK with nothing changed sends nothing.
  ClickControl(ControlBoxGump::kOkId);
  EXPECT_TRUE(Sent().empty());
  // Cancel and a right-button release close it, telling the server nothing.
  window = OpenWithTwoPets();
  ClickControl(ControlBoxGump::kSelectAllId);
  ClickControl(ControlBoxGump::kFirstModeId + FollowerItem::kProtect);
  ClickControl(ControlBoxGump::kCancelId);
  EXPECT_EQ(ControlBoxGump::Current(), nullptr);
  OpenWithTwoPets();
  Press(400, 300, true);
  Pass();
  EXPECT_NE(ControlBoxGump::Current(), nullptr);
  Release(400, 300, true);
  Pass();
  EXPECT_EQ(ControlBoxGump::Current(), nullptr);
  EXPECT_TRUE(Sent().empty());
}

TEST(PetHealthBar, TheFilledPartIsTheTruncatedShareOfSeventeenPixels) {
  struct Case {
    int32_t health, maximum, pixels;
  };
  const Case cases[] = {{5, 10, 8}, {10, 10, 17}, {0, 10, 0}, {15, 10, 17}, {-3, 10, 0}, {7, 0, 0}, {1, 255, 0}};
  for (const Case& c : cases) EXPECT_EQ(HealthBarPixels(c.health, c.maximum), c.pixels) << c.health << "/" << c.maximum;
}

TEST_F(PetControlTest, ARowDrawsItsHealthBarOutlinesNameAndMode) {
  ControlBoxGump* window = OpenWithTwoPets();
  window->AddFollower(kCat, 2, FollowerItem::kHeel, 3, 0);  // no maximum: an empty bar, no fault
  Frame();
  const BaseGump* row = window->Row(0);
  const int x = row->ScreenX(), y = row->ScreenY();
  // Health 5 of 10: 8 pixels lit, x + 103 .. x + 109, the rest dark to x + 120.
  for (int px = x + 103; px <= x + 109; ++px) EXPECT_EQ(Pixel(px, y + 20), ControlListItemGump::kHealthColour) << px;
  for (int px = x + 110; px <= x + 120; ++px) EXPECT_EQ(Pixel(px, y + 20), ControlListItemGump::kEmptyColour) << px;
  EXPECT_EQ(Pixel(x + 102, y), ControlListItemGump::kFrameColour);
  EXPECT_EQ(Pixel(x + 200, y + 10), ControlListItemGump::kFrameColour);
  EXPECT_GT(CountColour(ControlListItemGump::kModeColour, x + 136, y, x + 335, y + 9), 0);
  EXPECT_GT(CountColour(ControlListItemGump::kNameColour, x + 22, y + 4, x + 100, y + 12), 0);
  const BaseGump* empty = window->Row(2);
  for (int px = empty->ScreenX() + 103; px <= empty->ScreenX() + 120; ++px)
    EXPECT_EQ(Pixel(px, empty->ScreenY() + 20), ControlListItemGump::kEmptyColour) << px;
  // Selected and hovered outlines.
  ClickControl(ControlListItemGump::kFirstId + 0);
  Move(x + 50, y + 10);
  Frame();
  EXPECT_EQ(Pixel(x + 15, y + 5), ControlListItemGump::kSelectedColour);
  EXPECT_EQ(Pixel(x + 16, y + 5), ControlListItemGump::kHoverColour);
}

}  // namespace
