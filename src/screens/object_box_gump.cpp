/*
 * Runs the trade-skill menu. AddRecipe and ChooseCategory both lead through RefilterRecipes, which
 * rebuilds the sorted list in shown from the full list in recipes, and then RefreshRows, which
 * points the eleven row gumps at a window of that list starting at firstShown. A row answers a
 * double click with a command carrying its position in shown, and OnCommand turns that into an
 * object type for Send. Scrolling is picked up in Draw by comparing the bar's position with
 * firstShown.
 */
#include "screens/object_box_gump.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "gui/dialog_support.h"
#include "gui/ep_scroll_bar.h"
#include "gui/gui_font.h"
#include "gui/hyper_link_button.h"
#include "gui/shape_rect.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/frame_buffer.h"
#include "render/shape_manager.h"
#include "world/components.h"
#include "world/object_type.h"
#include "world/object_type_manager.h"

ObjectBoxGump* ObjectBoxGump::current = nullptr;

namespace {

constexpr int32_t kScrollHeight = 268;
constexpr int32_t kScrollInset = 8;
constexpr int32_t kScrollTop = 50;
constexpr int32_t kRowLeft = 9;
constexpr int32_t kRowTop = 64;
constexpr int32_t kRowPitch = 22;
constexpr int32_t kLinkTop = 40;
constexpr int32_t kFirstLinkLeft = 40;
constexpr uint8_t kLinkColour = 24;
constexpr uint8_t kLinkHighlight = 70;
constexpr int kAlignCentre = 2;
constexpr int32_t kKinds = 6;
constexpr GumpRect kFallbackRect{0, 0, 303, 329};

// The category chosen for each kind of trade skill, for as long as the program runs.
std::array<int32_t, kKinds> gCategories{};

// Gives -1 when the type manager or the type's record is missing, so a recipe of unknown type can
// still be filtered.
int32_t FamilyOf(int32_t type) {
  const ObjectType* record = gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(type) : nullptr;
  return record != nullptr ? record->fam : -1;
}

}  // namespace

int32_t ObjectBoxGump::KindOf(std::string_view name) {
  if (name == "Blacksmith") return kBlacksmith;
  if (name == "Wood Worker") return kWoodWorker;
  if (name == "Craftsman") return kCraftsman;
  if (name == "Cooking") return kCooking;
  return kOtherKind;
}

int32_t ObjectBoxGump::Category(int32_t kind) {
  // The range test matters because kOtherKind is -1: skills without a kind of their own always
  // read category 0 and never index the array.
  return kind >= 0 && kind < kKinds ? gCategories[static_cast<size_t>(kind)] : 0;
}

void ObjectBoxGump::ResetCategories() {
  gCategories.fill(0);
}

ObjectBoxGump::ObjectBoxGump(std::string_view name, int32_t icon)
    : BaseGump(nullptr, kId, EventLeftButton | EventRightButton | EventCommand), iconType(icon) {
  // The name may lack a closing zero, so its length is passed along; a name longer than 63
  // characters is cut to fit the buffer.
  std::snprintf(skillName.data(), skillName.size(), "%.*s", static_cast<int>(name.size()), name.data());
  kind = KindOf(skillName.data());
  // The old menu's closing gives the flags back, so this one takes them after it.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  BeginBlockingDialog(true);
  background = FindShape("TradeSkillBox");
  rect = ShapeRect(background, kFallbackRect);
  MoveTo(gFrameWidth - 1 - Width(), 0);
  scrollBar = new EPScrollBar(this, kScrollBarId, 0, kScrollHeight);
  scrollBar->MoveTo(Width() - kScrollInset - scrollBar->Width(), kScrollTop);
  scrollBar->hidden = 1;
  // The rows and the scroll bar must exist before RefreshRows runs below, as it uses them without
  // a null test.
  for (int32_t row = 0; row < kShownRows; ++row) {
    auto* item = new ObjectListItemGump(this, kFirstRowId + row, &shown[static_cast<size_t>(row)]);
    item->MoveTo(kRowLeft, kRowTop + kRowPitch * row);
    rows[static_cast<size_t>(row)] = item;
  }
  CreateCategoryLinks();
  RefreshRows();
}

void ObjectBoxGump::CreateCategoryLinks() {
  if (kind == kBlacksmith || kind == kWoodWorker) {
    HyperLinkButton* weapons =
        CreateHyperLink(kFirstLinkLeft, kLinkTop, this, kFirstCategoryId, "Weapons", kLinkColour, kLinkHighlight);
    // 56 is the first link's left edge of 40 plus a gap of 16. With "Weapons" 50 wide, "Armour"
    // starts at 106; if that is 45 wide, "Tools" starts at 106 + 45 + 16 = 167.
    const int32_t armourLeft = weapons->Width() + 56;
    HyperLinkButton* armour =
        CreateHyperLink(armourLeft, kLinkTop, this, kFirstCategoryId + 1, "Armour", kLinkColour, kLinkHighlight);
    CreateHyperLink(armourLeft + armour->Width() + 16, kLinkTop, this, kFirstCategoryId + 2, "Tools", kLinkColour,
                    kLinkHighlight);
  } else if (kind == kCooking) {
    CreateHyperLink(kFirstLinkLeft, kLinkTop, this, kFirstCategoryId, "Misc", kLinkColour, kLinkHighlight);
  }
}

void ObjectBoxGump::OnClose() {
  EndBlockingDialog(true);
  // When a new menu replaces this one, current may already belong to the other, so it is cleared
  // only if it is still this menu.
  if (current == this) current = nullptr;
}

// ---- the recipes

