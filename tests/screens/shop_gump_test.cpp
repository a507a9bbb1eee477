// The merchant's shop over the in-game screen: the goods list sorted by price with sold-out
// entries last, the cart filled and emptied by double clicks, the amount boxes and their limits,
// the gold less the cart's total, OK and Cancel, the arrows and the last page, the side windows.
#include "screens/shop_gump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game_fixture.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/range_box_gump.h"
#include "gui/shape_button.h"
#include "net/client_services.h"
#include "net/components.h"
#include "net/wire_constants.h"
#include "screens/buy_sell_gump.h"
#include "screens/game_gui.h"
#include "screens/player_stats.h"
#include "screens/shop_list_item_gump.h"
#include "screens/text_view_gump.h"

namespace {

using Values = std::vector<int64_t>;

constexpr int kLantern = 10;  // counted, not stackable
constexpr int kBread = 12;    // stackable
constexpr int kDagger = 13;
// Joined to the type in one word. With it the amount is the stock left; without it the entry is
// unlimited and its amount of 0 does not mean sold out.
constexpr uint32_t kCounted = ShopGump::kCountedStock;

// Each test starts with an empty shop for merchant 77 and 100 gold. Entering the world may leave
// commands in the record, so SetUp calls Sent() to drain them, and later comparisons see the
// shop's commands alone.
class ShopGumpTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    Name(kLantern, "lantern");
    Name(kBread, "bread");
    Name(kDagger, "dagger");
    screen = &EnterWorld();
    Sent();
    shop = new ShopGump(77);
    shop->SetGold(100);
  }
  void Name(int type, const char* name) {
    ObjectType* record = types.MutableType(type);
    std::snprintf(record->name.data(), record->name.size(), "%s", name);
  }
  int RowX() const { return shop->rect.left + 8 + 100; }
  // Rows are 22 pixels high and start 32 below the window's top; the extra 10 lands inside the
  // row. Row 1 is pressed at top + 32 + 22 + 10 = top + 64. The cart slots below follow the same
  // 22-pixel step, but across.
  int RowY(int row) const { return shop->rect.top + 32 + 22 * row + 10; }
  int CartX(int slot) const { return shop->rect.left + 45 + 22 * slot + 10; }
  int CartY() const { return shop->rect.top + 287 + 10; }
  void DoubleClick(int x, int y) {
    Press(x, y, false, true);
    Release(x, y);
    Pass();
  }
  void ChooseRow(int row) { DoubleClick(RowX(), RowY(row)); }
  // The amount box answers from inside its modal loop, as the player would.
  void AnswerBox(intptr_t answer, int32_t* maximum = nullptr, int32_t* initial = nullptr,
                 const char** prompt = nullptr) {
    // The step has to be queued before the double click, because that click does not return until
    // the box is answered. The out pointers are copied into the step, so what they point to must
    // outlive the click. The box's values are read before Finish ends it.
    host.steps.push_back([=] {
      RangeBoxGump* box = RangeBoxGump::Current();
      ASSERT_NE(box, nullptr);
      if (maximum != nullptr) *maximum = box->maximum.Get();
      if (initial != nullptr) *initial = box->amount.Get();
      if (prompt != nullptr) *prompt = box->prompt;
      box->Finish(answer);
    });
  }
  // Tells a row without a record (-1) from a sold-out entry, which keeps its record but has type
  // 0.
  int32_t ShownType(int row) const {
    const ShopRecord* record = shop->Row(row)->Record();
    return record != nullptr ? record->objectType : -1;
  }

  GameGUI* screen = nullptr;
  ShopGump* shop = nullptr;
};

