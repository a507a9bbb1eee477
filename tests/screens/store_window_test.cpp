// The store window and the token transfer window on the in-game screen's hand-made world: the
// list's tabs, sort orders and expiry texts, selecting, the actions as the commands the server
// reads, the store key, and the transfer's form, player choice and checks.
#include <string>
#include <vector>

#include "game_fixture.h"
#include "gui/components.h"
#include "gui/edit_box_gump.h"
#include "gui/ep_scroll_bar.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/message_box_gump.h"
#include "gui/shape_button.h"
#include "gui/text_input_gump.h"
#include "net/store_product.h"
#include "net/wire_constants.h"
#include "platform/virtual_keys.h"
#include "screens/game_gui.h"
#include "screens/key_command.h"
#include "screens/product_list.h"
#include "screens/product_settings.h"
#include "screens/purchase_item_gump.h"
#include "screens/text_view_gump.h"
#include "screens/token_transfer.h"

namespace {

constexpr int64_t kNow = 1800000000;  // 2027-01-15 08:00 UTC

// Takes the place of the store's clock, so expiry orders and texts come out the same on every run.
int64_t FixedNow() {
  return kNow;
}

PeerCommand Command(uint8_t type, std::vector<int64_t> values, std::vector<std::string> texts = {}) {
  return PeerCommand{type, std::move(values), std::move(texts)};
}

// Every product gets a maximum of 5, so an owned count of 5 stands right at the purchase limit.
StoreProduct Product(int32_t id, const char* name, int32_t price, int32_t category, int32_t owned = 0) {
  StoreProduct product;
  product.id = id;
  product.name = name;
  product.price = price;
  product.category = category;
  product.owned = owned;
  product.maximum = 5;
  return product;
}

// Fills the service's catalogue directly and drives the store window through its links. Tests add
// their products before Open; one that changes the catalogue afterwards calls RebuildList. The
// clock is process-wide, so TearDown takes the fixed one out again before the next test.
class StoreWindowTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    SetStoreClock(FixedNow);
    screen = &EnterWorld();
  }
  void TearDown() override {
    SetStoreClock(nullptr);
    GameTest::TearDown();
  }
  // The id is the key, so adding a product with an id already present replaces the earlier one.
  void Add(const StoreProduct& product) { services->productCatalogue[product.id] = product; }
  PurchaseItemGump& Open() {
    store = new PurchaseItemGump(screen);
    return *store;
  }
  // The names of the list's rows in order.
  std::vector<std::string> Rows() const {
    std::vector<std::string> names;
    for (int32_t row = 0; row < store->List()->Count(); ++row)
      names.push_back(services->productCatalogue.at(store->List()->ProductAt(row)).name);
    return names;
  }
  // A link of a window, as its click would send it.
  void Choose(BaseGump* window, int32_t id) {
    // The event is sent straight to the window, with no mouse position and no look at the link's
    // hidden flag. A test can therefore choose a link the player would not see and check that the
    // window itself refuses the action.
    gGuiEventDispatcher->SendEvent(MakeCommand(window, window->FindChild(id), id, id));
  }
  // Finds the product's row under the current tab and sort; a product that is not listed selects
  // nothing. PressRow toggles, so calling this for the row already selected would clear it.
  void Select(int32_t productId) {
    for (int32_t row = 0; row < store->List()->Count(); ++row) {
      if (store->List()->ProductAt(row) == productId) store->List()->PressRow(row);
    }
  }
  // A link that does not exist counts as not shown, the same as a hidden one.
  bool Shown(int32_t id) const {
    const BaseGump* link = store->FindChild(id);
    return link != nullptr && link->hidden == 0;
  }
  std::string LastLine() const { return screen->TextView()->Line(0); }

  GameGUI* screen = nullptr;
  PurchaseItemGump* store = nullptr;
};

