// The trade window over the in-game screen: its controls at start, offering from the column (the
// amount box for stacks, no amount for single items, a full grid), taking back, the arrows, the
// lock, the accept phase and Escape, each checked by the commands the server reads.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/range_box_gump.h"
#include "net/wire_constants.h"
#include "screens/container_gui.h"
#include "screens/game_gui.h"
#include "screens/trade_box_gump.h"
#include "world/object_type.h"

namespace {

using Values = std::vector<int64_t>;

constexpr int32_t kApples = 700;  // a stack in the backpack
constexpr int32_t kSword = 701;   // a single item
constexpr int32_t kNext = 710;    // more items from here on

// Every test starts in the world with apples and a sword carried and the trade window open, but
// with an empty column. A test fills the column through AddTradeInventoryItem, works the controls
// by their ids and compares Trade() with the commands it expects.
class TradeBoxTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    screen = &EnterWorld();
    std::snprintf(types.MutableType(kStackType)->name.data(), 32, "apple");
    Carry(kApples, kStackType);
    Carry(kSword, kItemType);
    window = new TradeBoxGump("Marta");
    // Reading the commands also takes them away, so what entering the world sent does not turn up
    // in the first Trade() of a test.
    Sent();
  }
  // The window lists only objects the client knows, so an id has to pass through here before
  // AddTradeInventoryItem accepts it. A failed assertion leaves this helper only, not the test
  // that called it.
  void Carry(int32_t id, int type) {
    ASSERT_TRUE(objects.EnsureObject(id));
    objects.SetObjectType(id, type);
    objects.SetObjectMap(id, -1);
    objects.SetObjectFlags(id, kObjectContained);
  }
  // The centre of a control of the window on the screen.
  int X(int32_t id) const {
    const BaseGump* control = window->FindChild(id);
    // The control's place is relative to the window, so the window's corner is added; four more
    // pixels land inside the control. The id must belong to a child of the window, since the
    // pointer is used unchecked. A hidden child is found too, which lets a test click where OK
    // would be.
    return window->rect.left + control->rect.left + 4;
  }
  int Y(int32_t id) const {
    const BaseGump* control = window->FindChild(id);
    return window->rect.top + control->rect.top + 4;
  }
  void DoubleClick(int32_t id) {
    // A pending request holds clicks back, so it is cleared first; a test of that rule has to call
    // Press itself.
    services->requestPending = 0;
    Press(X(id), Y(id), false, true);
    Release(X(id), Y(id));
    Pass();
  }
  void ClickButton(int32_t id) {
    services->requestPending = 0;
    Click(X(id), Y(id));
    Pass();
  }
  // Takes everything sent since the last reading and keeps the trade commands. Called without
  // using the result, it just throws the earlier commands away.
  std::vector<PeerCommand> Trade() { return OfType(Sent(), kCmdTradeAction); }
  // A list of exactly one trade command with these numbers and no texts. Comparing whole lists
  // also proves that no second command went out.
  static std::vector<PeerCommand> One(Values values) { return {{kCmdTradeAction, std::move(values), {}}}; }
  // The amount box answers with value when it opens, as the player would.
  void AnswerBox(intptr_t value, int32_t expectedMaximum) {
    // Has to be queued before the double click, because the click does not return until the box is
    // answered; the step runs while the box is open. The numbers are captured by value since the
    // step outlives this call.
    host.steps.push_back([value, expectedMaximum] {
      ASSERT_NE(RangeBoxGump::Current(), nullptr);
      EXPECT_STREQ(RangeBoxGump::Current()->prompt, "Select Quantity");
      EXPECT_EQ(RangeBoxGump::Current()->maximum.Get(), expectedMaximum);
      RangeBoxGump::Current()->Finish(value);
    });
  }

  TradeBoxGump* window = nullptr;
  GameGUI* screen = nullptr;
};

