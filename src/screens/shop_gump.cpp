/*
 * Runs the shop as two fixed arrays of records, the goods list and the cart, with child gumps that
 * point into them. A row or slot sends its record's position as a command; OnCommand turns that
 * into a move between list and cart, and OK turns the filled slots into network commands. An
 * object type of 0 marks a record as free throughout. After a change to the list's order or types
 * the rows must be bound again, since each row takes its figure at binding. The open shop is held
 * in a static pointer, which code running after a modal box checks before touching the object.
 */
#include "screens/shop_gump.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "gui/components.h"
#include "gui/dialog_support.h"
#include "gui/format_thousands.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/range_box_gump.h"
#include "gui/shape_button.h"
#include "gui/shape_rect.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/frame_buffer.h"
#include "render/shape_manager.h"
#include "screens/cart_item_gump.h"
#include "screens/game_gui.h"
#include "screens/shop_list_item_gump.h"
#include "shell/system_services.h"
#include "world/components.h"
#include "world/object_type_manager.h"

ShopGump* ShopGump::current = nullptr;
int32_t ShopGump::hoveredCartSlot = -1;

namespace {

constexpr int32_t kRowLeft = 8;
constexpr int32_t kRowTop = 32;
constexpr int32_t kRowPitch = 22;
constexpr int32_t kCartLeft = 45;
constexpr int32_t kCartTop = 287;
constexpr int32_t kBannerInset = 8;
constexpr int32_t kMoneyTop = 334;
constexpr int32_t kMoneyLeft = 9;
constexpr int32_t kHoveredTop = 309;
constexpr int kAlignRight = 1;
constexpr int kAlignCentre = 2;
constexpr int kTextColour = 24;
constexpr int kHoveredColour = 227;
constexpr int64_t kPlainLimit = 999;
constexpr GumpRect kFallbackRect{0, 0, 351, 351};

PacketStream* Link() {
  return gClientServices != nullptr ? &gClientServices->Link() : nullptr;
}

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// "%d" below a thousand, grouped digits from there on.
std::string Amount(int64_t value) {
  // 999 stays plain and 1000 is grouped. Negative values take the plain path whatever their size.
  return value > kPlainLimit ? FormatThousands(value) : std::to_string(value);
}

}  // namespace

ShopGump::ShopGump(int32_t merchant)
    : BaseGump(nullptr, kId, EventLeftButton | EventRightButton | EventCommand), merchantId(merchant) {
  // Positions are what rows and slots send back as their choice, so list records carry their index
  // and cart records 1000 plus the slot.
  for (int32_t i = 0; i < kListSize; ++i) list[static_cast<size_t>(i)].position = i;
  for (int32_t i = 0; i < kCartSize; ++i) cart[static_cast<size_t>(i)].position = kCartPosition + i;
  // The old shop's closing gives the flags back, so this one takes them after it.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  BeginBlockingDialog(true);
  shopBox = FindShape("ShopBox");
  buyBanner = FindShape("BuyBanner");
  sellBanner = FindShape("SellBanner");
  // The rectangle must be set before the move, which uses Width() to put the window against the
  // right edge of the frame.
  rect = ShapeRect(shopBox, kFallbackRect);
  MoveTo(gFrameWidth - (Width() + 1), 0);
  CreateShapeButton(310, 288, this, kOkId, "ok2_up", "ok2_down");
  CreateShapeButton(24, 288, this, kCancelId, "cancel2_up", "cancel2_down");
  downArrow = CreateShapeButton(11, 253, this, kDownId, "arrow_down_butt_up", "arrow_down_butt_down");
  upArrow = CreateShapeButton(11, 11, this, kUpId, "arrow_up_butt_up", "arrow_up_butt_down");
  // Both arrows start hidden; Draw decides from the list length and the scroll position when they
  // show.
  downArrow->hidden = 1;
  upArrow->hidden = 1;
  for (int32_t i = 0; i < kShownRows; ++i) {
    // The row points into the list array, which never moves in memory. Sorting swaps the records'
    // contents, so a row shows whatever now stands at its index.
    auto* row = new ShopListItemGump(this, kFirstRowId + i, &list[static_cast<size_t>(i)]);
    row->MoveTo(kRowLeft, kRowTop + kRowPitch * i);
    rows[static_cast<size_t>(i)] = row;
  }
  for (int32_t i = 0; i < kCartSize; ++i) {
    auto* slot = new CartItemGump(this, kFirstCartId + i, &cart[static_cast<size_t>(i)]);
    slot->MoveTo(kCartLeft + kRowPitch * i, kCartTop);
    cartSlots[static_cast<size_t>(i)] = slot;
  }
  hoveredCartSlot = -1;
  if (GameGUI* screen = GameGUI::Current()) screen->CoverSideWindows(true);
}

