// Container windows over the in-game screen: which item takes a click (transparent pixels fall
// through, the last listed wins), press, double click and right click, the 768-item bound, the
// saved backpack place, drops into a window, the target cursor answered from it and the reuse key.
#include "screens/container_gui.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/settings.h"
#include "game_fixture.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/mouse_event.h"
#include "net/components.h"
#include "net/wire_constants.h"
#include "screens/game_gui.h"
#include "screens/key_command.h"
#include "screens/options_box_gump.h"
#include "screens/text_view_gump.h"
#include "shell/components.h"
#include "world/animation_system.h"
#include "world/components.h"
#include "world/tile_manager.h"

namespace {

using Values = std::vector<int64_t>;

constexpr uint8_t kTransparent = 254;
constexpr int32_t kChest = 500;
constexpr int32_t kBank = 501;
// The fixture's types show tile 40 + type: the item tile 50 is opaque, the stack tile 52 has its
// left half transparent.
constexpr int kItemTile = 50;
constexpr int kStackTile = 52;
constexpr int32_t kDefinition = 42;

class ContainerGuiTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    screen = &EnterWorld();
    std::fill_n(tiles.Pixels(kItemTile), kTilePixels, static_cast<uint8_t>(30));
    uint8_t* stack = tiles.Pixels(kStackTile);
    for (int i = 0; i < kTilePixels; ++i) stack[i] = i % kTileSide < kTileSide / 2 ? kTransparent : 31;
    tiles.Publish();
    // A chest on the ground beside the player.
    PlaceItem(kChest, kContainerType, 11, 10);
  }
  void TearDown() override {
    gTileImages = TileImageTable{};
    GameTest::TearDown();
  }
  ContainerGUI& Open(int32_t container) {
    screen->OpenContainer(container);
    return *ContainerGUI::Find(screen, container);
  }
  // An object inside the container at the place, listed in its window.
  void Put(int32_t id, int type, int32_t container, int x, int y) {
    ASSERT_TRUE(objects.EnsureObject(id));
    objects.SetObjectType(id, type);
    objects.SetObjectMap(id, -1);
    objects.SetObjectPosition(id, x, y);
    objects.SetObjectFlags(id, kObjectPlaced | kObjectContained);
    screen->ShowInContainer(id, container);
  }
  // The screen point of a place inside the window's item area.
  static int ScreenX(const ContainerGUI& window, int x) { return window.rect.left + ContainerGUI::kItemLeft + x; }
  static int ScreenY(const ContainerGUI& window, int y) { return window.rect.top + ContainerGUI::kItemTop + y; }
  void Mouse(int x, int y, bool pressed, bool doubleClick, bool right = false, bool shift = false) {
    MouseEvent event;
    event.kind = right ? kMouseEventRightButton : kMouseEventLeftButton;
    event.x = static_cast<int16_t>(x);
    event.y = static_cast<int16_t>(y);
    event.pressed = pressed ? 1 : 0;
    event.doubleClick = doubleClick ? 1 : 0;
    event.shiftHeld = shift ? 1 : 0;
    gGuiEventDispatcher->MouseInput(event);
    Pass();
  }

  TileManager tiles;
  GameGUI* screen = nullptr;
};

TEST_F(ContainerGuiTest, TransparentPixelsFallThroughAndTheLastListedItemWins) {
  ContainerGUI& window = Open(kCharacter);
  Put(60, kItemType, kCharacter, 0, 0);   // opaque, x 0..15
  Put(61, kStackType, kCharacter, 4, 0);  // listed last, x 4..19, columns 4..11 transparent
  Put(62, kStackType, kCharacter, 40, 40);
  auto at = [&](int x, int y) { return window.ItemObject(window.ContainerItemAt(8 + x, 32 + y)); };
  EXPECT_EQ(at(6, 2), 60);   // the stack's transparent half: the item below takes it
  EXPECT_EQ(at(14, 2), 61);  // both opaque here: the one listed last
  EXPECT_EQ(at(18, 2), 61);
  EXPECT_EQ(at(42, 42), 0);  // transparent, nothing below
  EXPECT_EQ(at(52, 42), 62);
  EXPECT_EQ(at(30, 30), 0);

  // A press on the transparent half with nothing below drags the window, and picks nothing up.
  Mouse(ScreenX(window, 42), ScreenY(window, 42), true, false);
  EXPECT_EQ(window.dragging, 1);
  EXPECT_FALSE(screen->dragging);
  Mouse(ScreenX(window, 42), ScreenY(window, 42), false, false);
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{});
}