// The prices 3, 12 and 30 put bread, lantern and dagger in that order, whatever order they were
// added in. Taking the only lantern clears its type and gives it kSoldOutPrice, so it sorts behind
// the dagger at 30. The entry itself stays in the list, which is why the count is still 3 at the
// end.
TEST_F(ShopGumpTest, EntriesSortByPriceAndASoldOutCountedEntrySortsLast) {
  shop->AddShopItem(kCounted | kDagger, 501, 1, 30);
  shop->AddShopItem(kCounted | kLantern, 502, 1, 12);
  shop->AddShopItem(kBread, 503, 0, 3);
  ASSERT_EQ(shop->ListCount(), 3);
  EXPECT_EQ(ShownType(0), kBread);
  EXPECT_EQ(ShownType(1), kLantern);
  EXPECT_EQ(ShownType(2), kDagger);
  EXPECT_EQ(shop->ListEntry(0).unlimited, 1);
  EXPECT_EQ(shop->ListEntry(1).unlimited, 0);
  ChooseRow(1);  // the only lantern
  EXPECT_EQ(shop->CartSlot(0).objectType, kLantern);
  EXPECT_EQ(shop->CartSlot(0).objectId, 502);
  EXPECT_EQ(ShownType(0), kBread);
  EXPECT_EQ(ShownType(1), kDagger);
  EXPECT_EQ(ShownType(2), 0);
  EXPECT_EQ(shop->ListEntry(2).price, ShopGump::kSoldOutPrice);
  // The server's word that the stock is gone sells an entry out the same way.
  shop->AddShopItem(kCounted | kDagger, 501, 0, 30);
  EXPECT_EQ(ShownType(0), kBread);
  EXPECT_EQ(ShownType(1), 0);
  EXPECT_EQ(shop->ListEntry(2).objectType, 0);
  // A counted entry of nothing is not listed at all.
  shop->AddShopItem(kCounted | kDagger, 504, 0, 30);
  EXPECT_EQ(shop->ListCount(), 3);
}

// The sorted rows are bread 3, lantern 12, dagger 30. The dagger is chosen first and takes cart
// slot 0, the lantern slot 1. Emptying slot 0 does not move the lantern up, so it is still found
// at slot 1. A sold-out entry gets back its type, amount and price, and with the price its old
// place.
TEST_F(ShopGumpTest, TakingACartSlotBackRefillsItsEntryAtItsPricePlace) {
  shop->AddShopItem(kCounted | kLantern, 502, 3, 12);
  shop->AddShopItem(kCounted | kDagger, 501, 1, 30);
  shop->AddShopItem(kBread, 503, 0, 3);
  ChooseRow(2);  // the dagger: sold out
  ChooseRow(1);  // one lantern of three
  EXPECT_EQ(shop->ListEntry(1).amount, 2);
  EXPECT_EQ(ShownType(2), 0);
  DoubleClick(CartX(0), CartY());  // the dagger back
  EXPECT_EQ(shop->CartSlot(0).objectType, 0);
  EXPECT_EQ(ShownType(2), kDagger);
  EXPECT_EQ(shop->ListEntry(2).amount, 1);
  EXPECT_EQ(shop->ListEntry(2).price, 30);
  DoubleClick(CartX(1), CartY());  // the lantern back onto its entry
  EXPECT_EQ(shop->ListEntry(1).amount, 3);
  EXPECT_EQ(shop->ListCount(), 3);
  // A single click chooses nothing, and an empty slot takes no double click.
  Click(RowX(), RowY(0));
  Pass();
  DoubleClick(CartX(5), CartY());
  EXPECT_EQ(shop->CartTotal(), 0);
}