void ShopGump::OnClose() {
  Trace("Call -> ShopGump::Cleanup");
  EndBlockingDialog(true);
  // Cleared only when it still names this shop, so closing one shop cannot unregister another.
  if (current == this) current = nullptr;
  hoveredCartSlot = -1;
  if (GameGUI* screen = GameGUI::Current()) screen->CoverSideWindows(false);
}

// ---- the list

void ShopGump::Empty(ShopRecord& record) {
  // The position is left alone, because an emptied record still keeps its place in the list or
  // cart.
  record.price = 0;
  record.amount = 0;
  record.objectId = 0;
  record.objectType = 0;
  record.unlimited = 0;
}

// The entry becomes free but still counts in listCount. Its top price makes the sort carry it
// behind the real goods, where RemoveFromCart can fill it again.
void ShopGump::SellOut(ShopRecord& entry) {
  Empty(entry);
  entry.price = kSoldOutPrice;
}

void ShopGump::AddShopItem(int32_t typeWord, int32_t objectId, int32_t amount, int32_t price) {
  for (int32_t i = 0; i < listCount; ++i) {
    ShopRecord& entry = list[static_cast<size_t>(i)];
    // Sold-out entries are passed over, so an object that comes back after selling out is appended
    // as a new entry.
    if (entry.objectType == 0 || entry.objectId != objectId) continue;
    entry.amount = amount;
    entry.price = price;
    if (entry.unlimited == 0 && amount <= 0) {
      SellOut(entry);
      SortShopList();
      RefreshShopRows();
    }
    return;
  }
  // The type word holds two things: bit 0x8000 says the stock is counted, the low 15 bits are the
  // object type. So 0x8012 is type 0x12 with counted stock, and 0x0012 is the same type without a
  // limit.
  const bool counted = (static_cast<uint32_t>(typeWord) & kCountedStock) != 0;
  // The list has room for 128; a further entry has nowhere to go and is ignored.
  if (listCount >= kListSize || (counted && amount <= 0)) return;
  ShopRecord& entry = list[static_cast<size_t>(listCount)];
  entry = ShopRecord{listCount, price, amount, objectId, typeWord & 0x7FFF, counted ? 0 : 1};
  ++listCount;
  SortShopList();
  RefreshShopRows();
}

// Bubble sort by price, repeated until a pass swaps nothing. Equal prices are not swapped, so they
// keep their order and the loop is sure to end.
void ShopGump::SortShopList() {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int32_t i = 0; i + 1 < listCount; ++i) {
      ShopRecord& earlier = list[static_cast<size_t>(i)];
      ShopRecord& later = list[static_cast<size_t>(i + 1)];
      if (earlier.price > later.price) {
        std::swap(earlier, later);
        swapped = true;
      }
    }
  }
  for (int32_t i = 0; i < kListSize; ++i) {
    ShopRecord& record = list[static_cast<size_t>(i)];
    // The swaps moved the positions along with the records, so they are numbered afresh; otherwise
    // a double click would choose the wrong entry.
    record.position = i;
    // Places past the count are wiped, so listCount must already cover each entry that is to
    // survive a sort.
    if (i >= listCount) Empty(record);
  }
}

void ShopGump::RefreshShopRows() {
  for (int32_t i = 0; i < kShownRows; ++i) {
    const int32_t index = firstShown + i;
    rows[static_cast<size_t>(i)]->Bind(index < kListSize ? &list[static_cast<size_t>(index)] : nullptr);
  }
}

// The last page starts where ten rows still end on the last entry, so no row is bound past the
// list (plain "+ 5, then count - 10 when that reaches the count" leaves 126 to 128 entries with
// rows beyond the end).
void ShopGump::ScrollDown() {
  // With 23 entries and firstShown at 10, the step gives 15 but the limit is 13, so rows 13 to 22
  // are shown. With ten entries or fewer the limit is 0.
  firstShown = std::min(firstShown + kPageStep, std::max(0, listCount - kShownRows));
  RefreshShopRows();
}

void ShopGump::ScrollUp() {
  // From 13 the steps up are 8, 3 and then 0.
  firstShown = std::max(0, firstShown - kPageStep);
  RefreshShopRows();
}

// ---- the cart

int64_t ShopGump::CartTotal() const {
  int64_t total = 0;
  for (const ShopRecord& slot : cart)
    if (slot.objectType != 0) total += static_cast<int64_t>(slot.price) * slot.amount;
  return total;
}

