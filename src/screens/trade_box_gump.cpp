/*
 * Runs the trade window: the partner's offer, the player's own offer and a scrolling column of
 * items to offer. The slot buttons are bound to records in three arrays, so a change to a record
 * or to the scroll position is followed by RefreshTradeSlots. An offer moves an entry from the
 * column into the player's grid. Lock, accept and cancel go to the server as commands, and
 * acceptPhase decides which of them is open at the moment. While requestPending is set in the
 * client services, those buttons and double clicks on slots are ignored.
 */
#include "screens/trade_box_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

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
#include "net/wire_constants.h"
#include "net/wire_layout.h"
#include "render/primitives.h"
#include "render/shape_manager.h"
#include "screens/trade_button_gump.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/object_type_manager.h"

TradeBoxGump* TradeBoxGump::current = nullptr;

namespace {

constexpr const char* kQuantityPrompt = "Select Quantity";
constexpr int kNameColour = 2;
constexpr int kAmountColour = 13;
constexpr int kHoverColour = 14;
constexpr int32_t kCharWidth = 6;
constexpr int32_t kHoverWidth = 167;
constexpr uint8_t kStippleColour = 8;
constexpr int32_t kStipplePitch = 3;
// The greyed areas of the two grids, relative to the window.
constexpr int32_t kGridTop = 36, kGridBottom = 145;
constexpr int32_t kTheirGridLeft = 8, kTheirGridRight = 97;
constexpr int32_t kMyGridLeft = 106, kMyGridRight = 195;
constexpr int32_t kGridLeftTheirs = 11, kGridLeftMine = 109, kGridTopSlots = 58, kSlotPitch = 22;
constexpr int32_t kColumnPitch = 19;
constexpr int32_t kAcceptTop = 165, kCancelLeft = 159, kOkLeft = 176;
constexpr GumpRect kFallbackRect{0, 0, 231, 215};

// The client's knowledge of its objects for the command's layout: whether an object's type
// stacks, so an offer carries an amount exactly when the server will read one.
class ObjectKnowledge final : public wire::LayoutContext {
public:
  bool IsStackableObject(int64_t id) const override {
    if (gObjectDatabaseManager == nullptr || gObjectTypeManager == nullptr) return false;
    return gObjectTypeManager->IsStackable(gObjectDatabaseManager->GetObjectType(static_cast<int32_t>(id)));
  }
};

bool Stackable(int32_t type) {
  return gObjectTypeManager != nullptr && gObjectTypeManager->IsStackable(type);
}

// Missing client services count as pending, so a false answer also promises that gClientServices
// is not null. SendThrottled and SlotDoubleClicked rely on that when they set the flag.
bool RequestPending() {
  return gClientServices == nullptr || gClientServices->requestPending != 0;
}

// Marks a request pending and sends a trade command; false (nothing sent) while one is pending.
bool SendThrottled(uint8_t subCode) {
  if (RequestPending()) return false;
  gClientServices->requestPending = 1;
  WriteTradeAction(gClientServices->Link(), subCode, 0, 0, ObjectKnowledge());
  return true;
}

// Sends without looking at requestPending. For an offer or a withdrawal the double click has
// already set the flag, and a throttled send would refuse; releasing the lock and asking to end
// the trade go out even while another request waits.
void SendAction(uint8_t subCode, int32_t object = 0, int32_t amount = 0) {
  if (gClientServices != nullptr)
    WriteTradeAction(gClientServices->Link(), subCode, static_cast<uint32_t>(object), amount, ObjectKnowledge());
}

}  // namespace

TradeBoxGump::TradeBoxGump(const char* partnerName)
    : BaseGump(nullptr, kId, EventLeftButton | EventMouseMove | EventKey | EventCommand) {
  keyLock = 0;
  // A null name becomes an empty one, and a long name is cut to the buffer with its terminator
  // kept.
  std::snprintf(partner.data(), partner.size(), "%s", partnerName != nullptr ? partnerName : "");
  // Paired with EndBlockingDialog in OnClose.
  BeginBlockingDialog(true);
  SetFocus();
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  background = FindShape("Trade Window");
  // The controls are placed from Width() and Height(), so the rectangle comes before
  // CreateControls, and the slots can be bound only once their buttons exist.
  rect = ShapeRect(background, kFallbackRect);
  MoveTo(kLeft, kTop);
  CreateControls();
  RefreshTradeSlots();
}