// Torch (id 2) and torch (id 3) tie by name and come in id order, although id 3 was added first.
// At price 5 torch (id 3) precedes banner (id 4): a tie falls back to the catalogue and not to the
// name order shown before.
TEST_F(StoreWindowTest, TheNameSortIgnoresCaseAndKeepsCatalogueOrderOnTies) {
  Add(Product(3, "torch", 5, 6));
  Add(Product(1, "Apple", 9, 6));
  Add(Product(2, "Torch", 1, 6));
  Add(Product(4, "banner", 5, 6));
  Open();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Apple", "banner", "Torch", "torch"}));
  Choose(store, PurchaseItemGump::kFirstColumnId + ProductList::kSortPrice);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Torch", "torch", "banner", "Apple"}));
}

// The owned counts 0, 1 and 2 give Torch, Day, Week. By expiry, Torch has none and comes first,
// then Day with an hour left and Week with seven days.
TEST_F(StoreWindowTest, SortingByOwnedPutsWhatIsNotOwnedFirstAndByExpiryTheSoonest) {
  StoreProduct week = Product(1, "Week", 10, 1, 2);
  week.SetExpiry(7 * 86400, kNow);
  StoreProduct day = Product(2, "Day", 3, 1, 1);
  day.SetExpiry(3600, kNow);
  Add(week);
  Add(day);
  Add(Product(3, "Torch", 5, 6, 0));
  Open();
  Choose(store, PurchaseItemGump::kFirstColumnId + ProductList::kSortOwned);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Torch", "Day", "Week"}));
  Choose(store, PurchaseItemGump::kFirstColumnId + ProductList::kSortExpiry);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Torch", "Day", "Week"}));
  Choose(store, PurchaseItemGump::kFirstColumnId + ProductList::kSortName);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Day", "Torch", "Week"}));
}

// The products have categories 1 and 5, so the Items tab has nothing to list. Changing to it also
// drops the selection made before; otherwise the action links would still point at a product that
// is no longer shown.
TEST_F(StoreWindowTest, ATabWithoutProductsShowsAnEmptyListAndNoActionLink) {
  Add(Product(1, "Month", 10, 1));
  Add(Product(2, "Rename", 10, 5));
  Open();
  Select(1);
  ASSERT_TRUE(Shown(PurchaseItemGump::kBuyId));
  Choose(store, PurchaseItemGump::kFirstTabId + 4);  // Items
  EXPECT_EQ(store->List()->Count(), 0);
  EXPECT_EQ(store->List()->SelectedRow(), -1);
  for (int32_t id : {PurchaseItemGump::kBuyId, PurchaseItemGump::kUseId, PurchaseItemGump::kAddRecurringId,
                     PurchaseItemGump::kRemoveRecurringId, PurchaseItemGump::kDetailsId})
    EXPECT_FALSE(Shown(id)) << id;
  Choose(store, PurchaseItemGump::kFirstTabId + 3);  // Characters
  EXPECT_EQ(Rows(), std::vector<std::string>{"Rename"});
}

struct ExpiryCase {
  const char* name;
  int32_t category;
  int64_t secondsLeft;  // -1: no expiry
  const char* text;
};

// The countdown is used below 86,400 seconds: 7,500 seconds give 2h 05m 00s and 86,399 give 23h
// 59m 59s. The digits follow the colour mark @43 directly, so "@432h" shows 2 hours. A time
// already passed stops at zero. Forty days after 15 January is 24 February: 16 days to the end of
// the month and 24 more.
TEST_F(StoreWindowTest, TheExpiryTextCountsTheLastDayDownAndShowsADateBefore) {
  static const ExpiryCase kCases[] = {
      {"two hours five minutes", 6, 2 * 3600 + 5 * 60, "@432h 05m 00s"},
      {"one second", 6, 1, "@430h 00m 01s"},
      {"a day less a second", 6, 86399, "@4323h 59m 59s"},
      {"passed while open", 6, -100, "@430h 00m 00s"},
      {"forty days", 6, 40 * 86400, "@5EFeb, 24 2027"},
      {"subscription without expiry", 1, -1, "@FDEXPIRED"},
      {"item without expiry", 6, -1, ""},
  };
  for (const ExpiryCase& c : kCases) {
    SCOPED_TRACE(c.name);
    StoreProduct product = Product(1, "Thing", 1, c.category);
    // Only -1 stands for no expiry; -100 is a real expiry time that lies in the past. Without one,
    // the category decides the text: a subscription reads as expired, an item stays blank.
    product.expires = c.secondsLeft != -1;
    product.expiryTime = product.expires ? kNow + c.secondsLeft : 0;
    char text[48];
    FormatExpiryText(product, kNow, text, sizeof(text));
    EXPECT_STREQ(text, c.text);
  }
}