TEST_F(TradeBoxTest, OpensAtItsPlaceWithTheTradingViewAndBlocksPlay) {
  EXPECT_EQ(TradeBoxGump::Current(), window);
  EXPECT_EQ(window->rect.left, TradeBoxGump::kLeft);
  EXPECT_EQ(window->rect.top, TradeBoxGump::kTop);
  EXPECT_STREQ(window->partner.data(), "Marta");
  EXPECT_TRUE(host.dialogOpen);
  EXPECT_FALSE(host.gameKeys);
  EXPECT_TRUE(window->Shown(TradeBoxGump::kUnlockedId));
  for (int32_t id : {TradeBoxGump::kUpId, TradeBoxGump::kDownId, TradeBoxGump::kLockedId, TradeBoxGump::kCancelId,
                     TradeBoxGump::kOkId, TradeBoxGump::kAcceptedId})
    EXPECT_FALSE(window->Shown(id)) << id;
  // Counts on the ids running without a gap from their grid to the end of the column's shown
  // places.
  for (int32_t id = TradeBoxGump::kTheirFirstId; id < TradeBoxGump::kColumnFirstId + TradeBoxGump::kShownEntries; ++id)
    EXPECT_TRUE(window->Shown(id)) << id;
  // The backpack steps aside under the window, and comes back after it.
  screen->OpenContainer(kCharacter);
  const BaseGump* backpack = ContainerGUI::Find(screen, kCharacter);
  ASSERT_NE(backpack, nullptr);
  // The backpack's hidden flag is brought up to date by a frame, so both checks of it come after
  // one.
  Frame();
  EXPECT_EQ(backpack->hidden, 1);
  window->CloseGump();
  Pass();
  Frame();
  EXPECT_EQ(backpack->hidden, 0);
  EXPECT_EQ(TradeBoxGump::Current(), nullptr);
  EXPECT_FALSE(host.dialogOpen);
  EXPECT_TRUE(host.gameKeys);
}

TEST_F(TradeBoxTest, AStackOfFiveOffersTheAmountChosenAndLeavesTheColumn) {
  window->AddTradeInventoryItem(kApples, 5);
  AnswerBox(3, 5);
  DoubleClick(TradeBoxGump::kColumnFirstId);
  EXPECT_EQ(Trade(), One({kTradeOfferItem, kApples, 3}));
  EXPECT_EQ(window->MyItem(0).type, kStackType);
  EXPECT_EQ(window->MyItem(0).amount, 3);
  EXPECT_EQ(window->MyItem(0).object, kApples);
  // The entry goes as a whole, although only 3 of the 5 apples were offered.
  EXPECT_EQ(window->columnCount, 0);
}

TEST_F(TradeBoxTest, TheAmountBoxTakesTheTypedDigitsAndTheWindowTheKeysAfter) {
  window->AddTradeInventoryItem(kApples, 5);
  // One key a frame, as typed: backspace (5 becomes 0), 3, Enter.
  for (uint8_t typed : {uint8_t{8}, uint8_t{'3'}, uint8_t{13}})
    host.steps.push_back([this, typed] {
      ASSERT_NE(RangeBoxGump::Current(), nullptr);
      Key(typed, typed);
    });
  DoubleClick(TradeBoxGump::kColumnFirstId);
  EXPECT_EQ(Trade(), One({kTradeOfferItem, kApples, 3}));
  // With the box answered the window has the keyboard again: Escape now reaches it and asks for
  // the end of the trade.
  Key(27, 27);
  Pass();
  EXPECT_EQ(Trade(), One({kTradeEnd}));
}

TEST_F(TradeBoxTest, AStackOfOneAndASingleItemOfferWithoutTheBox) {
  window->AddTradeInventoryItem(kApples, 1);
  window->AddTradeInventoryItem(kSword, 1);
  // An amount of 1 leaves nothing to choose, yet the command still carries it, because the type is
  // a stack.
  DoubleClick(TradeBoxGump::kColumnFirstId);
  EXPECT_EQ(Trade(), One({kTradeOfferItem, kApples, 1}));
  // The sword moved up into the first shown place: an offer of a single item carries no amount.
  DoubleClick(TradeBoxGump::kColumnFirstId);
  EXPECT_EQ(Trade(), One({kTradeOfferItem, kSword}));
  // No modal frame ran, so no box was opened and closed unnoticed.
  EXPECT_EQ(host.modalFrames, 0);
  // Own slots fill in order: the apples took slot 0, the sword slot 1. The grid notes an amount of
  // 1 even where the command names none.
  EXPECT_EQ(window->MyItem(1).object, kSword);
  EXPECT_EQ(window->MyItem(1).amount, 1);
}

