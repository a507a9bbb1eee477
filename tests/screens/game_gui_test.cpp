// The in-game screen on a hand-made world: key commands and held keys become one move per step,
// clicks target, use, pick up and drop, and the server's target cursor is answered, each checked
// as the command the server reads.
#include "screens/game_gui.h"

#include <string>
#include <vector>

#include "files/settings.h"
#include "game_fixture.h"
#include "gui/message_box_gump.h"
#include "net/wire_constants.h"
#include "platform/virtual_keys.h"
#include "screens/key_command.h"

namespace {

using Values = std::vector<int64_t>;

// The expected form of a command that carries numbers and no texts.
PeerCommand Command(uint8_t type, Values values = {}) {
  return PeerCommand{type, std::move(values), {}};
}

// Enters the world before each test, so the screen is open and the player's body stands at cell
// 10, 10. The tests then act through keys or clicks and compare what the server reads.
class GameGuiTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    screen = &EnterWorld();
  }
  void PushKeys(int32_t scheme, std::initializer_list<uint32_t> keys) {
    // Each key goes through the scheme's own mapping, and the last one listed is the first one
    // popped.
    for (uint32_t key : keys) input.commands.push_back(KeyCommandFor(scheme, key));
  }
  // Attack mode on, target protection as given, one mobile to the east of the player.
  void ClickMobileInAttackMode(int type, int32_t alignment, bool titled) {
    screen->attackMode = 1;
    screen->targetProtection = 1;
    // Id 50 is used by every call, so a later call turns the same object into the next case
    // instead of adding a second mobile to the cell.
    PlaceMobile(50, type, 11, 10, alignment, titled);
    BuildView();
    ClickCell(11, 10);
  }

  GameGUI* screen = nullptr;
};

TEST_F(GameGuiTest, TheNewestMovementKeyOfAStepIsTheOnlyMoveSent) {
  gSettings.keyboardScheme = kKeyboardSchemeWasd;
  PushKeys(kKeyboardSchemeWasd, {'W', 'D'});
  screen->Step();
  // D was pushed last and is popped first, so direction 3 goes out and W adds no second move.
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdMove, {3})});
}

// Directions count clockwise in eighths of a turn: up with right is 2, down with left 6, left 7
// and up with left 8.
struct HeldCase {
  int32_t scheme;
  std::vector<uint32_t> keys;
  int direction;  // 0: no move
};

// Opposite keys cancel each other and keys of the other scheme do not count, so the last two cases
// send nothing.
TEST_F(GameGuiTest, HeldKeysOfTheSchemeMoveInTheirCombinedDirection) {
  const std::vector<HeldCase> cases = {
      {kKeyboardSchemeArrows, {VK_UP, VK_RIGHT}, 2}, {kKeyboardSchemeArrows, {VK_DOWN, VK_LEFT}, 6},
      {kKeyboardSchemeArrows, {VK_LEFT}, 7},         {kKeyboardSchemeWasd, {'W', 'A'}, 8},
      {kKeyboardSchemeArrows, {VK_UP, VK_DOWN}, 0},  {kKeyboardSchemeArrows, {'W', 'D'}, 0},
  };
  for (const HeldCase& c : cases) {
    gSettings.keyboardScheme = c.scheme;
    // The whole set is replaced, so no key is carried over from the case before, and with no key
    // command queued a move can only come from the held keys.
    input.held = {c.keys.begin(), c.keys.end()};
    screen->Step();
    const std::vector<PeerCommand> expected =
        c.direction == 0 ? std::vector<PeerCommand>{} : std::vector<PeerCommand>{Command(kCmdMove, {c.direction})};
    EXPECT_EQ(Sent(), expected) << "first key " << c.keys.front();
  }
}

TEST_F(GameGuiTest, AKeyDuringTheTargetCursorCancelsItBeforeItActs) {
  screen->StartTargetCursor(GameGUI::kCursorAnyObject);
  PushKeys(kKeyboardSchemeArrows, {'H'});
  screen->Step();
  // The key is not swallowed by the cancel: the cancel is written first, then the key's own
  // action.
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{Command(kCmdTargetCancel), Command(kCmdPlayerAction, {2})}));
  EXPECT_FALSE(screen->cursorActive);
}

TEST_F(GameGuiTest, TargetProtectionLetsOnlyMonstersAndAlignment13Through) {
  ClickMobileInAttackMode(kTownsfolkType, 0, false);
  ASSERT_NE(MessageBoxGump::Current(), nullptr);
  EXPECT_STREQ(MessageBoxGump::Current()->Text(), "Target Protection Mode prevents you from targeting this NPC!");
  EXPECT_TRUE(OfType(Sent(), kCmdSetTarget).empty());
  // Closing the box here makes sure that a box found in the loop below belongs to that case.
  MessageBoxGump::Current()->CloseGump();

  struct Allowed {
    int type;
    int32_t alignment;
    bool titled;
    int64_t target;  // 0: refused
  };
  // The untitled monster passes by its type's n_alng of 20000, as its own alignment is 0. The
  // figure's type has 0 and passes by its own 13. The titled mobile is refused although its type
  // is the monster's.
  for (const Allowed& c :
       {Allowed{kMonsterType, 0, false, 50}, Allowed{kFigureType, 13, true, 50}, Allowed{kMonsterType, 0, true, 0}}) {
    ClickMobileInAttackMode(c.type, c.alignment, c.titled);
    // Only the targeting command is compared, so other commands caused by the click do not matter
    // here.
    const std::vector<PeerCommand> targets = OfType(Sent(), kCmdSetTarget);
    if (c.target == 0) {
      EXPECT_TRUE(targets.empty()) << "a player is not a monster";
      if (MessageBoxGump* box = MessageBoxGump::Current()) box->CloseGump();
    } else {
      EXPECT_EQ(targets, std::vector<PeerCommand>{Command(kCmdSetTarget, {c.target})}) << "type " << c.type;
      EXPECT_EQ(camera.targetId, c.target);
    }
  }
}