// Fills slotButtons in a fixed order: their slots, the player's slots, then the shown column
// entries. RefreshTradeSlots finds buttons by that order, so the loops must not be swapped. The
// grids are four slots wide: slot 5 of their grid is column 1, row 1, at x 11 + 22 = 33 and y 58 +
// 22 = 80.
void TradeBoxGump::CreateControls() {
  const int32_t w = Width();
  const int32_t h = Height();
  size_t next = 0;
  for (int32_t slot = 0; slot < kSlots; ++slot)
    slotButtons[next++] = new TradeButtonGump(this, kTheirFirstId + slot, kGridLeftTheirs + kSlotPitch * (slot % 4),
                                              kGridTopSlots + kSlotPitch * (slot / 4));
  for (int32_t slot = 0; slot < kSlots; ++slot)
    slotButtons[next++] = new TradeButtonGump(this, kMyFirstId + slot, kGridLeftMine + kSlotPitch * (slot % 4),
                                              kGridTopSlots + kSlotPitch * (slot / 4));
  for (int32_t i = 0; i < kShownEntries; ++i)
    slotButtons[next++] = new TradeButtonGump(this, kColumnFirstId + i, w - 28, kGridTopSlots + kColumnPitch * i);
  CreateShapeButton(w - 28, 38, this, kUpId, "arrow_up_butt_up", "arrow_up_butt_down")->hidden = 1;
  CreateShapeButton(w - 28, h - 28, this, kDownId, "arrow_down_butt_up", "arrow_down_butt_down")->hidden = 1;
  // The unlocked and locked buttons share one place, as do OK and accepted below; their hidden
  // flags choose what is seen there.
  CreateShapeButton(w - 28, 9, this, kUnlockedId, "unlock_up", "unlock_down");
  CreateShapeButton(w - 28, 9, this, kLockedId, "lock_down", "lock_up")->hidden = 1;
  CreateShapeButton(kCancelLeft, kAcceptTop, this, kCancelId, "cancel2_up", "cancel2_down")->hidden = 1;
  CreateShapeButton(kOkLeft, kAcceptTop, this, kOkId, "ok2_up", "ok2_down")->hidden = 1;
  CreateShapeButton(kOkLeft, kAcceptTop, this, kAcceptedId, "ok2_down", "ok2_up")->hidden = 1;
}

void TradeBoxGump::OnClose() {
  if (current == this) current = nullptr;
  EndBlockingDialog(true);
  // RefreshTradeSlots returns at the first null button, so a late update from the server does not
  // touch the closed controls.
  slotButtons.fill(nullptr);
}

// ---- controls

bool TradeBoxGump::Shown(int32_t controlId) const {
  const BaseGump* control = FindChild(controlId);
  return control != nullptr && control->hidden == 0;
}

void TradeBoxGump::Show(int32_t controlId, bool shown) {
  if (BaseGump* control = FindChild(controlId)) control->hidden = shown ? 0 : 1;
}

void TradeBoxGump::RefreshTradeSlots() {
  for (int32_t i = 0; i < kSlots; ++i) {
    if (slotButtons[static_cast<size_t>(i)] == nullptr) return;
    slotButtons[static_cast<size_t>(i)]->Bind(&theirs[static_cast<size_t>(i)]);
    slotButtons[static_cast<size_t>(kSlots + i)]->Bind(&mine[static_cast<size_t>(i)]);
  }
  for (int32_t i = 0; i < kShownEntries; ++i) {
    const int32_t entry = firstShown + i;
    // Past the end of the array the button is bound to null rather than to a record outside it.
    TradeItem* record = entry < kColumnEntries ? &column[static_cast<size_t>(entry)] : nullptr;
    slotButtons[static_cast<size_t>(2 * kSlots + i)]->Bind(record);
  }
  // The record under the mouse may have moved or been cleared, so the old name and amount are
  // dropped.
  ClearHover();
}