TEST_F(TradeBoxTest, ABoxCancelledOrTakenBackByTheGameOffersNothing) {
  window->AddTradeInventoryItem(kApples, 9);
  // Both answers work on the same entry: the second round finds it only because the first left it
  // in the column.
  for (intptr_t answer : {RangeBoxGump::kCancelled, RangeBoxGump::kClosedByGame}) {
    AnswerBox(answer, 9);
    DoubleClick(TradeBoxGump::kColumnFirstId);
    EXPECT_TRUE(Trade().empty()) << answer;
    EXPECT_EQ(window->columnCount, 1) << answer;
    EXPECT_EQ(window->MyItem(0).amount, 0) << answer;
  }
}

TEST_F(TradeBoxTest, WithEveryOwnSlotUsedAnOfferStillGoesAndTheGridStays) {
  for (int32_t i = 0; i < TradeBoxGump::kSlots; ++i) {
    Carry(kNext + i, kItemType);
    window->AddTradeInventoryItem(kNext + i, 1);
    // Each offer empties the column again, so the newest item is in the first shown place every
    // time round.
    DoubleClick(TradeBoxGump::kColumnFirstId);
    EXPECT_EQ(Trade(), One({kTradeOfferItem, kNext + i}));
  }
  // One item more than the grid has slots: the server is still told and the column still lets the
  // sword go, but no slot changes.
  window->AddTradeInventoryItem(kSword, 1);
  DoubleClick(TradeBoxGump::kColumnFirstId);
  EXPECT_EQ(Trade(), One({kTradeOfferItem, kSword}));
  EXPECT_EQ(window->columnCount, 0);
  for (int32_t i = 0; i < TradeBoxGump::kSlots; ++i) EXPECT_EQ(window->MyItem(i).object, kNext + i);
}

TEST_F(TradeBoxTest, OnlyADoubleClickOnTheOwnGridOrTheColumnActs) {
  window->AddTradeInventoryItem(kSword, 1);
  window->SetTheirItem(0, kItemType, 1);
  // A single click on the column and a double click on the partner's grid both leave the sword
  // where it is.
  ClickButton(TradeBoxGump::kColumnFirstId);
  DoubleClick(TradeBoxGump::kTheirFirstId);
  EXPECT_TRUE(Trade().empty());
  EXPECT_EQ(window->columnCount, 1);
  DoubleClick(TradeBoxGump::kColumnFirstId);
  // Throws away the offer just made, so that the next check sees the taking back alone.
  Trade();
  // Taking back: the item leaves the grid and waits for the server to list it again.
  DoubleClick(TradeBoxGump::kMyFirstId);
  EXPECT_EQ(Trade(), One({kTradeTakeBack, kSword}));
  EXPECT_EQ(window->MyItem(0).type, 0);
  // The column stays empty here; the test then lists the sword again itself, in the server's
  // place.
  EXPECT_EQ(window->columnCount, 0);
  // An empty slot sends nothing, and a pending request holds every click back.
  DoubleClick(TradeBoxGump::kMyFirstId);
  window->AddTradeInventoryItem(kSword, 1);
  // Press is used directly because DoubleClick would clear this flag before clicking.
  services->requestPending = 1;
  Press(X(TradeBoxGump::kColumnFirstId), Y(TradeBoxGump::kColumnFirstId), false, true);
  Pass();
  EXPECT_TRUE(Trade().empty());
  EXPECT_EQ(window->columnCount, 1);
}