void ShopGump::SetCartImage(int32_t slot) {
  cartSlots[static_cast<size_t>(slot)]->Bind(&cart[static_cast<size_t>(slot)]);
}

// Asks only when there is a choice: an object that does not stack, or a single counted one, gives
// 1 at once. Buying unlimited stock offers up to 50; otherwise the limit is the entry's amount,
// cut to 32767. The box starts at 1 when buying and at the full amount when selling.
int32_t ShopGump::ChooseAmount(const ShopRecord& entry) {
  const bool stackable = gObjectTypeManager != nullptr && gObjectTypeManager->IsStackable(entry.objectType);
  if (!stackable || (entry.amount <= 1 && entry.unlimited == 0)) return 1;
  // With no dispatcher the box cannot be run, and 0 makes AddToCart add nothing.
  if (gGuiEventDispatcher == nullptr) return 0;
  const int32_t counted = std::min(entry.amount, kMostPerCommand);
  const int32_t maximum = Buying() && entry.unlimited != 0 ? kMostUnlimited : counted;
  const int32_t initial = Buying() ? 1 : maximum;
  auto* box = new RangeBoxGump(Buying() ? kBuyPrompt : kSellPrompt, maximum, initial);
  return ToInt32(gGuiEventDispatcher->RunModal(box));
}

void ShopGump::AddToCart(int32_t position) {
  if (position < 0 || position >= listCount) return;
  // An emptied (sold-out) entry has nothing to put into the cart.
  if (list[static_cast<size_t>(position)].objectType == 0) return;
  const int64_t total = Buying() ? CartTotal() : 0;
  // The first free slot is looked for before the amount is asked, so a full cart opens no box.
  const auto free = std::find_if(cart.begin(), cart.end(), [](const ShopRecord& s) { return s.objectType == 0; });
  if (free == cart.end()) return;
  const auto slot = static_cast<int32_t>(free - cart.begin());
  const int32_t amount = ChooseAmount(list[static_cast<size_t>(position)]);
  // The box is modal: the shop may have gone meanwhile.
  if (current != this) return;
  if (amount == RangeBoxGump::kClosedByGame) {
    CloseGump();
    return;
  }
  if (amount <= 0) return;
  ShopRecord& entry = list[static_cast<size_t>(position)];
  // The price must fit into the gold left after the cart. With 100 gold and 60 in the cart, three
  // units at 15 cost 45, more than the 40 left, and nothing is added. The sums are in 64 bits so a
  // large price cannot wrap past this test.
  if (Buying() && static_cast<int64_t>(entry.price) * amount > static_cast<int64_t>(Gold()) - total) return;
  ShopRecord& chosen = cart[static_cast<size_t>(slot)];
  // The slot keeps its own position, since the list entry's index would make a later double click
  // on it add goods instead of removing them.
  chosen = ShopRecord{chosen.position, entry.price, amount, entry.objectId, entry.objectType, entry.unlimited};
  SetCartImage(slot);
  // Counted goods leave the list as they enter the cart, in both modes; unlimited stock stays as
  // it was.
  if (entry.unlimited == 0) {
    entry.amount -= amount;
    if (entry.amount <= 0) {
      SellOut(entry);
      SortShopList();
    }
  }
  RefreshShopRows();
}

void ShopGump::RemoveFromCart(int32_t slot) {
  if (slot < 0 || slot >= kCartSize) return;
  ShopRecord& chosen = cart[static_cast<size_t>(slot)];
  if (chosen.objectType == 0) return;
  // Finds the goods' own entry or the first free place, whichever comes first. Sold-out entries
  // sort last, so an entry that is still listed is met before a free one and the amount is merged,
  // not listed twice.
  const auto found = std::find_if(list.begin(), list.end(), [&](const ShopRecord& r) {
    return r.objectType == 0 || (r.objectType == chosen.objectType && r.objectId == chosen.objectId);
  });
  if (found == list.end()) return;
  if (found->objectType == 0) {
    *found =
        ShopRecord{found->position, chosen.price, chosen.amount, chosen.objectId, chosen.objectType, chosen.unlimited};
    // An entry coming back past the end lengthens the list, or the sort would clear it again.
    listCount = std::max(listCount, found->position + 1);
  } else if (found->unlimited == 0) {
    found->amount += chosen.amount;
  }
  Empty(chosen);
  SetCartImage(slot);
  // The slot is now empty, so it must no longer be reported as the hovered one.
  if (hoveredCartSlot == slot) hoveredCartSlot = -1;
  SortShopList();
  RefreshShopRows();
}