void ObjectBoxGump::AddRecipe(int32_t objectType, int32_t value) {
  // The list holds 127; a further recipe has nowhere to go and is ignored.
  if (recipeCount >= kMaxRecipes) return;
  recipes[static_cast<size_t>(recipeCount++)] = Recipe{objectType, value};
  // The whole list is filtered and sorted again for each recipe, so recipes may arrive in any
  // order.
  RefilterRecipes();
  RefreshRows();
}

// The smith's and the wood worker's "Tools" keep what is neither a weapon nor an armour: the smith
// makes tools too, and a category that can never list anything would only puzzle the player.
bool ObjectBoxGump::Keeps(int32_t family) const {
  // The meaning of the number depends on the kind: 0, 1 and 2 are the weapons, armour and tools
  // links for the smith and the wood worker, while cooking lists everything under its one link.
  const int32_t category = Category(kind);
  switch (kind) {
    case kBlacksmith:
    case kWoodWorker:
      return (category == 0 && family == kFamilyWeapon) || (category == 1 && family == kFamilyArmour) ||
             (category == 2 && family != kFamilyWeapon && family != kFamilyArmour);
    case kCooking:
      return category == 0 || category == 1;
    default:
      return true;
  }
}

void ObjectBoxGump::RefilterRecipes() {
  shownCount = 0;
  for (int32_t i = 0; i < recipeCount; ++i) {
    const Recipe& recipe = recipes[static_cast<size_t>(i)];
    if (!Keeps(FamilyOf(recipe.objectType))) continue;
    shown[static_cast<size_t>(shownCount++)] = ShownRecipe{0, recipe.objectType, recipe.value};
  }
  // Neighbours swap only when the earlier is worth more, so equal values keep their order.
  bool swapped = true;
  // Passes repeat until one makes no swap. Values 30, 10, 20 become 10, 20, 30 in the first pass,
  // and the second pass ends the loop.
  while (swapped) {
    swapped = false;
    for (int32_t i = 0; i + 1 < shownCount; ++i) {
      if (shown[static_cast<size_t>(i)].value > shown[static_cast<size_t>(i + 1)].value) {
        std::swap(shown[static_cast<size_t>(i)], shown[static_cast<size_t>(i + 1)]);
        swapped = true;
      }
    }
  }
  // Positions are numbered only after sorting, because a row's command carries this number as an
  // index into shown. Entries past the end are blanked so that rows bound to them do not show
  // recipes from an earlier, longer list.
  for (int32_t i = 0; i < kShownSize; ++i) {
    ShownRecipe& record = shown[static_cast<size_t>(i)];
    record = i < shownCount ? ShownRecipe{i, record.objectType, record.value} : ShownRecipe{};
  }
}

void ObjectBoxGump::RefreshRows() {
  for (int32_t row = 0; row < kShownRows; ++row) {
    const int32_t index = firstShown + row;
    // Rows are bound even past shownCount, where the blanked records leave them empty; only an
    // index beyond the array becomes null.
    rows[static_cast<size_t>(row)]->Bind(index < kShownSize ? &shown[static_cast<size_t>(index)] : nullptr, iconType);
  }
  if (shownCount > kShownRows) {
    scrollBar->hidden = 0;
    // The range is the last allowed first row: 15 recipes give 15 - 11 = 4, and at position 4 the
    // rows show entries 4 to 14.
    SetScrollRange(scrollBar, shownCount - kShownRows, true);
  } else {
    // Back to the top, so that a position left from a longer list cannot move the rows.
    SetScrollRange(scrollBar, 0, true);
    scrollBar->hidden = 1;
  }
}

void ObjectBoxGump::ChooseCategory(int32_t category) {
  if (kind >= 0 && kind < kKinds) gCategories[static_cast<size_t>(kind)] = category;
  firstShown = 0;
  // The bar has to go back along with firstShown, or the next Draw would copy its old position
  // into firstShown again.
  SetScrollPosition(scrollBar, 0);
  RefilterRecipes();
  RefreshRows();
}

// ---- input

void ObjectBoxGump::Send(int32_t objectType) {
  // When no request slot is free nothing is sent and the menu stays open, so the player can try
  // again. This holds for cancelling too.
  if (gClientServices == nullptr || !gClientServices->TakeRequestSlot()) return;
  WriteMakeRecipe(gClientServices->Link(), static_cast<int16_t>(objectType));
  CloseGump();
}

void ObjectBoxGump::OnCommand(const GuiEvent& event) {
  // The scroll bar is read when the menu is drawn.
  if (event.id == kScrollBarId) return;
  // The links' ids follow each other from kFirstCategoryId, so the difference is the category:
  // 31236 gives 2.
  if (event.id >= kFirstCategoryId && event.id <= kLastCategoryId) {
    ChooseCategory(event.id - kFirstCategoryId);
    return;
  }
  if (event.id < kFirstRowId || event.id >= kFirstRowId + kShownRows) return;
  // event.x is the recipe's position in the sorted list, not the row on the screen: the third row
  // with firstShown 4 sends 6. The check against shownCount refuses a position the list no longer
  // has.
  if (event.x < 0 || event.x >= kRowPosition || event.x >= shownCount) return;
  const int32_t type = shown[static_cast<size_t>(event.x)].objectType;
  if (type != 0) Send(type);
}

void ObjectBoxGump::OnRightButton(const GuiEvent& event) {
  // Acts on the release of the button, and type 0 tells the server that nothing is made.
  if (event.pressed == 0) Send(0);
}

// ---- drawing

void ObjectBoxGump::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(background, x, y);
  FontHandle font = WindowFont(kLinkColour);
  DrawAligned(font, kAlignCentre, x + (Width() + 1) / 2, y + 12, "@F1%s Menu", skillName.data());
  // RefreshRows runs only when the position has changed, since it rebinds every row.
  if (scrollBar->position != firstShown) {
    firstShown = scrollBar->position;
    RefreshRows();
  }
}
