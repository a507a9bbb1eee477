// The trade-skill menu: rows sorted by value, categories by the kind of skill and remembered per
// kind, the scroll bar past eleven rows, making a recipe by a double click (never from an empty
// row) and cancelling with the right button.
#include "screens/object_box_gump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "game_fixture.h"
#include "gui/ep_scroll_bar.h"
#include "net/client_services.h"
#include "net/components.h"
#include "net/wire_constants.h"
#include "screens/game_gui.h"

namespace {

using Values = std::vector<int64_t>;

// kItem serves twice: as the constructor's second argument, and as a recipe that falls into
// neither the weapon nor the armour category.
constexpr int kItem = 10;
constexpr int kDagger = 13;  // a weapon
constexpr int kHelmet = 14;  // an armour

// The chosen category is static state that outlives a menu, so it is reset on both sides of a
// test; otherwise a category clicked in one test would decide which rows another test sees.
class ObjectBoxGumpTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    ObjectBoxGump::ResetCategories();
    EnterWorld();
    // Takes the commands that entering the world left in the queue, so that later checks of Sent()
    // see what the menu itself sent.
    Sent();
  }
  void TearDown() override {
    ObjectBoxGump::ResetCategories();
    GameTest::TearDown();
  }
  // Reads the rows after the category filter and the sort, so both the content and the order of
  // the result matter to a comparison.
  static std::vector<int32_t> ShownTypes(const ObjectBoxGump& menu) {
    std::vector<int32_t> types;
    for (int32_t i = 0; i < menu.ShownCount(); ++i) types.push_back(menu.Shown(i).objectType);
    return types;
  }
  int RowX(const ObjectBoxGump& menu) const { return menu.rect.left + 9 + 60; }
  // Aims 10 pixels into a row 22 pixels high, below a 64-pixel header: row 1 is hit at top + 96,
  // row 4 at top + 162.
  int RowY(const ObjectBoxGump& menu, int row) const { return menu.rect.top + 64 + 22 * row + 10; }
  void DoubleClick(int x, int y) {
    Press(x, y, false, true);
    Release(x, y);
    Pass();
  }
  // The link's rectangle is relative to the menu, hence the sum of both corners. A failed ASSERT
  // leaves this helper but not the test that called it.
  void ClickCategory(ObjectBoxGump& menu, int32_t id) {
    const BaseGump* link = menu.FindChild(id);
    ASSERT_NE(link, nullptr);
    Click(menu.rect.left + link->rect.left + 2, menu.rect.top + link->rect.top + 2);
    Pass();
  }
};

// A skill without a kind gives -1. The category links depend on the kind as well: the smith has
// 31234 and 31236, cooking has 31234 without 31235, and the craftsman lacks 31234.
TEST_F(ObjectBoxGumpTest, KindsComeFromTheSkillName) {
  EXPECT_EQ(ObjectBoxGump::KindOf("Blacksmith"), 0);
  EXPECT_EQ(ObjectBoxGump::KindOf("Wood Worker"), 1);
  EXPECT_EQ(ObjectBoxGump::KindOf("Craftsman"), 2);
  EXPECT_EQ(ObjectBoxGump::KindOf("Cooking"), 5);
  EXPECT_EQ(ObjectBoxGump::KindOf("Alchemy"), -1);
  auto* menu = new ObjectBoxGump("Blacksmith", kItem);
  EXPECT_EQ(menu->rect.right, 639);
  EXPECT_EQ(menu->rect.top, 0);
  EXPECT_NE(menu->FindChild(31234), nullptr);
  EXPECT_NE(menu->FindChild(31236), nullptr);
  menu->CloseGump();
  menu = new ObjectBoxGump("Cooking", kItem);
  EXPECT_NE(menu->FindChild(31234), nullptr);
  EXPECT_EQ(menu->FindChild(31235), nullptr);
  menu->CloseGump();
  menu = new ObjectBoxGump("Craftsman", kItem);
  EXPECT_EQ(menu->FindChild(31234), nullptr);
}