// By name Month is row 0 and Torch row 1. Month is usable and may recur but does not yet, so Use
// and the link to add recurring show. Torch is not usable, yet Details still shows for it, since
// that link needs only a selection.
TEST_F(StoreWindowTest, APressSelectsARowAndASecondPressClearsItWithTheDetailsLinks) {
  StoreProduct month = Product(1, "Month", 10, 1, 1);
  month.usable = 1;
  month.recurringAllowed = 1;
  Add(month);
  Add(Product(2, "Torch", 5, 6));
  Open();
  // Five pixels into the second row; one row height less gives the first.
  const int rowY = PurchaseItemGump::kTop + PurchaseItemGump::kListTop + ProductList::kRowHeight + 5;
  const int rowX = PurchaseItemGump::kLeft + PurchaseItemGump::kListLeft + 40;
  ClickAt(rowX, rowY - ProductList::kRowHeight);
  EXPECT_EQ(store->List()->SelectedRow(), 0);
  EXPECT_TRUE(Shown(PurchaseItemGump::kUseId));
  EXPECT_TRUE(Shown(PurchaseItemGump::kAddRecurringId));
  EXPECT_FALSE(Shown(PurchaseItemGump::kRemoveRecurringId));
  ClickAt(rowX, rowY);
  EXPECT_EQ(store->List()->SelectedRow(), 1);
  EXPECT_FALSE(Shown(PurchaseItemGump::kUseId));
  EXPECT_TRUE(Shown(PurchaseItemGump::kDetailsId));
  ClickAt(rowX, rowY);
  EXPECT_EQ(store->List()->SelectedRow(), -1);
  EXPECT_FALSE(Shown(PurchaseItemGump::kDetailsId));
}

// Fifteen products are listed, so the bar's maximum is the number of rows that do not fit. The
// selected row counts from the start of the list and not from the top of the view. A tab change
// must return the first row to 0, or a short list could be scrolled out of sight.
TEST_F(StoreWindowTest, TheScrollBarShowsOnlyForALongListAndMovesItsFirstRow) {
  for (int32_t id = 1; id <= 14; ++id) Add(Product(id, "Thing", id, 6));
  Add(Product(20, "Month", 1, 1));
  Open();
  EPScrollBar* bar = store->List()->ScrollBar();
  EXPECT_EQ(bar->hidden, 0);
  EXPECT_EQ(bar->maximum, 15 - ProductList::kVisibleRows);
  SetScrollPosition(bar, 3);
  EXPECT_EQ(store->List()->FirstRow(), 3);
  // The press lands on the first visible row, which is row 3 now.
  ClickAt(PurchaseItemGump::kLeft + PurchaseItemGump::kListLeft + 40,
          PurchaseItemGump::kTop + PurchaseItemGump::kListTop + 5);
  EXPECT_EQ(store->List()->SelectedRow(), 3);
  Choose(store, PurchaseItemGump::kFirstTabId + 1);  // Subscriptions: one row, nothing to scroll
  EXPECT_EQ(store->List()->FirstRow(), 0);
  EXPECT_EQ(bar->hidden, 1);
}