TEST_F(TradeBoxTest, TheArrowsShowWhileMoreOfTheColumnLiesBeyond) {
  // Six of the eight entries are visible at once. From place 1 the view reaches entry 7 and the
  // down arrow stays; from place 2 it reaches 2 + 6 = 8, the end, and the arrow goes.
  for (int32_t i = 0; i < 8; ++i) {
    Carry(kNext + i, kItemType);
    window->AddTradeInventoryItem(kNext + i, 1);
  }
  Frame();
  EXPECT_FALSE(window->Shown(TradeBoxGump::kUpId));
  EXPECT_TRUE(window->Shown(TradeBoxGump::kDownId));
  ClickButton(TradeBoxGump::kDownId);
  Frame();
  EXPECT_TRUE(window->Shown(TradeBoxGump::kUpId));
  EXPECT_TRUE(window->Shown(TradeBoxGump::kDownId));
  EXPECT_EQ(window->firstShown, 1);
  ClickButton(TradeBoxGump::kDownId);
  Frame();
  EXPECT_FALSE(window->Shown(TradeBoxGump::kDownId));
  // The shown part is what the first column button offers.
  DoubleClick(TradeBoxGump::kColumnFirstId);
  // After two steps down the first shown entry is the third one, so its id is 710 + 2 = 712.
  EXPECT_EQ(Trade(), One({kTradeOfferItem, kNext + 2}));
}

TEST_F(TradeBoxTest, HoveringNamesTheItemAndItsAmount) {
  window->AddTradeInventoryItem(kApples, 1200);
  Move(X(TradeBoxGump::kColumnFirstId), Y(TradeBoxGump::kColumnFirstId));
  Pass();
  EXPECT_STREQ(window->HoverName(), "apple");
  EXPECT_EQ(window->hoverAmount, 1200);
  // A point away from the item clears both the name and the amount, so nothing of the last hover
  // lingers.
  Move(10, 400);
  Pass();
  EXPECT_STREQ(window->HoverName(), "");
  EXPECT_EQ(window->hoverAmount, 0);
}

TEST_F(TradeBoxTest, TheLockDisablesOffersAndTheServerReleasesIt) {
  window->AddTradeInventoryItem(kSword, 1);
  ClickButton(TradeBoxGump::kUnlockedId);
  EXPECT_EQ(Trade(), One({kTradeLockOffer}));
  EXPECT_EQ(window->myLock, 1);
  EXPECT_TRUE(window->Shown(TradeBoxGump::kLockedId));
  EXPECT_FALSE(window->Shown(TradeBoxGump::kUnlockedId));
  DoubleClick(TradeBoxGump::kColumnFirstId);
  EXPECT_TRUE(Trade().empty());
  // The locked-state button only shows the lock.
  ClickButton(TradeBoxGump::kLockedId);
  EXPECT_TRUE(Trade().empty());
  // Called as the server's word would: the window unlocks and reports it with a command of its
  // own. The second call below finds no lock and sends nothing, so a repeated release causes no
  // extra traffic.
  window->ReleaseMyLock();
  EXPECT_EQ(Trade(), One({kTradeReleaseLock}));
  EXPECT_EQ(window->myLock, 0);
  EXPECT_TRUE(window->Shown(TradeBoxGump::kUnlockedId));
  window->ReleaseMyLock();
  EXPECT_TRUE(Trade().empty());
}

TEST_F(TradeBoxTest, TheAcceptPhaseShowsOkAndCancelAndEndsOnTheServersWord) {
  ClickButton(TradeBoxGump::kUnlockedId);
  window->SetTheirLock(1);
  // Has to follow SetTheirLock, since any call of that ends the accept phase.
  window->SetAcceptPhase(1);
  // Drops the lock command of the first click, which would otherwise stand before the acceptance.
  Trade();
  EXPECT_TRUE(window->Shown(TradeBoxGump::kOkId));
  EXPECT_TRUE(window->Shown(TradeBoxGump::kCancelId));
  EXPECT_FALSE(window->Shown(TradeBoxGump::kLockedId));
  ClickButton(TradeBoxGump::kOkId);
  EXPECT_EQ(Trade(), One({kTradeAccept}));
  EXPECT_TRUE(window->Shown(TradeBoxGump::kAcceptedId));
  EXPECT_FALSE(window->Shown(TradeBoxGump::kOkId));
  ClickButton(TradeBoxGump::kAcceptedId);
  EXPECT_EQ(Trade(), One({kTradeCancelAcceptance}));
  EXPECT_EQ(window->acceptPhase, 0);
  EXPECT_TRUE(window->Shown(TradeBoxGump::kUnlockedId));
  // Without the accept phase OK and cancel send nothing.
  ClickButton(TradeBoxGump::kOkId);
  EXPECT_TRUE(Trade().empty());
  // Entering and leaving the phase clears both locks, so either side has to lock again before
  // another acceptance.
  window->SetAcceptPhase(1);
  window->SetAcceptPhase(0);
  EXPECT_EQ(window->myLock, 0);
  EXPECT_EQ(window->theirLock, 0);
  for (int32_t id : {TradeBoxGump::kCancelId, TradeBoxGump::kOkId, TradeBoxGump::kAcceptedId})
    EXPECT_FALSE(window->Shown(id)) << id;
}

