// The store's messages on the client's side, through the real dispatch table from a scripted
// server into the in-game screen's world: the catalogue merged by id, purchase results and their
// lines, the token balance, and the server opening and closing the store window. Each frame ends
// with a time-of-day sentinel, which is only read right when every message before it read exactly
// its own bytes.
#include "support/store_messages.h"

#include <string>
#include <vector>

#include "handlers/dispatch_table.h"
#include "login_fixture_test.h"
#include "net/store_product.h"
#include "net/wire_constants.h"
#include "screens/game_fixture.h"
#include "screens/game_gui.h"
#include "screens/product_list.h"
#include "screens/purchase_item_gump.h"
#include "screens/text_view_gump.h"
#include "support/link_test_support.h"

namespace {

constexpr int kSentinelHour = 5;
constexpr int64_t kNow = 1800000000;  // 2027-01-15

int64_t FixedNow() {
  return kNow;
}

class StoreMessagesTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    InstallDispatchTable();
    gConnectionHooks = &hooks;
    SetStoreClock(FixedNow);
  }
  void TearDown() override {
    SetStoreClock(nullptr);
    gConnectionHooks = nullptr;
    GameTest::TearDown();
  }
  PacketStream& Out() { return server.Link(); }
  void Deliver() {
    Out().WriteType(kMsgTimeOfDay);
    Out().WriteByte(kSentinelHour);
    ASSERT_TRUE(server.SendFrame());
    ASSERT_TRUE(ReceiveNextFrame(services->Link()));
    services->DispatchMessages();
  }
  // The frame was read to its end, message by message.
  bool ReadWhole() const { return camera.Hour() == kSentinelHour && services->Link().IsConnected(); }
  ProductCatalogue& Catalogue() { return services->productCatalogue; }
  // The newest line of the text view.
  std::string LastLine() { return GameGUI::Current()->TextView()->Line(0); }

  LoginConnectionHooks hooks;  // the login tests' hooks: the real dispatch table
};

CatalogueProduct Product(int32_t id, const char* name, int32_t price, int32_t category) {
  CatalogueProduct product;
  product.id = id;
  product.name = name;
  product.price = price;
  product.category = category;
  return product;
}

TEST_F(StoreMessagesTest, TheCatalogueIsMergedByIdWithItsListsAndExpiry) {
  EnterWorld();
  services->tokenBalance = 10;
  CatalogueProduct bundle = Product(30, "Starter Bundle", 120, 6);
  bundle.bundle = {7, 2011};
  bundle.required = {1};
  bundle.description = "Everything to begin with.";
  CatalogueProduct month = Product(1, "Month", 100, 1);
  month.seconds = 3600;
  month.recurringAllowed = 1;
  month.usable = 1;
  month.icon = 10;
  month.kind = 3;
  month.value6 = 77;
  month.maximum = 2;
  WriteStoreCatalogue(Out(), 0, {month, Product(7, "Torch", 5, 6), Product(2011, "Rename", 50, 5), bundle});
  Deliver();
  ASSERT_TRUE(ReadWhole());
  EXPECT_EQ(services->storeEnabled, 0);
  ASSERT_EQ(Catalogue().size(), 4u);
  const StoreProduct& read = Catalogue().at(1);
  EXPECT_EQ(read.kind, 3);
  EXPECT_EQ(read.name, "Month");
  EXPECT_EQ(read.price, 100);
  EXPECT_EQ(read.maximum, 2);
  EXPECT_EQ(read.usable, 1);
  EXPECT_EQ(read.category, 1);
  EXPECT_TRUE(read.expires);
  EXPECT_EQ(read.expiryTime, kNow + 3600);
  EXPECT_EQ(read.value6, 77);
  EXPECT_EQ(read.recurringAllowed, 1);
  EXPECT_EQ(read.iconType, 10);
  EXPECT_EQ(Catalogue().at(30).bundleContents, (std::vector<int32_t>{7, 2011}));
  EXPECT_EQ(Catalogue().at(30).requiredProducts, std::vector<int32_t>{1});
  EXPECT_EQ(Catalogue().at(30).description, "Everything to begin with.");
  EXPECT_FALSE(Catalogue().at(7).expires);

  // A later catalogue replaces what it names, adds what is new and drops the rest; whether a
  // product is recurring is the purchase results' to say and stays.
  Catalogue().at(1).recurring = 1;
  CatalogueProduct cheaper = Product(1, "Month", 90, 1);
  WriteStoreCatalogue(Out(), 1, {cheaper, Product(8, "Lantern", 9, 6)});
  Deliver();
  ASSERT_TRUE(ReadWhole());
  EXPECT_EQ(services->storeEnabled, 1);
  ASSERT_EQ(Catalogue().size(), 2u);
  EXPECT_EQ(Catalogue().at(1).price, 90);
  EXPECT_FALSE(Catalogue().at(1).expires);
  EXPECT_EQ(Catalogue().at(1).recurring, 1);
  EXPECT_EQ(Catalogue().at(8).name, "Lantern");
}

