/*
 * Asks the player for a line of text and posts the address of the static result buffer, or 0, as
 * the modal result. The constructor fills the buffer, sizes the box around the prompt and field,
 * and gives the field the focus. Done, or a field command that arrives after the focus has left,
 * copies the field into the buffer through TakeFieldText and then calls Finish.
 */
#include "gui/text_input_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gui/button_gump.h"
#include "gui/dialog_support.h"
#include "gui/edit_box_gump.h"
#include "gui/gui_font.h"
#include "gui/hyper_link_button.h"
#include "render/shape_manager.h"

namespace {

constexpr int32_t kFieldFromBottom = 43;
constexpr int32_t kFieldCells = 31;
constexpr int32_t kMissingCell = 4;

// The width of one typed character in the field: 'M' plus its spacing.
int32_t CellWidth() {
  const uint8_t* glyph = WindowFont(0).Glyph('M');
  return glyph ? FrameWidth(glyph) + 1 : kMissingCell;
}

}  // namespace

std::array<char, TextInputGump::kResultSize> TextInputGump::result{};

TextInputGump::TextInputGump(const char* promptText, const char* initialText, int32_t longest)
    : BoxGump(nullptr, kId, EventCommand | EventKey), prompt(promptText) {
  keyLock = 0;
  // Limits the length to 0..511, which leaves room in the 512-byte buffer for the terminator.
  const int32_t maxLength = std::clamp<int32_t>(longest, 0, static_cast<int32_t>(kResultSize) - 1);
  // Callers often pass the buffer itself as the initial text.
  if (initialText != result.data()) {
    result.fill('\0');
    if (initialText) std::snprintf(result.data(), result.size(), "%s", initialText);
  }
  BeginBlockingDialog(false);
  const int32_t m = CellWidth();
  const int32_t promptWidth = TextWidth(WindowFont(0), prompt ? prompt : "");
  // The wider of field and prompt decides: with m = 8, a maximum length of 30 and a prompt 200
  // pixels wide, 288 beats 248.
  rect = GumpRect{0, 0, std::max(m * maxLength + 48, promptWidth + 48), kBoxLineSpacing * CountLines(prompt) + 64};
  const int32_t linkTop = rect.bottom - kBoxLinkFromBottom;
  CreateBoxLink(12, linkTop, this, kDoneId, "Done");
  BaseGump* cancel = CreateBoxLink(0, linkTop, this, kCancelId, "Cancel");
  // Cancel is created at x = 0 and moved afterwards, because its width is needed to align it to
  // the right.
  cancel->MoveTo(Width() - cancel->Width() - 11, linkTop);
  EditBoxGump* field = CreateEditBox(this, kFieldId, result.data(), 0, maxLength, 0, 0, kFieldCells * m, 12);
  field->MoveTo((Width() - field->Width()) / 2, Height() - kFieldFromBottom);
  field->SetFocus();
  CentreOnScreen(this);
}

EditBoxGump* TextInputGump::Field() const {
  return PromptField(this);
}

void TextInputGump::TakeFieldText() {
  const EditBoxGump* field = Field();
  if (!field) return;
  result.fill('\0');
  std::snprintf(result.data(), result.size(), "%s", field->Text());
}

void TextInputGump::Finish() {
  // The address is posted, not a copy, so the text must be read before another prompt refills the
  // buffer. An empty text gives 0, the same result as cancelling.
  PostModalResult(this, result[0] != '\0' ? reinterpret_cast<intptr_t>(result.data()) : 0);
  CloseGump();
}

void TextInputGump::OnCommand(const GuiEvent& event) {
  switch (event.id) {
    case kDoneId:
      TakeFieldText();
      Finish();
      return;
    case kFieldId: {
      // A typed character leaves the focus on the field; Enter and Escape take it away.
      const EditBoxGump* field = Field();
      if (field && field->HasFocus()) return;
      TakeFieldText();
      Finish();
      return;
    }
    case kCancelId:
      // The buffer is not updated from the field here, so edits are dropped and it keeps its
      // earlier text.
      PostModalResult(this, 0);
      CloseGump();
      return;
    default:
      return;
  }
}

void TextInputGump::OnClose() {
  EndBlockingDialog(false);
}

void TextInputGump::OnActivate() {
  BeginBlockingDialog(false);
}

void TextInputGump::Draw(int32_t x, int32_t y) {
  // The box is drawn first so that the prompt lies on top of it.
  BoxGump::Draw(x, y);
  DrawCentredLines(prompt, x + (Width() + 1) / 2, y + 12, kBoxLineSpacing, kBoxTextColour);
}
