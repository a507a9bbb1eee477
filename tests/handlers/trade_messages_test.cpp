// The trade messages on the client's side: the real dispatch table reads frames from a scripted
// server into the trade window. Every kind is read whole with or without a window, which the
// sentinel behind each message shows.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/wire_constants.h"
#include "screen_messages_fixture.h"
#include "screens/game_gui.h"
#include "screens/text_view_gump.h"
#include "screens/trade_box_gump.h"
#include "world/camera.h"

namespace {

using Values = std::vector<int64_t>;

// The objects' ids are what offers name; the client looks up their types itself.
constexpr int32_t kPartner = 0x3001;
constexpr int32_t kApples = 800;
constexpr int32_t kSword = 801;

class TradeMessagesTest : public ScreenMessagesTest {
protected:
  // The partner is placed and named before any window opens, since the open message carries only
  // an id and the title must come from the client's own objects.
  void SetUp() override {
    ScreenMessagesTest::SetUp();
    EnterWorld();
    PlaceMobile(kPartner, kFigureType, 11, 10);
    objects.SetObjectName(kPartner, "Marta");
    Carry(kApples, kStackType);
    Carry(kSword, kItemType);
  }
  // Makes a contained object with no place on a map. A failed ASSERT here leaves only this helper,
  // not the test that called it.
  void Carry(int32_t id, int type) {
    ASSERT_TRUE(objects.EnsureObject(id));
    objects.SetObjectType(id, type);
    objects.SetObjectMap(id, -1);
    objects.SetObjectFlags(id, kObjectContained);
  }
  void Open() {
    Out().WriteType(kMsgTradeOpen);
    Out().WriteId(kPartner);
    DeliverChecked();
  }
  // Only writes, so several offers can share a frame. withAmount must match the object's type: the
  // client reads an amount only for a stackable one, and a mismatch would shift every byte behind
  // it.
  void Offer(int32_t object, int32_t amount, bool withAmount) {
    Out().WriteType(kMsgTradeOffer);
    Out().WriteId(static_cast<uint32_t>(object));
    if (withAmount) Out().WriteInt(static_cast<uint32_t>(amount));
  }
  void State(uint8_t kind) {
    Out().WriteType(kMsgTradeState);
    Out().WriteByte(kind);
  }
  // State kind 2 is followed by a type, a slot byte and, for stackable types, an amount.
  void TheirItem(int type, int slot, int amount, bool withAmount) {
    State(2);
    Out().WriteShort(static_cast<uint16_t>(type));
    Out().WriteByte(static_cast<uint8_t>(slot));
    if (withAmount) Out().WriteInt(static_cast<uint32_t>(amount));
  }
  // The newest lines of the text view, newest first.
  std::string TextViewText() {
    const TextViewGump* view = GameGUI::Current() != nullptr ? GameGUI::Current()->TextView() : nullptr;
    std::string text;
    // Four lines are joined so that a searched line is still found when newer ones have come after
    // it.
    for (int back = 0; view != nullptr && back < 4; ++back) text += view->Line(back);
    return text;
  }
};

TEST_F(TradeMessagesTest, OpenIsTitledWithThePartnerAndOpensOnce) {
  Open();
  TradeBoxGump* window = TradeBoxGump::Current();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->partner.data(), "Marta");
  Open();
  EXPECT_EQ(TradeBoxGump::Current(), window);
}

TEST_F(TradeMessagesTest, AnOfferCarriesAnAmountOnlyForAStackableObject) {
  Open();
  Offer(kApples, 20, true);
  Offer(kSword, 0, false);
  DeliverChecked();
  const TradeBoxGump* window = TradeBoxGump::Current();
  ASSERT_EQ(window->columnCount, 2);
  EXPECT_EQ(window->ColumnEntry(0).object, kApples);
  EXPECT_EQ(window->ColumnEntry(0).amount, 20);
  EXPECT_EQ(window->ColumnEntry(1).object, kSword);
  // The sword was sent without an amount and counts as 1.
  EXPECT_EQ(window->ColumnEntry(1).amount, 1);
}