// Each product meets a different check. Lamp costs 60 against a balance of 50. Sword is
// affordable, but 5 of 5 are owned. Month is also owned 5 times, yet it expires, so the maximum
// does not hold it back and its id is sent. That sets purchaseInProgress, and the next try is
// refused while it stays set.
TEST_F(StoreWindowTest, BuyingChecksTheBalanceTheMaximumAndAPurchaseInProgress) {
  StoreProduct lamp = Product(7, "Lamp", 60, 6, 0);
  StoreProduct sword = Product(8, "Sword", 10, 6, 5);  // at its maximum of 5
  StoreProduct month = Product(9, "Month", 10, 1, 5);  // at the maximum, but it expires
  month.SetExpiry(600, kNow);
  Add(lamp);
  Add(sword);
  Add(month);
  services->tokenBalance = 50;
  Open();
  Select(7);
  Choose(store, PurchaseItemGump::kBuyId);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(LastLine(), "@FDYou don't have enough tokens to purchase Lamp.");
  // A second press on the selected row clears it, so the next product starts without a selection.
  store->List()->PressRow(store->List()->SelectedRow());
  Select(8);
  Choose(store, PurchaseItemGump::kBuyId);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(LastLine(), "@FDYou already have the maximum Sword that are allowed to be purchased at one time.");
  store->List()->PressRow(store->List()->SelectedRow());
  Select(9);
  Choose(store, PurchaseItemGump::kBuyId);
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdStorePurchase, {9})});
  EXPECT_EQ(services->purchaseInProgress, 1);
  Choose(store, PurchaseItemGump::kBuyId);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(LastLine(),
            "You already have a purchase in progress. Please wait for the current purchase to clear before "
            "attempting another purchase.");
}

// The rename needs a text and so goes through a prompt, while the potion is sent at once without
// one. The second value of the command is 0 for Use and 1 for Details. Of the two answers to the
// prompt only "Newname" produces a command.
TEST_F(StoreWindowTest, UsingTheRenameAsksForANameAndAnEmptyAnswerSendsNothing) {
  StoreProduct rename = Product(StoreProduct::kRenameProduct, "Rename", 50, 5, 1);
  rename.usable = 1;
  StoreProduct potion = Product(12, "Potion", 5, 6, 2);
  potion.usable = 1;
  Add(rename);
  Add(potion);
  Open();
  Select(StoreProduct::kRenameProduct);
  for (const char* answer : {"", "Newname"}) {
    // Queued before the link is chosen, because the prompt waits for its answer inside that call.
    // The step checks that the active window really is the prompt, then fills its field and sends
    // Done.
    host.steps.push_back([this, answer] {
      auto* prompt = dynamic_cast<TextInputGump*>(gGuiEventDispatcher->ActiveGump());
      ASSERT_NE(prompt, nullptr);
      EXPECT_STREQ(prompt->prompt, "New Character Name");
      EXPECT_EQ(PromptField(prompt)->maxLength, PurchaseItemGump::kNewNameLength);
      SetEditText(PromptField(prompt), answer);
      gGuiEventDispatcher->SendEvent(MakeCommand(prompt, prompt->FindChild(TextInputGump::kDoneId),
                                                 TextInputGump::kDoneId, TextInputGump::kDoneId));
    });
    Choose(store, PurchaseItemGump::kUseId);
  }
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdStoreUse, {2011, 0}, {"Newname"})});
  store->List()->PressRow(store->List()->SelectedRow());
  Select(12);
  Choose(store, PurchaseItemGump::kUseId);
  Choose(store, PurchaseItemGump::kDetailsId);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{Command(kCmdStoreUse, {12, 0}), Command(kCmdStoreUse, {12, 1})}));
}

// The command carries the product id and the wanted state: 1 while recurring is off, 0 while it is
// on. Torch does not allow recurring, so choosing the link for it adds no third command.
TEST_F(StoreWindowTest, RecurringIsAskedOnlyWhereAllowedAndTheOppositeOfNow) {
  StoreProduct month = Product(1, "Month", 10, 1, 1);
  month.recurringAllowed = 1;
  Add(month);
  Add(Product(2, "Torch", 5, 6, 1));
  Open();
  Select(1);
  Choose(store, PurchaseItemGump::kAddRecurringId);
  // The test plays the server's part here: the request alone does not change the catalogue.
  // RebuildList then refreshes the links and keeps the selection, so Remove shows for the same
  // product.
  services->productCatalogue.at(1).recurring = 1;
  store->RebuildList();
  EXPECT_TRUE(Shown(PurchaseItemGump::kRemoveRecurringId));
  EXPECT_FALSE(Shown(PurchaseItemGump::kAddRecurringId));
  Choose(store, PurchaseItemGump::kRemoveRecurringId);
  store->List()->PressRow(store->List()->SelectedRow());
  Select(2);
  Choose(store, PurchaseItemGump::kAddRecurringId);
  EXPECT_EQ(Sent(),
            (std::vector<PeerCommand>{Command(kCmdStoreRecurring, {1, 1}), Command(kCmdStoreRecurring, {1, 0})}));
}

