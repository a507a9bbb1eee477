/*
 * Edits one line of text in a fixed, zero-terminated buffer. A click takes the focus, OnKey then
 * reads the typed character from the dispatcher rather than from its event, changes the buffer and
 * calls Notify, which sends the parent a command. The free functions at the end let a prompt's
 * owner reach its field by child id.
 */
#include "gui/edit_box_gump.h"

#include <cstdio>
#include <cstring>

#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "render/primitives.h"
#include "gui/components.h"
#include "shell/decimal_value.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kLastTyped = 126;
constexpr int32_t kCellWidth = 8;

}  // namespace

EditBoxGump::EditBoxGump(BaseGump* parentGump, int32_t gumpId, const char* initialText, int32_t isNumeric,
                         int32_t longest, int32_t left, int32_t top, int32_t right, int32_t /*bottom*/)
    : BaseGump(parentGump, gumpId, EventLeftButton | EventKey), numeric(isNumeric) {
  keyLock = 0;
  // Clamped to 0..511 so that the terminator still fits in the 512-byte buffer.
  maxLength = longest < 0 ? 0 : (longest > kBufferSize - 1 ? kBufferSize - 1 : longest);
  ReplaceText(initialText);
  const int32_t lineHeight = WindowFont(0).LineHeight();
  rect.left = left;
  rect.top = top;
  // With left 10 and right 109 the 100 pixels hold 12 whole cells, so right becomes 10 + 96 + 2 =
  // 108.
  rect.right = left + kCellWidth * ((right - left + 1) / kCellWidth) + 2;
  rect.bottom = top + lineHeight + 2;
}

int32_t EditBoxGump::TextLength() const {
  return static_cast<int32_t>(std::strlen(text.data()));
}

// Text is cut at the buffer's size, not at maxLength; a longer text stays but blocks further
// typing. The buffer is emptied first, so value must not point into it.
void EditBoxGump::ReplaceText(const char* value) {
  text.fill('\0');
  if (value) std::snprintf(text.data(), text.size(), "%s", value);
}

bool EditBoxGump::HasFocus() const {
  return gGuiEventDispatcher && gGuiEventDispatcher->FocusGump() == this;
}

void EditBoxGump::OnLeftButton(const GuiEvent& event) {
  if (event.pressed) SetFocus();
}

void EditBoxGump::TypeCharacter(uint8_t c) {
  const int32_t length = TextLength();
  if (length >= maxLength) return;
  // A numeric field takes digits alone, so no minus sign can be typed.
  const bool allowed = numeric ? (c >= '0' && c <= '9') : (c >= ' ' && c <= '~');
  if (!allowed) return;
  text[length] = static_cast<char>(c);
  text[length + 1] = '\0';
}

void EditBoxGump::OnKey(const GuiEvent&) {
  const uint8_t c = gGuiEventDispatcher ? gGuiEventDispatcher->TypedChar() : 0;
  switch (c) {
    case kBackspace: {
      const int32_t length = TextLength();
      if (length > 0) text[length - 1] = '\0';
      Notify(true);
      return;
    }
    case kTab:
      Notify(false);
      return;
    case kEnter:
      // The focus is dropped before the parent hears of it, so a handler that closes the box or
      // focuses another gump is not undone afterwards. The command does not say which key caused
      // it.
      KillFocus();
      Notify(true);
      return;
    case kEscape:
      text.fill('\0');
      KillFocus();
      Notify(true);
      return;
    default:
      break;
  }
  // Zero means there is no character to type. Past this check the parent is notified even if
  // TypeCharacter refuses the character, as with a letter in a numeric field.
  if (c == 0 || c > kLastTyped) return;
  TypeCharacter(c);
  Notify(true);
}

void EditBoxGump::Notify(bool withText) {
  if (!gGuiEventDispatcher) return;
  GuiEvent event = MakeCommand(parent, this, id, id);
  if (withText) {
    // The event points into the box's own buffer, so a receiver that keeps the text beyond the
    // call must copy it.
    event.text = text.data();
    event.y = DecimalValue(text.data());
  }
  gGuiEventDispatcher->SendEvent(event);
}

void EditBoxGump::OnClose() {
  text.fill('\0');
}

void EditBoxGump::Draw(int32_t x, int32_t y) {
  const int32_t w = Width();
  const int32_t hgt = Height();
  if (framed) {
    FrameRect(kFrameColour, x, y, x + w, y + hgt);
    FillRect(0, x + 1, y + 1, x + w - 1, y + hgt - 1);
  }
  if (!HasFocus()) {
    FontHandle font = WindowFont(kIdleTextColour);
    DrawString(font, text.data(), x + 2, y + 2);
    return;
  }
  FontHandle font = WindowFont(textColour);
  DrawString(font, text.data(), x + 2, y + 2);
  // A full field shows no caret, since nothing more can be typed.
  if (TextLength() >= maxLength) return;
  const int32_t h = WindowFont(0).LineHeight();
  const int32_t caretX = x + TextWidth(WindowFont(0), text.data()) + 3;
  VLine(caretX, y + 1, y + h + 1, static_cast<uint8_t>(h + 4));
}

EditBoxGump* CreateEditBox(BaseGump* parent, int32_t id, const char* initialText, int32_t numeric, int32_t maxLength,
                           int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return new EditBoxGump(parent, id, initialText, numeric, maxLength, left, top, right, bottom);
}

void SetEditText(EditBoxGump* box, const char* value) {
  if (box && !box->numeric) box->ReplaceText(value);
}

EditBoxGump* PromptField(const BaseGump* prompt) {
  // Gives null for a null prompt, a missing child or a child with that id that is not an edit box.
  return prompt ? dynamic_cast<EditBoxGump*>(prompt->FindChild(kPromptFieldId)) : nullptr;
}

const char* GetPromptText(const BaseGump* prompt) {
  const EditBoxGump* box = PromptField(prompt);
  return box ? box->Text() : "";
}

// Writes the buffer directly: the parent is not notified, and neither the numeric flag nor
// maxLength is checked.
void SetPromptNumber(BaseGump* prompt, int32_t number) {
  EditBoxGump* box = PromptField(prompt);
  if (!box) return;
  box->text.fill('\0');
  if (number != 0) std::snprintf(box->text.data(), box->text.size(), "%d", static_cast<int>(number));
}