// Each slot's value moves into the gold as the slot is emptied, so the gold line does not jump
// when buying: 100 gold with 60 in the cart shows 40 before, and 40 after with the cart empty.
void ShopGump::ConfirmCart() {
  PacketStream* link = Link();
  for (int32_t i = 0; i < kCartSize; ++i) {
    ShopRecord& chosen = cart[static_cast<size_t>(i)];
    if (chosen.objectType == 0) continue;
    const int64_t value = static_cast<int64_t>(chosen.price) * chosen.amount;
    const auto amount = static_cast<int16_t>(std::min(chosen.amount, kMostPerCommand));
    const auto object = static_cast<uint32_t>(chosen.objectId);
    if (Buying()) {
      SetGold(ToInt32(Gold() - value));
      if (link != nullptr) WriteShopBuy(*link, object, amount);
    } else {
      SetGold(ToInt32(Gold() + value));
      if (link != nullptr) WriteShopSell(*link, object, amount);
    }
    Empty(chosen);
    SetCartImage(i);
  }
  hoveredCartSlot = -1;
}

// ---- closing

void ShopGump::CloseShop() {
  // A refused slot leaves the shop open and sends nothing, so the player can try again.
  if (gClientServices == nullptr || !gClientServices->TakeRequestSlot()) return;
  WriteShopLeave(gClientServices->Link());
  CloseGump();
}

void ShopGump::EndShop() {
  if (gClientServices != nullptr && gClientServices->TakeRequestSlot()) WriteShopLeave(gClientServices->Link());
  CloseGump();
}

// ---- input

void ShopGump::OnCommand(const GuiEvent& event) {
  switch (event.id) {
    case kOkId:
      ConfirmCart();
      return;
    case kCancelId:
      CloseShop();
      return;
    case kDownId:
      ScrollDown();
      return;
    case kUpId:
      ScrollUp();
      return;
    default:
      break;
  }
  // Rows and cart slots are told apart by the position in x, not by their ids: 7 is list entry 7,
  // 1003 is cart slot 3. The two methods check the range themselves.
  if (event.x < kCartPosition) {
    AddToCart(event.x);
  } else {
    RemoveFromCart(event.x - kCartPosition);
  }
}

void ShopGump::OnRightButton(const GuiEvent& event) {
  // Acts on the release of the button, not on the press.
  if (event.pressed == 0) CloseShop();
}

// ---- drawing

void ShopGump::Draw(int32_t x, int32_t y) {
  const int64_t total = CartTotal();
  DrawShapeNumber(shopBox, x, y);
  DrawShapeNumber(Buying() ? buyBanner : sellBanner, x + kBannerInset, y + kBannerInset);
  DrawTexts(x, y, total);
  DrawHoveredSlot(x, y);
  // With 23 entries the down arrow goes once firstShown reaches 13; with ten or fewer it stays
  // hidden.
  downArrow->hidden = listCount - kShownRows <= firstShown ? 1 : 0;
  upArrow->hidden = firstShown == 0 ? 1 : 0;
}

void ShopGump::DrawTexts(int32_t x, int32_t y, int64_t total) const {
  FontHandle font = WindowFont(kTextColour);
  // When buying, the line shows what would be left after OK; when selling, the gold held now, with
  // the proceeds shown only in the total.
  const int64_t shown = Buying() ? static_cast<int64_t>(Gold()) - total : Gold();
  DrawString(font, GoldText(shown), x + kMoneyLeft, y + kMoneyTop);
  const char* label = Buying() ? "Total Price" : "Sell Price";
  DrawAligned(font, kAlignRight, x + Width() - 8, y + kMoneyTop, "@E3%s: @F1%s", label, Amount(total).c_str());
}

std::string ShopGump::GoldText(int64_t value) {
  return "@E3Gold: @F3" + Amount(value);
}

void ShopGump::DrawHoveredSlot(int32_t x, int32_t y) const {
  if (hoveredCartSlot < 0 || hoveredCartSlot >= kCartSize) return;
  const ShopRecord& slot = cart[static_cast<size_t>(hoveredCartSlot)];
  // The hovered index can outlive the item in its slot, so an empty slot draws no name.
  if (slot.objectType == 0) return;
  FontHandle font = WindowFont(kHoveredColour);
  const std::string name = ShopListItemGump::TypeName(slot.objectType);
  const int32_t centre = x + (Width() + 1) / 2;
  if (slot.amount > 1) {
    DrawAligned(font, kAlignCentre, centre, y + kHoveredTop, "@18(@F1%s@18) @E3%s", Amount(slot.amount).c_str(),
                name.c_str());
  } else {
    DrawAligned(font, kAlignCentre, centre, y + kHoveredTop, "%s", name.c_str());
  }
}
