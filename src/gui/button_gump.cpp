/*
 * Turns a press and release of the left button into one command. A press arms the button and takes
 * the capture, moves while armed switch the pressed look on and off, and the release disarms it
 * and sends the command if the pointer is still inside. The label is the button's own copy, and
 * its size sets the button's size.
 */
#include "gui/button_gump.h"

#include <cstring>

#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/components.h"

namespace {

// The button's default extent: rect (0, 0, 8, 8).
constexpr int32_t kDefaultExtent = 8;
// Padding added to the label's size.
constexpr int32_t kLabelPadding = 8;
constexpr int kAlignCentre = 2;

}  // namespace

// Null and empty text count as one line, and a trailing line feed adds one: "a\n" gives 2.
int32_t CountLines(const char* text) {
  int32_t lines = 1;
  for (const char* p = text; p && *p; ++p) lines += *p == '\n' ? 1 : 0;
  return lines;
}

ButtonGump::ButtonGump(BaseGump* parentGump, int32_t gumpId, const char* text)
    : BaseGump(parentGump, gumpId, EventLeftButton | EventMouseMove) {
  rect = GumpRect{0, 0, kDefaultExtent, kDefaultExtent};
  if (!text) return;
  const size_t length = std::strlen(text);
  label = std::make_unique<char[]>(length + 1);
  std::memcpy(label.get(), text, length + 1);
  SizeToLabel(kLabelPadding);
}

// A label 50 pixels wide on one 12-pixel line with extra 8 gives the rect (0, 0, 58, 20). The
// position is reset to the origin, so a button must be moved into place after this.
void ButtonGump::SizeToLabel(int32_t extra) {
  const FontHandle font = WindowFont(0);
  rect.left = 0;
  rect.top = 0;
  rect.right = TextWidth(font, label.get()) + extra;
  rect.bottom = CountLines(label.get()) * font.LineHeight() + extra;
}

void ButtonGump::OnPress(int32_t, int32_t) {}
void ButtonGump::OnRelease(int32_t, int32_t) {}
void ButtonGump::OnTrack(int32_t, int32_t) {}

bool ButtonGump::ContainsScreenPoint(int32_t x, int32_t y) const {
  const int32_t originX = parent ? parent->ScreenX() : 0;
  const int32_t originY = parent ? parent->ScreenY() : 0;
  return x >= originX + rect.left && x <= originX + rect.right && y >= originY + rect.top && y <= originY + rect.bottom;
}

void ButtonGump::OnLeftButton(const GuiEvent& event) {
  if (event.pressed) {
    armed = 1;
    pressed = 1;
    // The capture is taken before OnPress so that a press handler closing the button leaves no
    // capture behind (its destruction forgets it).
    if (gGuiEventDispatcher) gGuiEventDispatcher->SetCapture(this);
    OnPress(event.x, event.y);
    return;
  }
  // A release without an earlier press on this button is ignored, so it cannot send a command.
  if (!armed) return;
  armed = 0;
  pressed = 0;
  if (gGuiEventDispatcher) gGuiEventDispatcher->ReleaseCapture(this);
  // Everything the command needs is taken before OnRelease, which may close the button.
  const bool inside = ContainsScreenPoint(event.x, event.y);
  const GuiEvent command = MakeCommand(parent, this, id, id);
  OnRelease(event.x, event.y);
  if (inside && gGuiEventDispatcher) gGuiEventDispatcher->SendEvent(command);
}

void ButtonGump::OnMouseMove(const GuiEvent& event) {
  if (!armed) return;
  // armed stays set while the pointer is dragged outside; pressed alone follows the pointer, so
  // coming back shows the button down again.
  pressed = ContainsScreenPoint(event.x, event.y) ? 1 : 0;
  OnTrack(event.x, event.y);
}

void ButtonGump::OnClose() {
  label.reset();
}

void ButtonGump::Draw(int32_t x, int32_t y) {
  DrawBevel(x, y, kFaceColour, pressed != 0);
  if (!label) return;
  FontHandle font = WindowFont(0);
  const int32_t shift = pressed ? 1 : 0;
  // The 4 pixels above the text are half of the label padding, and a pressed button shifts its
  // text one pixel right and down.
  DrawAligned(font, kAlignCentre, x + (Width() + 1) / 2 + shift, y + 4 + shift, "%s", label.get());
}

ButtonGump* CreateButton(int32_t x, int32_t y, BaseGump* parent, int32_t id, const char* label) {
  auto* button = new ButtonGump(parent, id, label);
  button->MoveTo(x, y);
  return button;
}
