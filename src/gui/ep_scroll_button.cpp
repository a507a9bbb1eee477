/*
 * Turns presses and drags on a scroll bar's arrows and thumb into new positions for the bar. An
 * arrow takes a step on a press and repeats it on ticks while armed; the thumb maps the pointer's
 * row to a position. Both hand the result to SetScrollPosition and keep no position of their own.
 */
#include "gui/ep_scroll_button.h"

#include <array>
#include <string_view>

#include "gui/ep_scroll_bar.h"
#include "gui/scroll_bar.h"
#include "render/shape_manager.h"
#include "render/components.h"

namespace {

struct ButtonImages {
  std::string_view normal;
  std::string_view pushed;
};
constexpr std::array<ButtonImages, 3> kImages{{
    {"exp_sb_up_up", "exp_sb_up_down"},
    {"exp_sb_down_up", "exp_sb_down_down"},
    {"exp_thumb", "exp_thumb"},
}};

}  // namespace

EPScrollButton::EPScrollButton(EPScrollBar* bar, int32_t gumpId, int32_t buttonKind)
    : ButtonGump(bar, gumpId, nullptr), kind(buttonKind) {
  eventMask = EventTick | EventLeftButton | EventMouseMove;
  // A kind outside 0 to 2 takes the thumb's images, so the table is not read past its end.
  const ButtonImages& images = kImages[kind >= kUp && kind <= kThumb ? kind : kThumb];
  normalImage = FindShape(images.normal);
  pushedImage = FindShape(images.pushed);
  const uint8_t* frame = gShapeManager ? gShapeManager->ImageFrame(normalImage) : nullptr;
  if (frame) rect = GumpRect{0, 0, FrameWidth(frame) - 1, FrameHeight(frame) - 1};
}

EPScrollBar* EPScrollButton::Bar() const {
  return static_cast<EPScrollBar*>(parent);
}

void EPScrollButton::OnTick(const GuiEvent& event) {
  if (armed && kind != kThumb) OnPress(event.x, event.y);
}

void EPScrollButton::OnPress(int32_t x, int32_t y) {
  EPScrollBar* bar = Bar();
  if (kind == kThumb) {
    grabX = rect.left;
    grabY = y - bar->ScreenY();
    OnTrack(x, y);
    return;
  }
  const int32_t stepped = SteppedPosition(bar->position, bar->maximum, kind == kDown);
  if (stepped != bar->position) SetScrollPosition(bar, stepped);
}

void EPScrollButton::OnTrack(int32_t, int32_t y) {
  if (kind != kThumb) return;
  pressed = 0;
  EPScrollBar* bar = Bar();
  const int32_t moved = y - grabY - bar->ScreenY();
  if (moved == 0) return;
  // grabY + moved is the pointer's row within the bar. Row 50, height 10 and scale 2 give (50 - 10
  // - 1) * 2 = 78 before truncation.
  const double wanted = (grabY + moved - Height() - 1) * bar->scale;
  SetScrollPosition(bar, TruncatedPosition(wanted));
}

void EPScrollButton::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(pressed ? pushedImage : normalImage, x, y);
}