TEST_F(TradeBoxTest, AnyChangeToEitherOfferOrTheColumnEndsTheAcceptPhase) {
  // The order matters: the sword added by the first change is what "my offer" double-clicks later,
  // and "my item back" then takes that same sword out of own slot 0. Likewise their slot 3 is
  // filled before it is cleared.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"column entry", [this] { window->AddTradeInventoryItem(kSword, 1); }},
      {"their item", [this] { window->SetTheirItem(3, kItemType, 1); }},
      {"their item cleared", [this] { window->ClearTheirItem(3); }},
      {"their lock", [this] { window->SetTheirLock(0); }},
      {"my offer", [this] { DoubleClick(TradeBoxGump::kColumnFirstId); }},
      {"my item back", [this] { DoubleClick(TradeBoxGump::kMyFirstId); }},
  };
  for (const auto& [name, change] : changes) {
    // Set anew for each change, because the one before has just ended the phase.
    window->acceptPhase = 1;
    change();
    EXPECT_EQ(window->acceptPhase, 0) << name;
  }
}

TEST_F(TradeBoxTest, EscapeAsksTheServerToEndTheTradeAndTheWindowStays) {
  services->requestPending = 1;  // Escape does not wait for a pending request
  Key(27, 27);
  Pass();
  EXPECT_EQ(Trade(), One({kTradeEnd}));
  EXPECT_EQ(TradeBoxGump::Current(), window);
}

// A locked grid is stippled: every third pixel of each row in colour 8, each row two pixels on
// from the one above; the other grid stays as it was.
TEST_F(TradeBoxTest, TheirLockGreysTheirGridOnly) {
  window->theirLock = 1;
  DrawFrame();
  const int left = window->rect.left, top = window->rect.top;
  EXPECT_EQ(Pixel(left + 8, top + 36), 8);
  EXPECT_NE(Pixel(left + 9, top + 36), 8);
  EXPECT_EQ(Pixel(left + 10, top + 37), 8);
  EXPECT_EQ(Pixel(left + 8, top + 38), 8);
  // The bounds are inclusive: 8 to 97 is 90 pixels, a third of them coloured makes 30 a row, and
  // 36 to 145 is 110 rows.
  EXPECT_EQ(CountColour(8, left + 8, top + 36, left + 97, top + 145), 30 * 110);
  EXPECT_EQ(CountColour(8, left + 106, top + 36, left + 195, top + 145), 0);
  window->myLock = 1;
  DrawFrame();
  EXPECT_EQ(CountColour(8, left + 106, top + 36, left + 195, top + 145), 30 * 110);
}

TEST_F(TradeBoxTest, TheColumnHoldsAtMost768Entries) {
  // The same sword each time: repeated objects get entries of their own, and the last five calls
  // find the column full and add nothing.
  for (int32_t i = 0; i < TradeBoxGump::kColumnEntries + 5; ++i) window->AddTradeInventoryItem(kSword, 1);
  EXPECT_EQ(window->columnCount, TradeBoxGump::kColumnEntries);
  // Unknown objects are not listed.
  window->columnCount = 0;
  window->AddTradeInventoryItem(0x7777, 1);
  EXPECT_EQ(window->columnCount, 0);
}

}  // namespace