TEST_F(StoreMessagesTest, AnEmptyCatalogueEmptiesTheCatalogueAndTheOpenList) {
  GameGUI& game = EnterWorld();
  WriteStoreCatalogue(Out(), 1, {Product(7, "Torch", 5, 6), Product(8, "Lantern", 9, 6)});
  Out().WriteType(kMsgStoreOpen);
  Deliver();
  ASSERT_NE(PurchaseItemGump::Current(), nullptr);
  EXPECT_EQ(PurchaseItemGump::Current()->parent, &game);
  EXPECT_EQ(PurchaseItemGump::Current()->List()->Count(), 2);
  WriteStoreCatalogue(Out(), 1, {});
  Deliver();
  ASSERT_TRUE(ReadWhole());
  EXPECT_TRUE(Catalogue().empty());
  EXPECT_EQ(PurchaseItemGump::Current()->List()->Count(), 0);
}

// A count the frame cannot hold is malformed: the link goes (a message cannot be skipped) and
// the catalogue stays as it was, whatever part of the message came before.
class MalformedCatalogueTest : public StoreMessagesTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(MalformedCatalogueTest, IsRefusedAndChangesNothing) {
  EnterWorld();
  Catalogue()[5].id = 5;
  Out().WriteType(kMsgStoreCatalogue);
  Out().WriteByte(0);
  // A lantern's record up to its bundle list, whose count is the case's; two ints follow.
  Out().WriteInt(8);
  Out().WriteByte(0);
  Out().WriteString("Lantern");
  Out().WriteString("");
  for (int32_t value : {9, 1}) Out().WriteInt(static_cast<uint32_t>(value));
  Out().WriteByte(0);
  for (int32_t value : {6, 0, 0, 0}) Out().WriteInt(static_cast<uint32_t>(value));
  Out().WriteByte(0);
  Out().WriteInt(0);
  Out().WriteInt(static_cast<uint32_t>(GetParam()));
  Out().WriteInt(1);
  Out().WriteInt(0);
  Deliver();
  EXPECT_FALSE(services->Link().IsConnected());
  ASSERT_EQ(Catalogue().size(), 1u);
  EXPECT_EQ(Catalogue().begin()->first, 5);
}

INSTANTIATE_TEST_SUITE_P(Counts, MalformedCatalogueTest, ::testing::Values(-1, -2147483647, 1000000, 3));

TEST_F(StoreMessagesTest, APurchaseResultForNoProductReadsNoMoreAndReportsTheBalance) {
  EnterWorld();
  services->tokenBalance = 100;
  services->purchaseInProgress = 1;
  WritePurchaseResult(Out(), 2, 130, 0);
  Deliver();
  ASSERT_TRUE(ReadWhole());
  EXPECT_EQ(services->tokenBalance, 130);
  EXPECT_EQ(services->purchaseInProgress, 0);
  EXPECT_EQ(LastLine(), "@4530 tokens have been added to your account, giving you a balance of 130 tokens.");
  WritePurchaseResult(Out(), 2, 90, 0);
  Deliver();
  EXPECT_EQ(LastLine(), "@4540 tokens have been removed from your account, leaving a balance of 90 tokens.");
}

struct ResultCase {
  const char* name;
  uint8_t kind;
  int32_t owned;
  int32_t recurring;
  int32_t seconds;
  const char* line;  // the product's line, "" for none
};