// Bread is stackable, so choosing it opens the amount box; mode 0 buys and mode 1 sells. Buying
// starts the box at 1, selling at the maximum. The gold of 1,000,000 at price 1 keeps the purse
// from being the limit in any case.
TEST_F(ShopGumpTest, TheAmountBoxesOfferWhatTheStockAndTheWireAllow) {
  struct Case {
    int32_t mode;
    uint32_t typeWord;
    int32_t amount;
    int32_t maximum;
    int32_t initial;
    const char* prompt;
  };
  const Case cases[] = {
      {0, kBread, 0, 50, 1, ShopGump::kBuyPrompt},                         // unlimited: up to 50
      {0, kCounted | kBread, 7, 7, 1, ShopGump::kBuyPrompt},               // counted: its stock
      {0, kCounted | kBread, 40000, 32767, 1, ShopGump::kBuyPrompt},       // never past a short
      {1, kCounted | kBread, 9, 9, 9, ShopGump::kSellPrompt},              // selling: all of it
      {1, kCounted | kBread, 40000, 32767, 32767, ShopGump::kSellPrompt},  // or what the wire holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // A new shop for each case keeps the entry, cart and mode of the case before out of it.
    shop->CloseGump();
    shop = new ShopGump(77);
    shop->SetGold(1000000);
    shop->SetMode(c.mode);
    shop->AddShopItem(static_cast<int32_t>(c.typeWord), 503, c.amount, 1);
    int32_t maximum = 0, initial = 0;
    const char* prompt = nullptr;
    AnswerBox(3, &maximum, &initial, &prompt);
    ChooseRow(0);
    EXPECT_EQ(maximum, c.maximum);
    EXPECT_EQ(initial, c.initial);
    EXPECT_STREQ(prompt, c.prompt);
    EXPECT_EQ(shop->CartSlot(0).amount, 3);
  }
}

// The two answers differ in what they end. A cancelled box leaves the shop open with its stock of
// 5 and an empty cart. A box closed by the game takes the shop with it, and no leave command goes
// out, unlike the player's own Cancel.
TEST_F(ShopGumpTest, ACancelledBoxChangesNothingAndTheGameClosingItClosesTheShop) {
  shop->AddShopItem(kCounted | kBread, 503, 5, 2);
  AnswerBox(RangeBoxGump::kCancelled);
  ChooseRow(0);
  EXPECT_EQ(shop->CartSlot(0).objectType, 0);
  EXPECT_EQ(shop->ListEntry(0).amount, 5);
  AnswerBox(RangeBoxGump::kClosedByGame);
  ChooseRow(0);
  EXPECT_EQ(ShopGump::Current(), nullptr);
  EXPECT_TRUE(Sent().empty());
}

// Bread at 3 is row 0 and the lantern at 40 is row 1. Lanterns are not stackable, so each takes
// its own cart slot without a box. With 80 in the cart 20 gold is left: 7 breads cost 21 and are
// refused, 6 cost 18 and bring the total to 98.
TEST_F(ShopGumpTest, TheGoldShownIsTheGoldLessTheCartAndNobodyBuysPastIt) {
  shop->AddShopItem(kLantern, 502, 0, 40);
  shop->AddShopItem(kBread, 503, 0, 3);
  ChooseRow(1);  // 40
  ChooseRow(1);  // 80
  ChooseRow(1);  // 120 would be more than 100
  EXPECT_EQ(shop->CartTotal(), 80);
  EXPECT_EQ(shop->CartSlot(2).objectType, 0);
  AnswerBox(7);  // 21 of the 20 left is too much
  ChooseRow(0);
  EXPECT_EQ(shop->CartTotal(), 80);
  AnswerBox(6);
  ChooseRow(0);
  EXPECT_EQ(shop->CartTotal(), 98);
  // The text is the colour mark @F3 followed by the number, so "@F32" shows 2, which is 100 - 98,
  // and not 32. The expected texts below are built the same way, with a comma from 1,000 on.
  EXPECT_EQ(ShopGump::GoldText(shop->Gold() - shop->CartTotal()), "@E3Gold: @F32");
  EXPECT_EQ(ShopGump::GoldText(1000), "@E3Gold: @F31,000");
  EXPECT_EQ(ShopListItemGump::PriceText(1000), "@E31,000@83gp");
  EXPECT_EQ(ShopListItemGump::PriceText(999), "@E3999@83gp");
}

// Wrapped to 32 bits, 30 times 100,000,000 would be -1,294,967,296 and would pass a check against
// the gold. Twenty cost 2,000,000,000, exactly the gold held, so spending the last coin is
// allowed.
TEST_F(ShopGumpTest, PriceTimesAmountIsCountedInSixtyFourBits) {
  shop->SetGold(2000000000);
  shop->AddShopItem(kBread, 503, 0, 100000000);
  AnswerBox(30);  // 3,000,000,000 wraps in 32 bits
  ChooseRow(0);
  EXPECT_EQ(shop->CartSlot(0).objectType, 0);
  AnswerBox(20);
  ChooseRow(0);
  EXPECT_EQ(shop->CartTotal(), 2000000000);
}