TEST_F(ContainerGuiTest, APressPicksTheItemUpWholeOrAsksForAnAmountWithShift) {
  ContainerGUI& window = Open(kCharacter);
  Put(60, kItemType, kCharacter, 0, 0);
  Put(61, kStackType, kCharacter, 40, 0);
  Mouse(ScreenX(window, 4), ScreenY(window, 4), true, false);
  EXPECT_TRUE(screen->dragging);
  EXPECT_EQ(screen->draggedObject, 60);
  EXPECT_EQ(screen->lastClickedObject, 60);
  EXPECT_EQ(objects.TestObjectFlags(60, kObjectPlaced), 0u);  // no longer drawn in the window
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdPickUp, Values{1, 60}, {}}}));
  screen->CancelDrag();
  Mouse(ScreenX(window, 4), ScreenY(window, 4), false, false);  // the release the screen held on to
  screen->nextPickUp = 0.0f;
  Mouse(ScreenX(window, 52), ScreenY(window, 4), true, false, false, true);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdPickUp, Values{0, 61}, {}}}));
}

TEST_F(ContainerGuiTest, ARightClickClosesAChestButNotTheBackpack) {
  Open(kCharacter);
  ContainerGUI& chest = Open(kChest);
  const int x = chest.rect.left + 2, y = chest.rect.top + 2;
  EXPECT_NE(objects.TestObjectFlags(kChest, kObjectOpen), 0u);
  // The backpack is raised on top of the chest first, then right-clicked.
  ContainerGUI& backpack = *ContainerGUI::Find(screen, kCharacter);
  screen->RaiseChild(&backpack);
  backpack.MoveTo(0, 200);
  Mouse(backpack.rect.left + 2, backpack.rect.top + 2, true, false, true);
  EXPECT_NE(ContainerGUI::Find(screen, kCharacter), nullptr);
  Mouse(x, y, true, false, true);
  EXPECT_EQ(ContainerGUI::Find(screen, kChest), nullptr);
  EXPECT_EQ(objects.TestObjectFlags(kChest, kObjectOpen), 0u);
  EXPECT_TRUE(objects.IsObjectInUse(kChest));  // it still stands in the world
}

TEST_F(ContainerGuiTest, TheWindowsStepAsideWhileTheOptionsAreOpenOrTheWorldIsHidden) {
  ContainerGUI& backpack = Open(kCharacter);
  Frame();
  EXPECT_EQ(backpack.hidden, 0);
  auto* options = new OptionsBoxGump();
  Frame();
  EXPECT_EQ(backpack.hidden, 1);
  options->CloseGump();
  Frame();
  EXPECT_EQ(backpack.hidden, 0);
  screen->HideWorld();
  Frame();
  EXPECT_EQ(backpack.hidden, 1);
  screen->ShowWorld();
  Frame();
  EXPECT_EQ(backpack.hidden, 0);
}

// An animated type's item holds an animation instance of its own, drawn at its current frame;
// leaving the list (or the window closing) releases it.
TEST_F(ContainerGuiTest, AnAnimatedItemHoldsItsOwnInstanceUntilItLeaves) {
  AnimationSystem animations;
  gAnimationSystem = &animations;
  AnimationDefinition& definition = *animations.GetDefinition(kDefinition);
  definition.type = kAnimationLoop;
  definition.speed = 1;
  definition.nframes = 2;
  definition.frames = {kItemTile, kStackTile};
  ObjectType* animated = types.MutableType(kItemType);
  animated->anim = 1;
  animated->icon = kDefinition;
  ContainerGUI& window = Open(kCharacter);
  Put(60, kItemType, kCharacter, 0, 0);
  Put(61, kItemType, kCharacter, 40, 0);
  EXPECT_EQ(animations.InstancesInUse(), 2);
  EXPECT_EQ(window.items[0].animated, 1);
  EXPECT_NE(window.items[0].figure, window.items[1].figure);
  // The first frame (tile 50) is opaque where the second (tile 52) is transparent.
  EXPECT_EQ(window.ItemObject(window.ContainerItemAt(8 + 2, 32 + 2)), 60);
  Put(60, kItemType, kCharacter, 0, 0);  // refreshed: still one instance for it
  EXPECT_EQ(animations.InstancesInUse(), 2);
  window.RemoveContainerItem(60);
  EXPECT_EQ(animations.InstancesInUse(), 1);
  window.CloseGump();
  EXPECT_EQ(animations.InstancesInUse(), 0);
  gAnimationSystem = nullptr;
}

