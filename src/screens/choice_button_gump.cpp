/*
 * Turns one of the window's answers into a clickable line. The text is not kept here: Draw and
 * OnLeftButton both fetch it from the parent by index, so a changed answer shows on the next draw.
 * Mouse movement only sets or clears hovered, which Draw reads to choose the colour and the frame.
 */
#include "screens/choice_button_gump.h"

#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "render/primitives.h"
#include "screens/conversation_box_gump.h"

namespace {

constexpr int kAlignCentre = 2;
constexpr int32_t kRightMargin = 21;

}  // namespace

ChoiceButtonGump::ChoiceButtonGump(ConversationBoxGump* box, int32_t answerIndex)
    : ButtonGump(box, ConversationBoxGump::kFirstChoiceId + answerIndex, nullptr), index(answerIndex) {
  eventMask |= EventRightButton;
  rect = GumpRect{0, 0, box->Width() - kRightMargin, kHeight};
  // Lines stack downwards by index: answer 2 sits at 290 + 20 * 2 = 330.
  MoveTo(kLeft, kFirstTop + kSpacing * index);
  hidden = 1;
}

ConversationBoxGump* ChoiceButtonGump::Box() const {
  return static_cast<ConversationBoxGump*>(parent);
}

// The answer acts on the press (or a double click); the release that follows does nothing.
void ChoiceButtonGump::OnLeftButton(const GuiEvent& event) {
  if (!event.pressed && !event.doubleClick) return;
  ConversationBoxGump* box = Box();
  // Tested before the loop, so a press on an empty line leaves the other answers on screen.
  if (box->Answer(index)[0] == '\0') return;
  for (int32_t i = 0; i < ConversationBoxGump::kAnswers; ++i) box->Choice(i)->hidden = 1;
  GuiEvent command = MakeCommand(box, this, id, id);
  // The command carries the plain index in x, so the receiver need not subtract kFirstChoiceId
  // from the id.
  command.x = index;
  if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->SendEvent(command);
}

void ChoiceButtonGump::OnRightButton(const GuiEvent&) {
  parent->CloseGump();
}

void ChoiceButtonGump::OnMouseMove(const GuiEvent& event) {
  hovered = 1;
  ButtonGump::OnMouseMove(event);
}

void ChoiceButtonGump::OnMouseLeave() {
  hovered = 0;
}

void ChoiceButtonGump::Draw(int32_t x, int32_t y) {
  if (hovered != 0) FrameRect(kColour, x, y, x + Width(), y + Height());
  FontHandle font = WindowFont(hovered != 0 ? kHoverColour : kColour);
  DrawAligned(font, kAlignCentre, x + (Width() + 1) / 2, y, "%s", Box()->Answer(index));
}
