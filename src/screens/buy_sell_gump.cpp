/*
 * Asks one question in a blocking dialog and turns the answer into one of two server requests.
 * Construction replaces a question already open, begins the blocking dialog and places the
 * buttons. A click reaches OnCommand, which sends the request and closes the gump, and OnClose
 * ends the blocking dialog.
 */
#include "screens/buy_sell_gump.h"

#include "gui/button_gump.h"
#include "gui/dialog_support.h"
#include "gui/gui_font.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/primitives.h"

BuySellGump* BuySellGump::current = nullptr;

namespace {

constexpr int32_t kButtonTop = 32;
constexpr int32_t kGap = 8;
constexpr int kTextColour = 24;
constexpr uint8_t kFillColour = 0;
constexpr uint8_t kOutlineColour = 2;
constexpr int kAlignCentre = 2;

}  // namespace

BuySellGump::BuySellGump() : BaseGump(nullptr, kId, EventCommand) {
  // The older question closes first, so that its OnClose ends its own blocking dialog before this
  // one begins.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  BeginBlockingDialog(true);
  rect = GumpRect{0, 0, kWidth, kHeight};
  CentreOnScreen(this);
  ButtonGump* buy = CreateButton(0, kButtonTop, this, kBuyId, "BUY");
  const int32_t w = buy->Width();
  // With w = 40, BUY starts at 92 - 20 - 8 = 64 and SELL at 92 + 20 + 8 = 120, which leaves 16
  // between them. Both positions use BUY's width.
  buy->MoveTo((kWidth - w) / 2 - (w + 1) / 2 - kGap, kButtonTop);
  CreateButton((kWidth - w) / 2 + (w + 1) / 2 + kGap, kButtonTop, this, kSellId, "SELL");
}

// Either answer is a request the server answers with the shop; while one is pending the click
// does nothing and the question stays.
void BuySellGump::OnCommand(const GuiEvent& event) {
  if (event.id != kBuyId && event.id != kSellId) return;
  // Tested after the id, so that an unrelated command takes no request slot.
  if (gClientServices == nullptr || !gClientServices->TakeRequestSlot()) return;
  if (event.id == kBuyId) {
    WriteShopBuyList(gClientServices->Link());
  } else {
    WriteShopSellList(gClientServices->Link());
  }
  CloseGump();
}

void BuySellGump::OnClose() {
  EndBlockingDialog(true);
  if (current == this) current = nullptr;
}

void BuySellGump::Draw(int32_t x, int32_t y) {
  FillRect(kFillColour, x, y, x + Width(), y + Height());
  FrameRect(kOutlineColour, x, y, x + Width(), y + Height());
  FontHandle font = WindowFont(kTextColour);
  DrawAligned(font, kAlignCentre, x + (Width() + 1) / 2, y + 16, "%s", "        Buy or Sell?        ");
}