void TradeBoxGump::ShowHover(const TradeItem& record) {
  const ObjectType* type = gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(record.type) : nullptr;
  hoverName.fill('\0');
  // The precision from strnlen keeps the copy inside the type's name array even when the name
  // fills it without a terminator. An unknown type or type 0 leaves the name empty.
  if (type != nullptr && record.type != 0)
    std::snprintf(hoverName.data(), hoverName.size(), "%.*s",
                  static_cast<int>(strnlen(type->name.data(), type->name.size())), type->name.data());
  hoverAmount = record.amount;
}

void TradeBoxGump::ClearHover() {
  hoverName.fill('\0');
  hoverAmount = 0;
}

// ---- the server's side

void TradeBoxGump::AddTradeInventoryItem(int32_t objectId, int32_t amount) {
  acceptPhase = 0;
  ObjectDatabaseManager* objects = gObjectDatabaseManager;
  const bool known = objects != nullptr && objectId != 0 && objects->IsObjectInUse(objectId) &&
                     objects->TestObjectFlags(objectId, kObjectInUse) != 0 && objects->GetObjectType(objectId) != 0;
  if (known && columnCount < kColumnEntries) {
    column[static_cast<size_t>(columnCount)].Set(objects->GetObjectType(objectId), amount, objectId);
    ++columnCount;
  }
  RefreshTradeSlots();
}

void TradeBoxGump::SetTheirItem(int32_t slot, int32_t type, int32_t amount) {
  acceptPhase = 0;
  // Their records carry object 0: the window knows only the type and amount of what the partner
  // offers.
  if (slot >= 0 && slot < kSlots) theirs[static_cast<size_t>(slot)].Set(type, amount, 0);
  RefreshTradeSlots();
}

void TradeBoxGump::ClearTheirItem(int32_t slot) {
  acceptPhase = 0;
  if (slot >= 0 && slot < kSlots) theirs[static_cast<size_t>(slot)].Clear();
  RefreshTradeSlots();
}

void TradeBoxGump::SetTheirLock(int32_t value) {
  theirLock = value;
  acceptPhase = 0;
}

void TradeBoxGump::ReleaseMyLock() {
  // Without a lock there is nothing to release, so a repeated call sends no second command.
  if (myLock == 0) return;
  myLock = 0;
  Show(kLockedId, false);
  Show(kUnlockedId, true);
  acceptPhase = 0;
  SendAction(kTradeReleaseLock);
}

// 1 replaces the lock buttons with cancel and OK; 0 returns to the unlocked state and drops both
// locks. Another value is only stored, though OnCommand treats anything but 0 as open for
// accepting.
void TradeBoxGump::SetAcceptPhase(int32_t value) {
  acceptPhase = value;
  if (value == 1) {
    Show(kUnlockedId, false);
    Show(kLockedId, false);
    Show(kCancelId, true);
    Show(kOkId, true);
  } else if (value == 0) {
    Show(kUnlockedId, true);
    for (int32_t id : {kLockedId, kCancelId, kOkId, kAcceptedId}) Show(id, false);
    myLock = 0;
    theirLock = 0;
  }
}

// ---- the player's side

void TradeBoxGump::SlotDoubleClicked(int32_t slotId) {
  // Their slots have the ids below kMyFirstId and cannot be taken from, and a locked offer cannot
  // be changed.
  if (slotId < kMyFirstId || myLock != 0 || RequestPending()) return;
  gClientServices->requestPending = 1;
  if (slotId < kColumnFirstId) {
    WithdrawItem(slotId - kMyFirstId);
  } else if (slotId < kColumnFirstId + kShownEntries) {
    // The button's place is turned into a column index: the third shown button with firstShown 3
    // offers entry 3 + 2 = 5.
    OfferItem(firstShown + (slotId - kColumnFirstId));
  }
}

