#include "gui/range_gump.h"

#include "gui/button_gump.h"
#include "gui/dialog_answer_listener.h"
#include "gui/dialog_support.h"
#include "gui/edit_box_gump.h"
#include "gui/gui_font.h"
#include "gui/scroll_bar.h"
#include "render/primitives.h"
#include "shell/system_services.h"

namespace {

constexpr int32_t kFieldLength = 8;
constexpr int32_t kTitleColour = 241;
constexpr uint8_t kOutlineColour = 2;

}  // namespace

RangeGump* RangeGump::current = nullptr;

RangeGump::RangeGump(int32_t most, int32_t initialAmount, DialogAnswerListener* answerTo)
    : PanelGump(nullptr, kId, EventLeftButton), amount(initialAmount), minimum(0), maximum(most), listener(answerTo) {
  // A new question from the server takes the place of one still open: two panels would each hand
  // the game keys back when the first of them closed.
  if (current) current->CloseGump();
  current = this;
  rect = GumpRect{0, 0, 256, 64};
  ButtonGump* ok = CreateButton(100, 44, this, kOkId, "Ok");
  ok->MoveTo((Width() - ok->Width()) / 2, 44);
  EditBoxGump* field = CreateEditBox(this, kFieldId, "", 1, kFieldLength, 0, 0, 64, 12);
  field->MoveTo(128, 8);
  SetPromptNumber(this, amount.Get());
  field->SetFocus();
  auto* slider = new ScrollBar(this, kSliderId, maximum.Get(), (Width() + 1) - 32);
  slider->MoveTo(16, 28);
  SetScrollPosition(slider, amount.Get(), true);
  BeginBlockingDialog(true);
  CentreOnScreen(this);
}

ScrollBar* RangeGump::Slider() const {
  return dynamic_cast<ScrollBar*>(FindChild(kSliderId));
}

EditBoxGump* RangeGump::Field() const {
  return PromptField(this);
}

void RangeGump::AnswerAndClose() {
  if (listener) {
    listener->OnAmountAnswer(amount.Get());
  } else {
    Trace("RangeGump - no connection, amount %d not sent", static_cast<int>(amount.Get()));
  }
  CloseGump();
}

void RangeGump::OnCommand(const GuiEvent& event) {
  switch (event.id) {
    case kSliderId:
      amount.Set(event.x);
      SetPromptNumber(this, amount.Get());
      return;
    case kFieldId: {
      // Tab notifies without a text: the field still shows the amount, so the amount stays.
      if (!event.text) return;
      // The typed amount is sent as typed; only the slider's thumb is held to the maximum.
      amount.Set(event.y);
      const EditBoxGump* field = Field();
      if (field && field->HasFocus()) {
        SetScrollPosition(Slider(), amount.Get(), false);
      } else {
        AnswerAndClose();
      }
      return;
    }
    case kOkId:
      AnswerAndClose();
      return;
    default:
      return;
  }
}

void RangeGump::OnClose() {
  EndBlockingDialog(true);
  if (current == this) current = nullptr;
}

void RangeGump::Draw(int32_t x, int32_t y) {
  FillRect(0, x, y, x + Width(), y + Height());
  FrameRect(kOutlineColour, x, y, x + Width(), y + Height());
  FontHandle font = WindowFont(kTitleColour);
  DrawString(font, "Select Amount:", x + 8, y + 8);
}