TEST_F(ContainerGuiTest, TitlesNameTheBackpackAChestByItsNameAndTheBank) {
  EXPECT_STREQ(Open(kCharacter).Title(), "Your Backpack");
  objects.SetObjectName(kChest, "wooden chest");
  objects.SetObjectFlags(kChest, kObjectNamed);
  EXPECT_STREQ(Open(kChest).Title(), objects.GetObjectName(kChest));
  EXPECT_STRNE(Open(kChest).Title(), "Your Bank");
  ASSERT_TRUE(objects.EnsureObject(kBank));
  EXPECT_STREQ(Open(kBank).Title(), "Your Bank");
  // A window whose container went closes at its next drawing.
  int32_t gone = kBank;
  objects.DeleteObject(gone);
  Frame();
  EXPECT_EQ(ContainerGUI::Find(screen, kBank), nullptr);
}

TEST_F(ContainerGuiTest, AFullWindowOf768ItemsIgnoresMore) {
  ContainerGUI& window = Open(kCharacter);
  for (int32_t i = 0; i < ContainerGUI::kMaxItems + 2; ++i) Put(1000 + i, kItemType, kCharacter, i % 96, i % 90);
  EXPECT_EQ(window.ItemCount(), ContainerGUI::kMaxItems);
  EXPECT_TRUE(window.HasContainerItem(1000 + ContainerGUI::kMaxItems - 1));
  EXPECT_FALSE(window.HasContainerItem(1000 + ContainerGUI::kMaxItems));
  window.RemoveContainerItem(1000);
  EXPECT_EQ(window.ItemCount(), ContainerGUI::kMaxItems - 1);
  EXPECT_EQ(window.ItemObject(0), 1001);  // the gap closes
  Put(5000, kItemType, kCharacter, 0, 0);
  EXPECT_TRUE(window.HasContainerItem(5000));
}

TEST_F(ContainerGuiTest, TheBackpackKeepsItsPlaceAndTheBankGoesWithItsWindow) {
  gSettings.backPackX = 200;
  gSettings.backPackY = 100;
  ContainerGUI& backpack = Open(kCharacter);
  EXPECT_EQ(backpack.rect.left, 200);
  EXPECT_EQ(backpack.rect.top, 100);
  backpack.MoveTo(300, 60);
  backpack.CloseGump();
  EXPECT_EQ(gSettings.backPackX, 300);
  EXPECT_EQ(gSettings.backPackY, 60);
  EXPECT_TRUE(objects.IsObjectInUse(kCharacter));
  // A place beyond the screen (an edited settings file) keeps the window on it.
  gSettings.backPackX = 5000;
  gSettings.backPackY = -40;
  ContainerGUI& again = Open(kCharacter);
  EXPECT_EQ(again.rect.right, 639);
  EXPECT_EQ(again.rect.top, 0);
  // A new window opens at one of the places on the right.
  ASSERT_TRUE(objects.EnsureObject(kBank));
  ContainerGUI& bank = Open(kBank);
  EXPECT_GE(bank.rect.left, 353);
  EXPECT_LE(bank.rect.left, 353 + 56);
  EXPECT_EQ(bank.rect.top % 8, 0);
  bank.CloseGump();
  EXPECT_FALSE(objects.IsObjectInUse(kBank));
}

