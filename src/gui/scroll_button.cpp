#include "gui/scroll_button.h"

#include <array>

#include "gui/scroll_bar.h"
#include "render/primitives.h"

namespace {

// One line of an arrow: at offset `along` (a row of the up arrow), from `from` to `to` across.
struct ArrowLine {
  int32_t along;
  int32_t from;
  int32_t to;
};
// The up arrow; the others mirror (11 - along) and / or transpose it.
constexpr std::array<ArrowLine, 6> kUpArrow{{{3, 5, 6}, {4, 5, 6}, {5, 4, 7}, {6, 4, 7}, {7, 3, 8}, {8, 3, 8}}};
constexpr int32_t kMirror = 11;

}  // namespace

ScrollButton::ScrollButton(ScrollBar* bar, int32_t gumpId, uint8_t buttonKind)
    : ButtonGump(bar, gumpId, " "), kind(buttonKind) {
  eventMask |= EventTick;
  rect = GumpRect{0, 0, kExtent, kExtent};
}

ScrollBar* ScrollButton::Bar() const {
  return static_cast<ScrollBar*>(parent);
}

void ScrollButton::OnTick(const GuiEvent& event) {
  // Held arrows repeat at the tick rate; they receive ticks because they hold the capture.
  if (armed && kind != kThumb) OnPress(event.x, event.y);
}

void ScrollButton::OnPress(int32_t x, int32_t y) {
  ScrollBar* bar = Bar();
  if (kind == kThumb) {
    grabX = x - bar->ScreenX();
    grabY = rect.top;
    OnTrack(x, y);
    return;
  }
  const bool forward = kind == kDown || kind == kRight;
  const int32_t stepped = SteppedPosition(bar->position, bar->maximum, forward);
  if (stepped != bar->position) SetScrollPosition(bar, stepped, true);
}

void ScrollButton::OnTrack(int32_t x, int32_t) {
  if (kind != kThumb) return;
  pressed = 0;
  ScrollBar* bar = Bar();
  const int32_t moved = x - grabX - bar->ScreenX();
  if (moved == 0) return;
  const double wanted = (grabX + moved - ScrollBar::kThumbOrigin) * bar->scale;
  SetScrollPosition(bar, TruncatedPosition(wanted), true);
}

void ScrollButton::DrawArrow(int32_t x, int32_t y) const {
  const int32_t p = pressed ? 1 : 0;
  const bool mirrored = kind == kDown || kind == kRight;
  const bool vertical = kind == kLeft || kind == kRight;
  for (const ArrowLine& line : kUpArrow) {
    const int32_t along = mirrored ? kMirror - line.along : line.along;
    if (vertical) {
      VLine(x + p + along, y + p + line.from, y + p + line.to, 0);
    } else {
      HLine(x + p + line.from, y + p + along, x + p + line.to, 0);
    }
  }
}

void ScrollButton::Draw(int32_t x, int32_t y) {
  DrawBevel(x, y, kFaceColour, pressed != 0);
  if (kind != kThumb) DrawArrow(x, y);
}
