/*
 * Draws a text link that reuses the pressed flag as its hover state: a move over it sets the flag,
 * leaving clears it, and Draw picks the colour and the underline from it.
 */
#include "gui/hyper_link_button.h"

#include "gui/gui_font.h"
#include "render/primitives.h"

namespace {

constexpr int32_t kLinkPadding = 1;

}  // namespace

HyperLinkButton::HyperLinkButton(BaseGump* parentGump, int32_t gumpId, const char* text, uint8_t normal,
                                 uint8_t highlight)
    : ButtonGump(parentGump, gumpId, text), normalColour(normal), highlightColour(highlight) {
  // Without a label there is nothing to measure, so the size stays as the base class left it.
  if (label) SizeToLabel(kLinkPadding);
}

void HyperLinkButton::OnMouseMove(const GuiEvent&) {
  pressed = 1;
}

void HyperLinkButton::OnMouseLeave() {
  pressed = 0;
}

void HyperLinkButton::Draw(int32_t x, int32_t y) {
  const uint8_t colour = pressed ? highlightColour : normalColour;
  if (label) {
    FontHandle font = WindowFont(colour);
    // The offset of 1 matches kLinkPadding; the two have to change together.
    DrawString(font, label.get(), x + 1, y + 1);
  }
  if (pressed) HLine(x, y + Height() - 1, x + Width(), colour);
}

HyperLinkButton* CreateHyperLink(int32_t x, int32_t y, BaseGump* parent, int32_t id, const char* label, uint8_t normal,
                                 uint8_t highlight) {
  auto* link = new HyperLinkButton(parent, id, label, normal, highlight);
  link->MoveTo(x, y);
  return link;
}