void TradeBoxGump::WithdrawItem(int32_t slot) {
  TradeItem& record = mine[static_cast<size_t>(slot)];
  if (record.type == 0) return;
  acceptPhase = 0;
  // Sent before Clear, which would lose the object id the command needs.
  SendAction(kTradeTakeBack, record.object);
  record.Clear();
  RefreshTradeSlots();
}

// Answers how many to offer, with 0 meaning no offer. An item that does not stack, or a stack of
// one, gives 1 without asking; for a stack of 20, a choice of 25 is cut to 20.
int32_t TradeBoxGump::ChooseAmount(const TradeItem& entry) {
  if (!Stackable(entry.type) || entry.amount <= 1) return 1;
  if (gGuiEventDispatcher == nullptr) return 0;
  auto* box = new RangeBoxGump(kQuantityPrompt, entry.amount, entry.amount);
  // The box takes the typed digits while it is open; the window has the keys again after.
  box->SetFocus();
  const intptr_t chosen = gGuiEventDispatcher->RunModal(box);
  // The window may have closed while the box ran. Comparing the static current with this reads no
  // member, so it comes before SetFocus.
  if (current == this) SetFocus();
  // Cancelled (-1), taken back by the game (-666) or nothing chosen: no offer.
  if (chosen <= 0) return 0;
  return static_cast<int32_t>(std::min<intptr_t>(chosen, entry.amount));
}

void TradeBoxGump::OfferItem(int32_t index) {
  if (index < 0 || index >= columnCount) return;
  // A copy, because ChooseAmount reads the amount again after its modal box returns, when this
  // window and its column may be gone.
  const TradeItem entry = column[static_cast<size_t>(index)];
  if (entry.type == 0) return;
  const int32_t amount = ChooseAmount(entry);
  // The box is modal: the trade may have ended while it was open.
  if (current != this || amount <= 0) return;
  SendAction(kTradeOfferItem, entry.object, amount);
  acceptPhase = 0;
  TradeItem offered = entry;
  offered.amount = amount;
  offered.type = gObjectDatabaseManager != nullptr ? gObjectDatabaseManager->GetObjectType(entry.object) : 0;
  PutIntoMyGrid(offered);
  RemoveColumnEntry(index);
  RefreshTradeSlots();
}

void TradeBoxGump::PutIntoMyGrid(const TradeItem& offered) {
  for (TradeItem& slot : mine) {
    // Amount 0 marks a free slot; OfferItem passes at least 1, so a filled slot is not taken
    // twice.
    if (slot.amount != 0) continue;
    slot.Set(offered.type, offered.amount, offered.object);
    return;
  }
}

// Expects an index below columnCount, which OfferItem has checked. Removing entry 1 of 5 moves
// entries 2 to 4 down by one and clears the last, so the column stays without gaps and
// AddTradeInventoryItem can append at columnCount.
void TradeBoxGump::RemoveColumnEntry(int32_t index) {
  for (int32_t i = index + 1; i < columnCount; ++i) column[static_cast<size_t>(i - 1)] = column[static_cast<size_t>(i)];
  --columnCount;
  column[static_cast<size_t>(columnCount)].Clear();
  // The shown part keeps within the column as it shortens.
  firstShown = std::max(0, std::min(firstShown, columnCount - kShownEntries));
}

void TradeBoxGump::Scroll(int32_t step) {
  if (myLock != 0) return;
  // With two entries more than fit, last is 2, so a further step down from 2 stays there; a column
  // that fits gives 0.
  const int32_t last = std::max(0, columnCount - kShownEntries);
  firstShown = std::clamp(firstShown + step, 0, last);
  RefreshTradeSlots();
  UpdateArrows();
}