TEST_F(StoreWindowTest, BuyTokensOpensTheStorePage) {
  Open();
  Choose(store, PurchaseItemGump::kBuyTokensId);
  EXPECT_EQ(platform.openedAddresses, std::vector<std::string>{kStoreWebPage});
}

// With no store open the key only sends a request, so the test opens the window itself before the
// second press. That press closes the window and must not ask the server again.
TEST_F(StoreWindowTest, TheStoreKeyAsksForTheStoreAndClosesAnOpenOne) {
  input.commands.push_back(kKeyCommandStore);
  screen->Step();
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdStoreRequest, {})});
  Open();
  input.commands.push_back(kKeyCommandStore);
  screen->Step();
  EXPECT_EQ(PurchaseItemGump::Current(), nullptr);
  EXPECT_TRUE(Sent().empty());
}

// A plain window with id 270 is enough to count as a trade, and closing it lifts the refusal.
// Choosing the link again while the transfer is open keeps the same window, so what was filled in
// is not lost.
TEST_F(StoreWindowTest, TheTransferIsRefusedDuringATradeAndOpensOnce) {
  Open();
  auto* trade = new BaseGump(nullptr, 270, 0);
  Choose(store, PurchaseItemGump::kTransferTokensId);
  EXPECT_EQ(CTokenTransfer::Current(), nullptr);
  EXPECT_EQ(LastLine(), "@FDYou cannot transfer tokens when in a trade.");
  trade->CloseGump();
  Choose(store, PurchaseItemGump::kTransferTokensId);
  CTokenTransfer* transfer = CTokenTransfer::Current();
  ASSERT_NE(transfer, nullptr);
  Choose(store, PurchaseItemGump::kTransferTokensId);
  EXPECT_EQ(CTokenTransfer::Current(), transfer);
  // It stays when the store goes.
  store->CloseGump();
  EXPECT_EQ(CTokenTransfer::Current(), transfer);
}

// Opens the transfer directly on the game screen with a balance of 100. The store is never opened
// here and its pointer stays null, so Select, Rows and Shown cannot be used in these tests.
class TokenTransferTest : public StoreWindowTest {
protected:
  void SetUp() override {
    StoreWindowTest::SetUp();
    services->tokenBalance = 100;
    transfer = new CTokenTransfer(screen);
  }
  void Fill(const char* name, const char* amount) {
    transfer->NameBox()->ReplaceText(name);
    transfer->AmountBox()->ReplaceText(amount);
  }
  // OK with the one box it shows answered.
  std::string ConfirmAnswer() {
    std::string text;
    // The box waits inside Confirm, so its answer is queued first. The step writes to a local by
    // reference and therefore has to run before Confirm returns.
    host.steps.push_back([&text] {
      ASSERT_NE(MessageBoxGump::Current(), nullptr);
      text = MessageBoxGump::Current()->Text();
      MessageBoxGump::Current()->CloseGump();
    });
    transfer->Confirm();
    return text;
  }

  CTokenTransfer* transfer = nullptr;
};

// Each case passes the checks before its own. The first has an empty name and a bad amount too,
// yet the answer is about the tokens, which shows that the balance is checked first. 101 is just
// over the balance of 100. A refusal keeps the window open and sends nothing; the valid transfer
// closes it without a box.
TEST_F(TokenTransferTest, OkChecksInOrderAndStopsAtTheFirstFailure) {
  struct Case {
    int32_t balance;
    const char* name;
    const char* amount;
    const char* answer;
  };
  static const Case kCases[] = {
      {0, "", "abc", "You do not have any tokens to transfer"}, {100, "", "5", "You must enter a character name"},
      {100, "Bob", "abc", "You must enter a valid quantity"},   {100, "Bob", "0", "You must enter a valid quantity"},
      {100, "Bob", "101", "You do not have enough tokens"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.answer);
    services->tokenBalance = c.balance;
    Fill(c.name, c.amount);
    EXPECT_EQ(ConfirmAnswer(), c.answer);
    EXPECT_EQ(CTokenTransfer::Current(), transfer);
  }
  EXPECT_TRUE(Sent().empty());
  services->tokenBalance = 100;
  Fill("Bob", "50");
  transfer->Confirm();
  EXPECT_EQ(CTokenTransfer::Current(), nullptr);
  EXPECT_EQ(Sent(), std::vector<PeerCommand>{Command(kCmdTokenTransfer, {1, 50}, {"Bob"})});
}

