/*
 * Runs a modal box in which the player picks an amount by button or keyboard. The constructor
 * sizes the box from its background image, places the buttons and registers the box in current;
 * OnCommand and OnKey then edit the stored amount. Ok, Enter, cancel and Escape all end in Finish,
 * which posts the result and closes the box, and OnClose ends the blocking state begun in the
 * constructor.
 */
#include "gui/range_box_gump.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "gui/dialog_support.h"
#include "gui/format_thousands.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/shape_button.h"
#include "render/shape_manager.h"
#include "gui/components.h"
#include "render/components.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr int kAlignCentre = 2;
constexpr int32_t kPromptColour = 24;
constexpr int32_t kPlainLimit = 999;

struct ImageButton {
  int32_t id;
  std::string_view normal;
  std::string_view pushed;
  int32_t x;  // from the left, or from the right edge when fromRight
  int32_t y;
  bool fromRight;
};
constexpr std::array<ImageButton, 5> kButtons{{
    {RangeBoxGump::kMinusId, "sub_up", "sub_down", 40, 38, false},
    {RangeBoxGump::kPlusId, "add_up", "add_down", 145, 38, false},
    {RangeBoxGump::kAllId, "all_up", "all_down", 165, 38, false},
    {RangeBoxGump::kOkId, "ok2_up", "ok2_down", 30, 48, true},
    {RangeBoxGump::kCancelId, "cancel2_up", "cancel2_down", 30, 12, true},
}};

}  // namespace

RangeBoxGump* RangeBoxGump::current = nullptr;

RangeBoxGump::RangeBoxGump(const char* promptText, int32_t most, int32_t initialAmount)
    : PanelGump(nullptr, kId, EventLeftButton | EventKey),
      prompt(promptText),
      amount(initialAmount),
      minimum(1),
      maximum(most) {
  current = this;
  keyLock = 0;
  background = FindShape("RangeBox");
  const uint8_t* frame = gShapeManager ? gShapeManager->ImageFrame(background) : nullptr;
  // Edges are inclusive, so an image 200 pixels wide gives right = 199. This must come before the
  // button loop and CentreOnScreen, which depend on the size.
  rect = frame ? GumpRect{0, 0, FrameWidth(frame) - 1, FrameHeight(frame) - 1} : GumpRect{0, 0, 0, 0};
  BeginBlockingDialog(true);
  for (const ImageButton& button : kButtons) {
    // With right = 199, the ok button's 30 puts its left edge at 169.
    const int32_t x = button.fromRight ? rect.right - button.x : button.x;
    CreateShapeButton(x, button.y, this, button.id, button.normal, button.pushed);
  }
  CentreOnScreen(this);
}

int32_t RangeBoxGump::ClampedAmount() {
  // Backspace can leave the amount at 0, below the minimum; confirming then yields 1.
  return std::max(std::min(amount.Get(), maximum.Get()), minimum.Get());
}

void RangeBoxGump::Finish(intptr_t value) {
  PostModalResult(this, value);
  CloseGump();
}

void RangeBoxGump::OnCommand(const GuiEvent& event) {
  const int32_t now = amount.Get();
  switch (event.id) {
    case kMinusId:
      // The strict comparison also makes minus do nothing at 0, the value Backspace can leave,
      // while plus goes from 0 to 1.
      if (now > minimum.Get()) amount.Set(now - 1);
      return;
    case kPlusId:
      if (now < maximum.Get()) amount.Set(now + 1);
      return;
    case kAllId:
      amount.Set(maximum.Get());
      return;
    case kOkId:
      amount.Set(ClampedAmount());
      Finish(amount.Get());
      return;
    case kCancelId:
      Finish(kCancelled);
      return;
    default:
      return;
  }
}

void RangeBoxGump::OnKey(const GuiEvent&) {
  // Without a dispatcher the character is 0, which matches no case and is ignored.
  const uint8_t c = gGuiEventDispatcher ? gGuiEventDispatcher->TypedChar() : 0;
  if (c >= '0' && c <= '9') {
    // Widened so that a long run of digits cannot overflow before the maximum holds it.
    const int64_t typed = static_cast<int64_t>(amount.Get()) * 10 + (c - '0');
    // Each digit is limited at once: with a maximum of 60, typing 5 after 12 gives 125, held at
    // 60. Typing 0 when the amount is 0 gives the minimum, 1.
    const int64_t held = std::max<int64_t>(std::min<int64_t>(typed, maximum.Get()), minimum.Get());
    amount.Set(static_cast<int32_t>(held));
    return;
  }
  switch (c) {
    case kBackspace:
      // Integer division drops the last digit: 47 becomes 4, then 0. The minimum is deliberately
      // not applied here, because a remaining 1 would turn a following 5 into 15.
      if (amount.Get() != 0) amount.Set(amount.Get() / 10);
      return;
    case kEnter:
      amount.Set(ClampedAmount());
      Finish(amount.Get());
      return;
    case kEscape:
      Finish(kCancelled);
      return;
    default:
      return;
  }
}

void RangeBoxGump::OnClose() {
  EndBlockingDialog(true);
  // A newer box may already have replaced current in its constructor; closing the older one must
  // not clear that pointer.
  if (current == this) current = nullptr;
}

void RangeBoxGump::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(background, x, y);
  const int32_t centre = x + (Width() + 1) / 2;
  FontHandle font = WindowFont(kPromptColour);
  // The prompt goes through "%s" so that a percent sign in it is not read as a format.
  DrawAligned(font, kAlignCentre, centre - 21, y + 12, "%s", prompt ? prompt : "");
  const int32_t shown = amount.Get();
  // 1000 and above are drawn through FormatThousands. An amount of 0 draws nothing, so the field
  // looks empty once its digits are erased.
  if (shown > kPlainLimit) {
    DrawAligned(font, kAlignCentre, centre - 24, y + 42, "@F1%s", FormatThousands(shown).c_str());
  } else if (shown >= 1) {
    DrawAligned(font, kAlignCentre, centre - 24, y + 42, "@F1%d", static_cast<int>(shown));
  }
}

void CancelRangeBox() {
  // Does nothing when no box is open.
  if (RangeBoxGump* box = RangeBoxGump::Current()) box->Finish(RangeBoxGump::kClosedByGame);
}