void TradeBoxGump::OnCommand(const GuiEvent& event) {
  // The control's number is taken from id, or from value when id is negative.
  switch (event.id >= 0 ? event.id : static_cast<int32_t>(event.value)) {
    case kUpId:
      Scroll(-1);
      return;
    case kDownId:
      Scroll(1);
      return;
    case kUnlockedId:
      // The phase is tested first because SendThrottled marks a request pending as it sends. The
      // buttons change only when the command really went out.
      if (acceptPhase != 0 || !SendThrottled(kTradeLockOffer)) return;
      myLock = 1;
      Show(kUnlockedId, false);
      Show(kLockedId, true);
      return;
    case kOkId:
      if (acceptPhase == 0 || !SendThrottled(kTradeAccept)) return;
      // Cancel stays visible, and the accepted button that takes the place of OK cancels too, so
      // an acceptance can still be withdrawn.
      for (int32_t id : {kUnlockedId, kLockedId, kOkId}) Show(id, false);
      Show(kAcceptedId, true);
      return;
    case kCancelId:
    case kAcceptedId:
      if (acceptPhase == 0 || !SendThrottled(kTradeCancelAcceptance)) return;
      acceptPhase = 0;
      Show(kLockedId, false);
      Show(kUnlockedId, true);
      for (int32_t id : {kCancelId, kOkId, kAcceptedId}) Show(id, false);
      return;
    default:
      // The locked-state button only shows the lock: the server releases it (sub-code 5).
      return;
  }
}

void TradeBoxGump::OnKey(const GuiEvent&) {
  constexpr uint8_t kEscape = 27;
  const uint8_t typed = gGuiEventDispatcher != nullptr ? gGuiEventDispatcher->TypedChar() : 0;
  // Only a request: the window stays until the server ends the trade.
  if (typed == kEscape) SendAction(kTradeEnd);
}

// ---- drawing

void TradeBoxGump::UpdateArrows() {
  Show(kUpId, firstShown > 0 && myLock == 0);
  // Down needs entries below the shown part: with one more than fits, it shows at firstShown 0 and
  // hides at 1.
  Show(kDownId, columnCount > kShownEntries && columnCount - firstShown > kShownEntries && myLock == 0);
}

// Expects x to be the left edge the caller has already centred. The name goes through "%s", so a
// percent sign in it is not read as a format.
void TradeBoxGump::DrawCentred(int colour, int32_t x, int32_t y, const char* text) const {
  FontHandle font = WindowFont(colour);
  DrawFormatted(font, x, y, "%s", text);
}

void TradeBoxGump::Stipple(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  for (int32_t y = top; y <= bottom; ++y) {
    // Every second row starts 2 pixels in, which staggers the dots: x offsets 0, 3, 6 on one row
    // and 2, 5, 8 on the next.
    const int32_t start = left + ((y - top) % 2 == 0 ? 0 : 2);
    // The pixel writer keeps to the clip rectangle.
    for (int32_t x = start; x <= right; x += kStipplePitch) PutPixel(x, y, kStippleColour);
  }
}

void TradeBoxGump::Draw(int32_t x, int32_t y) {
  const int32_t w = Width();
  const int32_t h = Height();
  DrawShapeNumber(background, x, y);
  // Counts 6 pixels for each character, so a hover name of 8 is 48 wide and starts at (167 - 48) /
  // 2 = 59.
  const auto width = [](const char* text) { return kCharWidth * static_cast<int32_t>(std::strlen(text)); };
  DrawCentred(kNameColour, x + (w - width(partner.data()) - 21) / 2, y + 12, partner.data());
  // An amount of 0 or 1 draws no number; from 1000 on it goes through FormatThousands.
  if (hoverAmount > 1) {
    const std::string amount = hoverAmount > 999 ? FormatThousands(hoverAmount) : std::to_string(hoverAmount);
    DrawCentred(kAmountColour, x + (kHoverWidth - width(amount.c_str())) / 2, y + h - 44, amount.c_str());
  }
  DrawCentred(kHoverColour, x + (kHoverWidth - width(hoverName.data())) / 2, y + h - 29, hoverName.data());
  // Set on each draw, since AddTradeInventoryItem and OfferItem change the column's length without
  // updating the arrows.
  UpdateArrows();
  if (theirLock != 0) Stipple(x + kTheirGridLeft, y + kGridTop, x + kTheirGridRight, y + kGridBottom);
  if (myLock != 0) Stipple(x + kMyGridLeft, y + kGridTop, x + kMyGridRight, y + kGridBottom);
}