// The commands follow the cart slots and carry the object id and the amount, not the type. Four
// breads at 3 and one lantern at 12 cost 24, so the shop lowers its own gold from 100 to 76 and
// empties the cart without waiting for an answer.
TEST_F(ShopGumpTest, OkSendsOneCommandPerSlotAndKeepsTheShopOpen) {
  shop->AddShopItem(kBread, 503, 0, 3);
  shop->AddShopItem(kCounted | kLantern, 502, 1, 12);
  AnswerBox(4);
  ChooseRow(0);
  ChooseRow(1);
  Click(shop->rect.left + 312, shop->rect.top + 290);
  Pass();
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdShopBuy, Values{503, 4}, {}}, {kCmdShopBuy, Values{502, 1}, {}}}));
  EXPECT_EQ(shop->Gold(), 100 - 12 - 12);
  EXPECT_EQ(shop->CartTotal(), 0);
  EXPECT_EQ(ShopGump::Current(), shop);
  // Selling adds what the merchant pays.
  shop->CloseGump();
  shop = new ShopGump(77);
  shop->SetGold(76);
  shop->SetMode(1);
  shop->AddShopItem(kCounted | kDagger, 601, 1, 15);
  ChooseRow(0);
  shop->ConfirmCart();
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdShopSell, Values{601, 1}, {}}}));
  EXPECT_EQ(shop->Gold(), 76 + 15);
}

// While a request is pending the Cancel click is dropped, not kept for later: the single leave
// command at the end comes from the right button alone.
TEST_F(ShopGumpTest, CancelAndTheRightButtonLeaveOnlyWhenNoRequestIsPending) {
  gClientServices->requestPending = 1;
  Click(shop->rect.left + 26, shop->rect.top + 290);
  Pass();
  EXPECT_EQ(ShopGump::Current(), shop);
  gClientServices->requestPending = 0;
  Press(shop->rect.left + 100, shop->rect.top + 320, true);
  Release(shop->rect.left + 100, shop->rect.top + 320, true);
  Pass();
  EXPECT_EQ(ShopGump::Current(), nullptr);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdShopLeave, Values{}, {}}}));
}

// Prices rise with the index, so the sorted order is the order of adding. From 0 the pages start
// at 5 and 10, and the next step stops at 23 - 10 = 13.
TEST_F(ShopGumpTest, TheArrowsPageByFiveAndTheLastPageShowsOnlyExistingRecords) {
  for (int i = 0; i < 23; ++i) shop->AddShopItem(kBread, 1000 + i, 0, i);
  DrawFrame();
  EXPECT_EQ(shop->DownArrow()->hidden, 0);
  EXPECT_EQ(shop->UpArrow()->hidden, 1);
  std::vector<int32_t> firsts;
  while (shop->DownArrow()->hidden == 0) {
    shop->ScrollDown();
    DrawFrame();
    firsts.push_back(shop->FirstShown());
  }
  // The last page starts ten rows before the end: 13, where rows 15 to 24 would run past it.
  EXPECT_EQ(firsts, (std::vector<int32_t>{5, 10, 13}));
  EXPECT_EQ(shop->UpArrow()->hidden, 0);
  for (int count : {126, 127, 128}) {
    SCOPED_TRACE(count);
    shop->CloseGump();
    shop = new ShopGump(77);
    // One entry more than the count probes the limit of the list: 127 and 128 entries all fit,
    // while the 129th is dropped.
    for (int i = 0; i < count + 1; ++i) shop->AddShopItem(kBread, 2000 + i, 0, i);
    EXPECT_EQ(shop->ListCount(), count == 128 ? 128 : count + 1);
    shop->CloseGump();
    shop = new ShopGump(77);
    for (int i = 0; i < count; ++i) shop->AddShopItem(kBread, 2000 + i, 0, i);
    // Forty steps of five are more than even 128 entries need, so the later ones show that
    // scrolling at the end stays there. Each shown row must then hold a real record below the
    // count.
    for (int page = 0; page < 40; ++page) shop->ScrollDown();
    EXPECT_EQ(shop->FirstShown(), count - ShopGump::kShownRows);
    for (int row = 0; row < ShopGump::kShownRows; ++row) {
      ASSERT_NE(shop->Row(row)->Record(), nullptr);
      EXPECT_LT(shop->Row(row)->Record()->position, count);
      EXPECT_NE(shop->Row(row)->Record()->objectType, 0);
    }
  }
}