TEST_F(TradeMessagesTest, EveryKindIsReadWholeWithNoWindowOpen) {
  Offer(kApples, 20, true);
  // Kinds 2 and 4 are left out here because they carry further bytes; they follow below with their
  // slots.
  for (uint8_t kind : {0, 1, 3, 5, 6, 7, 9, 255}) State(kind);
  TheirItem(kStackType, 2, 50, true);
  TheirItem(kItemType, 3, 0, false);
  State(4);
  Out().WriteByte(3);
  DeliverChecked();
  EXPECT_EQ(TradeBoxGump::Current(), nullptr);
  EXPECT_EQ(TextViewText().find("finished trading"), std::string::npos);
}

TEST_F(TradeMessagesTest, TheirItemsFillTheirGridAndStrangeSlotsAndTypesChangeNothing) {
  Open();
  TheirItem(kStackType, 2, 50, true);
  TheirItem(kItemType, 15, 0, false);
  // Slots past the grid are read and ignored; a type past the wire's last reads nothing more;
  // a negative type reads its slot but shows nothing.
  TheirItem(kItemType, 16, 0, false);
  TheirItem(kItemType, 255, 0, false);
  State(2);
  // Only the type is written: 3000 must stop the reading before a slot. If the client read one
  // anyway, it would swallow the start of the next message.
  Out().WriteShort(3000);
  // As 16 bits, -5 goes out as 65531 and has to be read back as signed. Its slot byte 1 is still
  // consumed, and slot 1 must stay empty.
  TheirItem(-5, 1, 0, false);
  DeliverChecked();
  const TradeBoxGump* window = TradeBoxGump::Current();
  EXPECT_EQ(window->TheirItem(2).type, kStackType);
  EXPECT_EQ(window->TheirItem(2).amount, 50);
  EXPECT_EQ(window->TheirItem(15).type, kItemType);
  EXPECT_EQ(window->TheirItem(15).amount, 1);
  EXPECT_EQ(window->TheirItem(1).type, 0);
  // Kind 4 empties the slot it names: slot 2 is cleared, while 200 lies outside the 16 slots and
  // must do nothing.
  State(4);
  Out().WriteByte(2);
  State(4);
  Out().WriteByte(200);
  DeliverChecked();
  EXPECT_EQ(window->TheirItem(2).type, 0);
}

TEST_F(TradeMessagesTest, LocksAcceptPhaseAndTheEnd) {
  Open();
  TradeBoxGump* window = TradeBoxGump::Current();
  State(1);
  DeliverChecked();
  EXPECT_EQ(window->theirLock, 1);
  // The lock is set directly on the window, so no command of its own precedes the release that
  // kind 5 must send.
  window->myLock = 1;
  State(5);
  DeliverChecked();
  EXPECT_EQ(window->myLock, 0);
  EXPECT_EQ(OfType(Sent(), kCmdTradeAction),
            (std::vector<PeerCommand>{{kCmdTradeAction, Values{kTradeReleaseLock}, {}}}));
  State(6);
  DeliverChecked();
  EXPECT_EQ(window->acceptPhase, 1);
  EXPECT_TRUE(window->Shown(TradeBoxGump::kOkId));
  State(7);
  DeliverChecked();
  EXPECT_EQ(window->acceptPhase, 0);
  State(0);
  DeliverChecked();
  EXPECT_EQ(window->theirLock, 0);
  State(3);
  DeliverChecked();
  // The window is looked for only after a frame has run, and the old pointer is not used again
  // once the trade has ended.
  Frame();
  EXPECT_EQ(TradeBoxGump::Current(), nullptr);
  EXPECT_NE(TextViewText().find("You have finished trading."), std::string::npos);
}

}  // namespace