TEST_F(ContainerGuiTest, ADropIntoTheWindowGoesToThePointerOrOntoAStackOfTheSameType) {
  ContainerGUI& window = Open(kCharacter);
  window.MoveTo(400, 100);
  Put(61, kStackType, kCharacter, 40, 0);
  PlaceItem(70, kStackType, 10, 11);
  BuildView();
  PressCell(10, 11);
  Move(window.rect.left + 60, window.rect.top + 90);
  Pass();
  ASSERT_TRUE(screen->dragging);
  Release(window.rect.left + 60, window.rect.top + 90);
  Pass();
  // The icon centred on the pointer: the place is the pointer less 8 from the item area's corner.
  EXPECT_EQ(OfType(Sent(), kCmdDrop),
            (std::vector<PeerCommand>{{kCmdDrop, Values{1, kCharacter, 60 - 16, 90 - 40}, {}}}));
  EXPECT_FALSE(screen->dragging);

  objects.SetObjectFlags(70, kObjectPlaced);
  screen->nextPickUp = 0.0f;
  PressCell(10, 11);
  Move(ScreenX(window, 50), ScreenY(window, 4));
  Pass();
  Release(ScreenX(window, 50), ScreenY(window, 4));
  Pass();
  EXPECT_EQ(OfType(Sent(), kCmdDrop), (std::vector<PeerCommand>{{kCmdDrop, Values{1, 61, -1, -1}, {}}}));
}

TEST_F(ContainerGuiTest, TheTargetCursorIsAnsweredWithTheItemPressed) {
  ContainerGUI& window = Open(kCharacter);
  Put(60, kItemType, kCharacter, 0, 0);
  screen->StartTargetCursor(GameGUI::kCursorAnyObject);
  Mouse(ScreenX(window, 4), ScreenY(window, 4), true, false);
  EXPECT_FALSE(screen->cursorActive);
  EXPECT_FALSE(screen->dragging);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdTargetObject, Values{60}, {}}}));
  // A place cursor cannot take an item: it is cancelled.
  screen->StartTargetCursor(GameGUI::kCursorPlaceInReach);
  Mouse(ScreenX(window, 4), ScreenY(window, 4), true, false);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdTargetCancel, {}, {}}}));
}

TEST_F(ContainerGuiTest, ADoubleClickUsesTheItemOnceAndTheReuseKeyUsesItAgain) {
  ContainerGUI& window = Open(kCharacter);
  Put(60, kItemType, kCharacter, 0, 0);
  Mouse(ScreenX(window, 4), ScreenY(window, 4), true, true);
  Mouse(ScreenX(window, 4), ScreenY(window, 4), true, true);  // a request is pending: nothing
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdUseObject, Values{60}, {}}}));
  EXPECT_EQ(screen->lastUsedObject, 60);

  input.commands.push_back(kKeyCommandUseLast);
  screen->Step();
  EXPECT_EQ(OfType(Sent(), kCmdUseObject), std::vector<PeerCommand>{});
  EXPECT_STREQ(screen->TextView()->Line(0), "@43You must wait before using another item.");
  gSystemTimer->total += GameGUI::kReuseSeconds + 0.1f;
  input.commands.push_back(kKeyCommandUseLast);
  screen->Step();
  EXPECT_EQ(OfType(Sent(), kCmdUseObject), (std::vector<PeerCommand>{{kCmdUseObject, Values{60}, {}}}));
  // The first click of a double click picks the item up and its release puts it down, so it is
  // not drawn when the second click comes: the second click still uses it.
  gClientServices->requestPending = 0;
  screen->nextPickUp = 0.0f;
  Mouse(ScreenX(window, 4), ScreenY(window, 4), true, false);
  Mouse(ScreenX(window, 4), ScreenY(window, 4), false, false);
  ASSERT_EQ(objects.TestObjectFlags(60, kObjectPlaced), 0u);
  Mouse(ScreenX(window, 4), ScreenY(window, 4), true, true);
  EXPECT_EQ(OfType(Sent(), kCmdUseObject), (std::vector<PeerCommand>{{kCmdUseObject, Values{60}, {}}}));
  // Gone from the window (eaten, dropped): the key uses nothing.
  window.RemoveContainerItem(60);
  gSystemTimer->total += GameGUI::kReuseSeconds + 0.1f;
  input.commands.push_back(kKeyCommandUseLast);
  screen->Step();
  EXPECT_EQ(OfType(Sent(), kCmdUseObject), std::vector<PeerCommand>{});
}

}  // namespace