// The paperdoll is hidden while the text view stays. Both states are read after a drawn frame, and
// the paperdoll returns on the frame after the shop closes.
TEST_F(ShopGumpTest, TheSideWindowsHideWhileTheShopIsOpen) {
  PlayerStats* paperdoll = PlayerStats::Current();
  ASSERT_NE(paperdoll, nullptr);
  DrawFrame();
  EXPECT_EQ(paperdoll->hidden, 1);
  EXPECT_EQ(screen->TextView()->hidden, 0);
  shop->CloseGump();
  DrawFrame();
  EXPECT_EQ(paperdoll->hidden, 0);
  EXPECT_EQ(ActiveId(), GameGUI::kId);
}

// Replacing the first shop must not release the dialog state that the second one needs. The
// fixture's pointer still names the first window, so the test goes on through the second alone.
TEST_F(ShopGumpTest, ASecondShopTakesThePlaceOfTheFirstAndKeepsPlayBlocked) {
  EXPECT_TRUE(host.dialogOpen);
  auto* second = new ShopGump(78);
  EXPECT_EQ(ShopGump::Current(), second);
  EXPECT_TRUE(host.dialogOpen);
  EXPECT_FALSE(host.gameKeys);
  second->CloseGump();
  EXPECT_FALSE(host.dialogOpen);
  EXPECT_TRUE(host.gameKeys);
}

// Here the server is told that the player left, unlike when the game closes the amount box. OfType
// narrows the list to leave commands, so others sent by the change do not matter.
TEST_F(ShopGumpTest, BusyEndsTheShop) {
  screen->SetBusy(true);
  EXPECT_EQ(ShopGump::Current(), nullptr);
  EXPECT_EQ(OfType(Sent(), kCmdShopLeave), (std::vector<PeerCommand>{{kCmdShopLeave, Values{}, {}}}));
}

// Closing the shop directly sends no leave command, which the exact list compared further down
// relies on. A click during a pending request sends nothing and leaves the box open, so the same
// link works once the request is cleared.
TEST_F(ShopGumpTest, BuyOrSellAsksForTheListOnceARequestMayGo) {
  shop->CloseGump();
  auto* box = new BuySellGump();
  EXPECT_EQ(box->rect.left, 207);
  EXPECT_EQ(box->rect.top, 207);
  EXPECT_NE(BuySellGump::kId, ShopGump::kId);
  const BaseGump* buy = box->FindChild(BuySellGump::kBuyId);
  const BaseGump* sell = box->FindChild(BuySellGump::kSellId);
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(sell, nullptr);
  // Eight pixels either side of the centre.
  EXPECT_LT(buy->rect.right, 112);
  EXPECT_GT(sell->rect.left, 112);
  gClientServices->requestPending = 1;
  Click(box->rect.left + sell->rect.left + 4, box->rect.top + sell->rect.top + 4);
  Pass();
  EXPECT_EQ(BuySellGump::Current(), box);
  gClientServices->requestPending = 0;
  Click(box->rect.left + sell->rect.left + 4, box->rect.top + sell->rect.top + 4);
  Pass();
  EXPECT_EQ(BuySellGump::Current(), nullptr);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdShopSellList, Values{}, {}}}));
  // The answer took the request slot; the next server frame gives it back.
  gClientServices->requestPending = 0;
  box = new BuySellGump();
  buy = box->FindChild(BuySellGump::kBuyId);
  Click(box->rect.left + buy->rect.left + 4, box->rect.top + buy->rect.top + 4);
  Pass();
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdShopBuyList, Values{}, {}}}));
}

}  // namespace