// OK follows the text on every key. A name alone is not enough, and 100 equals the balance and is
// allowed. One more 0 makes it 1000, and the button hides again.
TEST_F(TokenTransferTest, TypingShowsOkOnlyForANameAndAnAmountWithinTheBalanceAndTabSwapsTheBoxes) {
  EXPECT_EQ(transfer->OkButton()->hidden, 1);
  EXPECT_TRUE(transfer->NameBox()->HasFocus());
  TypeText("Bob");
  EXPECT_EQ(transfer->OkButton()->hidden, 1);
  Type(VK_TAB, '\t');
  EXPECT_TRUE(transfer->AmountBox()->HasFocus());
  TypeText("100");
  EXPECT_EQ(transfer->OkButton()->hidden, 0);
  TypeText("0");
  EXPECT_EQ(transfer->OkButton()->hidden, 1);
  Type(VK_TAB, '\t');
  EXPECT_TRUE(transfer->NameBox()->HasFocus());
}

// Choosing the link puts the game screen into a picking mode, and the next click on a player ends
// it. That click fills the form and sends nothing to the server.
TEST_F(TokenTransferTest, ThePlayerChosenOnTheWorldFillsTheNameAndTheTrust) {
  // Above the window, which stands over the middle of the view.
  PlaceMobile(60, kFigureType, 12, 2, 0, true);
  objects.SetObjectName(60, "Sir Bob");
  objects.SetTitleValue(60, 3);
  PlaceMobile(61, kFigureType, 13, 10, 0, false);
  objects.SetObjectName(61, "Plain Jo");
  objects.SetTitleValue(61, 7);
  BuildView();
  // Starts from the value for no chosen player, so the 3 checked below can only come from the
  // pick.
  transfer->trust = -1;
  Choose(transfer, CTokenTransfer::kPlayerId);
  EXPECT_EQ(LastLine(), "@C4Select a player you wish to transfer tokens to...");
  EXPECT_TRUE(screen->cursorActive);
  EXPECT_TRUE(screen->tokenTransfer);
  ClickCell(12, 2);
  EXPECT_FALSE(screen->cursorActive);
  EXPECT_STREQ(transfer->NameBox()->Text(), "Sir Bob");
  EXPECT_EQ(transfer->trust, 3);
  EXPECT_TRUE(Sent().empty());
  // Without a title the trust is the lowest; the player's own body and an absent id are refused.
  transfer->PickTransferPlayer(61);
  EXPECT_EQ(transfer->trust, 0);
  // A refused pick leaves the form as it was, so the name from the last accepted pick is still
  // there each time.
  for (int32_t id : {kBody, kCharacter, 99}) {
    transfer->PickTransferPlayer(id);
    EXPECT_EQ(LastLine(), "@C4Invalid Player");
    EXPECT_STREQ(transfer->NameBox()->Text(), "Plain Jo");
  }
  // Typing a name forgets the chosen player's trust.
  transfer->NameBox()->SetFocus();
  TypeText("x");
  EXPECT_EQ(transfer->trust, -1);
}

// The trust value can be far larger than the stars there is room for. StarCount passes small
// values through and stops at kMaxStars, and the frame is drawn with the huge value still set.
TEST_F(TokenTransferTest, TheStarsOfAHugeTrustAreCapped) {
  EXPECT_EQ(CTokenTransfer::StarCount(0), 0);
  EXPECT_EQ(CTokenTransfer::StarCount(3), 3);
  EXPECT_EQ(CTokenTransfer::StarCount(2000000000), CTokenTransfer::kMaxStars);
  transfer->trust = 2000000000;
  Frame();  // draws within its room
}

}  // namespace