// Distances count from the player's column 10: an item is used at 1 tile but not at 2, a mobile at
// 3 tiles but not at 4.
TEST_F(GameGuiTest, ADoubleClickUsesNearMobilesAndItemsWithinReachOnly) {
  struct Case {
    bool mobile;
    int column;
    bool used;
  };
  int32_t id = 60;
  for (const Case& c : {Case{false, 12, false}, Case{false, 11, true}, Case{true, 13, true}, Case{true, 14, false}}) {
    // A new id for each case means a command about an earlier object cannot match the expected
    // one.
    ++id;
    if (c.mobile) {
      PlaceMobile(id, kMonsterType, c.column, 10);
    } else {
      PlaceItem(id, kItemType, c.column, 10);
    }
    BuildView();
    PressCell(c.column, 10, true);
    ReleaseCell(c.column, 10);
    screen->Step();  // a new pass of the connection loop takes a new double click
    const std::vector<PeerCommand> expected =
        c.used ? std::vector<PeerCommand>{Command(kCmdUseObject, {id})} : std::vector<PeerCommand>{};
    EXPECT_EQ(OfType(Sent(), kCmdUseObject), expected) << (c.mobile ? "mobile" : "item") << " at " << c.column;
    objects.SetObjectPosition(id, 0, 0);  // out of the view for the next case
  }
}

// Cell 14, 10 is four tiles away, so the drop is cancelled and the item is placed again. Cell 11,
// 11 is free floor and gives the tile 101, 101. Cell 9, 10 holds container 80, so the drop names
// that object, with -1 for both coordinates.
TEST_F(GameGuiTest, ADropDecidesByTheCellUnderThePointer) {
  struct Case {
    int column;
    int row;
    std::vector<PeerCommand> drop;
    bool placedAgain;
  };
  PlaceItem(80, kContainerType, 9, 10);
  const std::vector<Case> cases = {
      {14, 10, {Command(kCmdDrop, {kDropCancel})}, true},
      {11, 11, {Command(kCmdDrop, {kDropOntoTile, kPlayerX + 1, kPlayerY + 1})}, false},
      {9, 10, {Command(kCmdDrop, {kDropOntoObject, 80, -1, -1})}, false},
  };
  int32_t id = 70;
  for (const Case& c : cases) {
    PlaceItem(++id, kItemType, 11, 10);
    BuildView();
    PressCell(11, 10);
    // The move after the press is what picks the item up; a press and release on one cell would
    // not start a drag.
    Move(CellX(c.column), CellY(c.row));
    Pass();
    // The pick-up is sent as soon as the drag starts, before the place of the drop is known, and
    // the item stops counting as placed from then on.
    EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdPickUp, {1, id})});
    EXPECT_EQ(objects.TestObjectFlags(id, kObjectPlaced), 0u);
    ReleaseCell(c.column, c.row);
    EXPECT_EQ(Sent(), c.drop) << "drop at " << c.column << ", " << c.row;
    // Only the cancelled drop puts the item back here; after the other two it stays unplaced in
    // the client's own data.
    EXPECT_EQ(objects.TestObjectFlags(id, kObjectPlaced) != 0, c.placedAgain);
    EXPECT_FALSE(screen->dragging);
    objects.SetObjectPosition(id, 0, 0);
  }
}

// Column 11 is one tile from the player and column 14 is four. The kinds limited to reach still
// answer a click that is too far, with object 0 or place 0, 0, so the server gets a reply to each
// cursor.
TEST_F(GameGuiTest, TheTargetCursorIsAnsweredByItsKind) {
  struct Case {
    int32_t kind;
    int column;
    PeerCommand answer;
  };
  PlaceItem(90, kItemType, 11, 10);
  PlaceItem(91, kItemType, 14, 10);
  BuildView();
  const std::vector<Case> cases = {
      {GameGUI::kCursorObjectInReach, 11, Command(kCmdTargetObject, {90})},
      {GameGUI::kCursorObjectInReach, 14, Command(kCmdTargetObject, {0})},
      {GameGUI::kCursorAnyObject, 14, Command(kCmdTargetObject, {91})},
      {GameGUI::kCursorPlaceInReach, 11, Command(kCmdTargetPlace, {kPlayerX + 1, kPlayerY})},
      {GameGUI::kCursorPlaceInReach, 14, Command(kCmdTargetPlace, {0, 0})},
      {GameGUI::kCursorAnyPlace, 14, Command(kCmdTargetPlace, {kPlayerX + 4, kPlayerY})},
  };
  for (const Case& c : cases) {
    screen->StartTargetCursor(c.kind);
    // An item lies under each of these clicks, so the press would have something to pick up if the
    // cursor did not take it first.
    ClickCell(c.column, 10);
    EXPECT_EQ(Sent(), std::vector<PeerCommand>{c.answer}) << "kind " << c.kind << " at " << c.column;
    EXPECT_FALSE(screen->cursorActive);
    EXPECT_FALSE(screen->dragging) << "a press during the cursor picks nothing up";
  }
}

}  // namespace
