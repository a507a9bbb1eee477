/*
 * Lets the player name a receiver and a token amount, then writes the transfer to the server link.
 * The name is typed or comes from PickTransferPlayer after the target cursor is started; only the
 * second way gives a trust value to draw. Edits in either box reach OnCommand, which lets UpdateOk
 * show or hide the OK button, and Confirm checks everything again before sending. The window takes
 * the game keys while it is open and gives them back in OnClose.
 */
#include "screens/token_transfer.h"

#include <algorithm>
#include <array>

#include "gui/edit_box_gump.h"
#include "gui/gui_font.h"
#include "gui/gui_host.h"
#include "gui/hyper_link_button.h"
#include "gui/shape_button.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "screens/game_gui.h"
#include "screens/modal_message.h"
#include "screens/purchase_item_gump.h"
#include "screens/text_view_gump.h"
#include "shell/decimal_value.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/world_object.h"

CTokenTransfer* CTokenTransfer::current = nullptr;

namespace {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 130;
// Over the world view, beside the store window rather than under it.
constexpr int32_t kScreenLeft = 40;
constexpr int32_t kScreenTop = 150;
constexpr int32_t kLabelLeft = 10;
constexpr int32_t kBoxLeft = 76;
constexpr int32_t kTitleTop = 6;
constexpr int32_t kPlayerTop = 28;
constexpr int32_t kTokensTop = 48;
constexpr int32_t kAmountTop = 68;
constexpr int32_t kTrustTop = 88;
constexpr int32_t kButtonTop = 106;
constexpr uint8_t kLinkColour = 70, kLinkHighlight = 24;
constexpr int kTextColour = 24;
constexpr int kTitleColour = 72;
constexpr int kTrustLabelColour = 67;
constexpr int kLowTrustColour = 253;
constexpr int kFewStarsColour = 253;
constexpr int kThreeStarsColour = 67;
constexpr int kManyStarsColour = 94;

// Without client services the balance is 0, so UpdateOk keeps OK hidden and Confirm refuses.
int32_t Balance() {
  return gClientServices != nullptr ? gClientServices->tokenBalance : 0;
}

}  // namespace

CTokenTransfer::CTokenTransfer(BaseGump* parentGump)
    : PanelGump(parentGump, kId, EventLeftButton | EventMouseMove | EventCommand) {
  // The older window closes before current is replaced; its OnClose clears current only while that
  // still points to itself.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  rect = GumpRect{0, 0, kWidth - 1, kHeight - 1};
  CreateHyperLink(kLabelLeft, kPlayerTop, this, kPlayerId, "Player:", kLinkColour, kLinkHighlight);
  nameBox = CreateEditBox(this, kNameId, "", 0, kNameLength, kBoxLeft, kPlayerTop - 2, kWidth - 10, kPlayerTop + 12);
  CreateHyperLink(kLabelLeft, kTokensTop, this, kTokensLinkId, "TOKENS:", kLinkColour, kLinkHighlight);
  // Typed as text: what is not a number reads as none, and OK says so.
  amountBox =
      CreateEditBox(this, kAmountId, "", 0, kAmountLength, kBoxLeft, kAmountTop - 2, kBoxLeft + 90, kAmountTop + 12);
  CreateHyperLink(kWidth - 100, kTrustTop, this, kRequestTrustId, "Request Trust", kLinkColour, kLinkHighlight);
  ok = CreateShapeButton(kWidth - 90, kButtonTop, this, kOkId, "ok2_up", "ok2_down");
  // Both boxes start empty, so OK stays hidden until UpdateOk finds a valid entry.
  ok->hidden = 1;
  CreateShapeButton(kWidth - 50, kButtonTop, this, kCancelId, "cancel2_up", "cancel2_down");
  MoveTo(kScreenLeft, kScreenTop);
  // The boxes take the keyboard, so the world's keys wait until the window closes.
  if (gGuiHost != nullptr) gGuiHost->SetGameKeys(false);
  nameBox->SetFocus();
}

void CTokenTransfer::OnClose() {
  if (current == this) current = nullptr;
  if (gGuiHost != nullptr) gGuiHost->SetGameKeys(true);
  if (parent != nullptr) parent->SetFocus();
  // UpdateOk and Confirm test these pointers, so a call after closing returns early instead of
  // reaching the controls.
  nameBox = nullptr;
  amountBox = nullptr;
  ok = nullptr;
}

void CTokenTransfer::OnCommand(const GuiEvent& event) {
  // Matching the source against the two boxes is what makes the cast below valid. An event without
  // text moves the focus to the other box; one with text counts as an edit.
  if (event.source != nullptr && (event.source == nameBox || event.source == amountBox)) {
    const auto* box = static_cast<const EditBoxGump*>(event.source);
    if (event.text == nullptr) {
      SwapFocus(box);
      return;
    }
    // Trust belongs to the picked player, so an edited name makes it unknown again, and -1 keeps
    // Draw from showing it.
    if (box == nameBox) trust = -1;
    UpdateOk();
    return;
  }
  switch (static_cast<int32_t>(event.value)) {
    case kPlayerId:
      AddText(CurrentTextView(), "@C4Select a player you wish to transfer tokens to...\n");
      if (GameGUI* game = GameGUI::Current()) game->StartTokenTransferCursor();
      return;
    case kTokensLinkId:
      OpenStoreWebPage();
      return;
    case kCancelId:
      CloseGump();
      return;
    case kOkId:
      Confirm();
      return;
    default:
      // "Request Trust" asks nothing of anyone.
      return;
  }
}