TEST_F(ObjectBoxGumpTest, RowsSortByValueAndTheCategoryIsRememberedPerKind) {
  auto* menu = new ObjectBoxGump("Blacksmith", kItem);
  menu->AddRecipe(kDagger, 30);
  menu->AddRecipe(kHelmet, 20);
  // The same type as the first recipe with a lower value, added later: it must sort ahead of the
  // 30, and the duplicate must not be merged.
  menu->AddRecipe(kDagger + 0, 10);
  menu->AddRecipe(kItem, 5);
  // Weapons first: the two daggers by value, equal families in their order.
  EXPECT_EQ(ShownTypes(*menu), (std::vector<int32_t>{kDagger, kDagger}));
  EXPECT_EQ(menu->Shown(0).value, 10);
  EXPECT_EQ(menu->Shown(1).value, 30);
  ClickCategory(*menu, 31235);
  EXPECT_EQ(ShownTypes(*menu), (std::vector<int32_t>{kHelmet}));
  // The smith's tools are what is neither weapon nor armour.
  ClickCategory(*menu, 31236);
  EXPECT_EQ(ShownTypes(*menu), (std::vector<int32_t>{kItem}));
  menu->CloseGump();
  // Another kind starts at its own category; the smith's comes back as left.
  menu = new ObjectBoxGump("Wood Worker", kItem);
  // The helmet is added first yet stays hidden: this kind starts on weapons although the smith's
  // menu was closed on 31236.
  menu->AddRecipe(kHelmet, 1);
  menu->AddRecipe(kDagger, 2);
  EXPECT_EQ(ShownTypes(*menu), (std::vector<int32_t>{kDagger}));
  menu->CloseGump();
  menu = new ObjectBoxGump("Blacksmith", kItem);
  menu->AddRecipe(kDagger, 2);
  menu->AddRecipe(kItem, 2);
  EXPECT_EQ(ShownTypes(*menu), (std::vector<int32_t>{kItem}));
}

TEST_F(ObjectBoxGumpTest, FifteenRecipesScrollFromZeroToFourAndTheListStopsAt127) {
  auto* menu = new ObjectBoxGump("Alchemy", kItem);
  // Values go in as 15 down to 1, so insertion order is the reverse of the sorted order. With
  // eleven rows visible, 15 recipes leave a scroll maximum of 15 - 11 = 4.
  for (int i = 0; i < 15; ++i) menu->AddRecipe(kItem, 15 - i);
  ASSERT_EQ(menu->ShownCount(), 15);
  EXPECT_EQ(menu->ScrollBar()->hidden, 0);
  EXPECT_EQ(menu->ScrollBar()->maximum, 4);
  EXPECT_EQ(menu->Shown(0).value, 1);
  // Asks for 9, past the maximum; the list settles on 4 after a frame. Row 10 then shows index 4 +
  // 10 = 14, the last recipe, with value 15.
  SetScrollPosition(const_cast<EPScrollBar*>(menu->ScrollBar()), 9);
  DrawFrame();
  EXPECT_EQ(menu->FirstShown(), 4);
  EXPECT_EQ(menu->Row(10)->Record()->value, 15);
  // Brings the attempts to 130; those past kMaxRecipes are dropped without disturbing the count.
  for (int i = 15; i < 130; ++i) menu->AddRecipe(kItem, 1);
  EXPECT_EQ(menu->RecipeCount(), ObjectBoxGump::kMaxRecipes);
  EXPECT_EQ(menu->ShownCount(), ObjectBoxGump::kMaxRecipes);
}

TEST_F(ObjectBoxGumpTest, ADoubleClickMakesTheRowsRecipeAndAnEmptyRowDoesNothing) {
  auto* menu = new ObjectBoxGump("Alchemy", kItem);
  menu->AddRecipe(kHelmet, 7);
  menu->AddRecipe(kDagger, 3);
  // Two recipes fill rows 0 and 1, so row 4 is empty and the menu must stay open. The later check
  // for an empty queue covers this double click and the single click on row 1 together.
  DoubleClick(RowX(*menu), RowY(*menu, 4));
  EXPECT_EQ(ObjectBoxGump::Current(), menu);
  Click(RowX(*menu), RowY(*menu, 1));
  Pass();
  EXPECT_TRUE(Sent().empty());
  DoubleClick(RowX(*menu), RowY(*menu, 1));
  EXPECT_EQ(ObjectBoxGump::Current(), nullptr);
  // Row 1 is the helmet, since its value 7 sorts after the dagger's 3. The command carries the
  // object type, not the row number.
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdMakeRecipe, Values{kHelmet}, {}}}));
}

TEST_F(ObjectBoxGumpTest, TheRightButtonCancelsWhenNoRequestIsPending) {
  auto* menu = new ObjectBoxGump("Cooking", kItem);
  const int x = menu->rect.left + 100, y = menu->rect.bottom - 4;
  gClientServices->requestPending = 1;
  Press(x, y, true);
  Release(x, y, true);
  Pass();
  EXPECT_EQ(ObjectBoxGump::Current(), menu);
  gClientServices->requestPending = 0;
  Press(x, y, true);
  Release(x, y, true);
  Pass();
  EXPECT_EQ(ObjectBoxGump::Current(), nullptr);
  // Cancelling is sent as recipe 0. A single command in the queue also proves that the earlier
  // press, made while a request was pending, sent nothing.
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdMakeRecipe, Values{0}, {}}}));
  EXPECT_EQ(ActiveId(), GameGUI::kId);
}

}  // namespace