TEST_F(StoreMessagesTest, APurchaseResultReportsTheChangeOfItsProduct) {
  static const ResultCase kCases[] = {
      {"bought", 2, 3, 0, 0, "@68Thank you for purchasing 2 Torch."},
      {"used", 3, 0, 0, 0, "@451 Torch has been used."},
      {"returned", 4, 0, 0, 0, "@451 Torch has been returned."},
      {"other kind", 7, 5, 0, 0, ""},
      {"recurring", 0, 1, 1, 0, "@45Torch is now recurring."},
      {"no longer recurring", 1, 1, 0, 86400 * 40, "Your Torch purchase expires on Feb, 24 2027."},
      {"a refusal", 0, 1, 0, 0, ""},
  };
  GameGUI& game = EnterWorld();
  for (const ResultCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CatalogueProduct torch = Product(7, "Torch", 5, 6);
    torch.owned = 1;
    WriteStoreCatalogue(Out(), 1, {torch});
    Deliver();
    services->tokenBalance = 50;
    services->purchaseInProgress = 1;
    game.TextView()->AppendText("marker\n");
    WritePurchaseResult(Out(), c.kind, 50, 7, c.owned, c.recurring, c.seconds);
    Deliver();
    ASSERT_TRUE(ReadWhole());
    EXPECT_EQ(LastLine(), c.line[0] != '\0' ? c.line : "marker");
    // Every answer ends the purchase, refusals too.
    EXPECT_EQ(services->purchaseInProgress, 0);
    const StoreProduct& torchNow = Catalogue().at(7);
    EXPECT_EQ(torchNow.owned, c.owned);
    EXPECT_EQ(torchNow.recurring, c.recurring);
    EXPECT_EQ(torchNow.expires, c.seconds > 0);
    EXPECT_EQ(torchNow.expiryTime, c.seconds > 0 ? kNow + c.seconds : 0);
  }
}

TEST_F(StoreMessagesTest, OutsideTheWorldAPurchaseResultOnlyChangesTheRecord) {
  Catalogue()[7] = StoreProduct{};
  Catalogue()[7].id = 7;
  services->tokenBalance = 10;
  WritePurchaseResult(Out(), 2, 20, 7, 4, 1, 60);
  Deliver();
  ASSERT_TRUE(ReadWhole());
  EXPECT_EQ(Catalogue().at(7).owned, 4);
  EXPECT_EQ(Catalogue().at(7).recurring, 1);
  EXPECT_EQ(Catalogue().at(7).expiryTime, kNow + 60);
  EXPECT_EQ(services->tokenBalance, 20);
}

TEST_F(StoreMessagesTest, TheTokenBalanceIsReportedForKindsOneAndTwoOnly) {
  EnterWorld();
  services->tokenBalance = 40;
  GameGUI::Current()->TextView()->AppendText("marker\n");
  WriteTokenBalance(Out(), 3, 999);
  Deliver();
  ASSERT_TRUE(ReadWhole());
  EXPECT_EQ(services->tokenBalance, 40);
  EXPECT_EQ(LastLine(), "marker");
  WriteTokenBalance(Out(), 1, 90);
  Deliver();
  EXPECT_EQ(services->tokenBalance, 90);
  EXPECT_EQ(LastLine(), "@4550 tokens have been added to your account, giving you a balance of 90 tokens.");
  // No change at all is still told, as a removal of none.
  WriteTokenBalance(Out(), 2, 90);
  Deliver();
  EXPECT_EQ(LastLine(), "@450 tokens have been removed from your account, leaving a balance of 90 tokens.");
}

TEST_F(StoreMessagesTest, TheServerOpensTheStoreOnceAndClosesIt) {
  EnterWorld();
  Out().WriteType(kMsgStoreOpen);
  Deliver();
  PurchaseItemGump* store = PurchaseItemGump::Current();
  ASSERT_NE(store, nullptr);
  Out().WriteType(kMsgStoreOpen);
  Deliver();
  EXPECT_EQ(PurchaseItemGump::Current(), store);
  Out().WriteType(kMsgStoreClose);
  Out().WriteType(kMsgStoreClose);
  Deliver();
  ASSERT_TRUE(ReadWhole());
  EXPECT_EQ(PurchaseItemGump::Current(), nullptr);
}

}  // namespace