void CTokenTransfer::SwapFocus(const EditBoxGump* from) {
  EditBoxGump* to = from == nameBox ? amountBox : nameBox;
  if (to != nullptr) to->SetFocus();
}

// With a balance of 50, an amount of 50 shows OK, while 0 or 51 hides it.
void CTokenTransfer::UpdateOk() {
  if (ok == nullptr || nameBox == nullptr || amountBox == nullptr) return;
  const int32_t amount = DecimalValue(amountBox->Text());
  const bool valid = nameBox->TextLength() > 0 && amount > 0 && amount <= Balance();
  ok->hidden = valid ? 0 : 1;
}

void CTokenTransfer::PickTransferPlayer(int32_t id) {
  ObjectDatabaseManager* objects = gObjectDatabaseManager;
  const GameGUI* game = GameGUI::Current();
  // The player may be known by the character's id or the body's, so both are refused as receivers.
  const bool own = game != nullptr && (id == game->characterId || id == game->bodyId);
  if (objects == nullptr || id == 0 || !objects->IsObjectInUse(id) || own) {
    AddText(CurrentTextView(), "@C4Invalid Player\n");
    return;
  }
  nameBox->SetFocus();
  nameBox->ReplaceText(objects->GetObjectName(id));
  const WorldObject* object = objects->FindObject(id);
  // Set after ReplaceText, because an event from the name box resets trust to -1 and would wipe an
  // earlier value. An object without the titled flag gets 0, which is drawn as "Low Trust", unlike
  // -1, which draws nothing.
  trust = object != nullptr && objects->TestObjectFlags(id, kObjectTitled) != 0 ? object->titleValue : 0;
  UpdateOk();
}

void CTokenTransfer::Confirm() {
  if (nameBox == nullptr || amountBox == nullptr) return;
  // The balance is read afresh, since it may have changed after UpdateOk last ran. The first
  // failing check picks the message, so a player with no tokens hears that before anything about
  // the name or amount.
  const int32_t balance = Balance();
  const int32_t amount = DecimalValue(amountBox->Text());
  const char* refusal = nullptr;
  if (balance <= 0) {
    refusal = "You do not have any tokens to transfer";
  } else if (nameBox->TextLength() == 0) {
    refusal = "You must enter a character name";
  } else if (amount < 1) {
    refusal = "You must enter a valid quantity";
  } else if (amount > balance) {
    refusal = "You do not have enough tokens";
  }
  if (refusal != nullptr) {
    ShowMessage(refusal);
    return;
  }
  if (gClientServices != nullptr) WriteTokenTransfer(gClientServices->Link(), nameBox->Text(), amount);
  CloseGump();
}

void CTokenTransfer::Draw(int32_t x, int32_t y) {
  DrawBoxFrame(frame, x, y, Width(), Height());
  FontHandle font = WindowFont(kTitleColour);
  DrawString(font, "Transfer Tokens", x + kLabelLeft, y + kTitleTop);
  font.colour = kTextColour;
  const BaseGump* tokens = FindChild(kTokensLinkId);
  // The balance follows the link's text, 6 pixels past its right edge, or falls back to the column
  // of the boxes.
  const int32_t balanceLeft = tokens != nullptr ? tokens->rect.right + 6 : kBoxLeft;
  DrawFormatted(font, x + balanceLeft, y + kTokensTop, "%i", Balance());
  DrawString(font, "# tokens:", x + kLabelLeft, y + kAmountTop);
  if (trust >= 0) DrawTrust(x + kLabelLeft, y + kTrustTop);
}

int32_t CTokenTransfer::StarCount(int32_t trustValue) {
  // A trust of millions would be millions of glyphs a frame: the stars stop at the window's room.
  return std::clamp(trustValue, 0, kMaxStars);
}

void CTokenTransfer::DrawTrust(int32_t x, int32_t y) const {
  FontHandle font = WindowFont(kTrustLabelColour);
  DrawString(font, "Trust Level:", x, y);
  const int32_t left = x + TextWidth(font, "Trust Level:") + 6;
  if (trust == 0) {
    font.colour = kLowTrustColour;
    DrawString(font, "Low Trust", left, y);
    return;
  }
  // The colour goes by the full trust value, not the number of stars: 2 gives the first colour, 3
  // the second, 4 and more the third.
  font.colour = trust <= 2 ? kFewStarsColour : (trust == 3 ? kThreeStarsColour : kManyStarsColour);
  const int32_t stars = StarCount(trust);
  // Zero-filled and one longer than the most stars, so the text stays terminated: a trust of 12
  // writes ten stars and leaves the last zero.
  std::array<char, kMaxStars + 1> text{};
  std::fill_n(text.begin(), stars, '*');
  DrawString(font, text.data(), left, y);
}
