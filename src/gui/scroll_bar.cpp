/*
 * Keeps a slider's position, its thumb and its parent in step. Changes go through
 * SetScrollPosition, which clamps and stores the value with StorePosition, converts it to a pixel
 * offset with the scale, moves the thumb and can then notify the parent. The constructor leaves
 * the thumb at x = 1, so a new bar needs a SetScrollPosition call to bring the thumb to its place
 * on the track.
 */
#include "gui/scroll_bar.h"

#include <cstdint>

#include "gui/gui_event_dispatcher.h"
#include "gui/scroll_button.h"
#include "render/primitives.h"
#include "gui/components.h"

namespace {

constexpr int32_t kBarHeight = 13;
constexpr int32_t kButtonSpan = 12;
constexpr int32_t kUnusableTrack = 3 * kButtonSpan;

ScrollButton* MakeScrollButton(ScrollBar* bar, int32_t id, uint8_t kind, int32_t x) {
  auto* button = new ScrollButton(bar, id, kind);
  button->MoveTo(x, 1);
  return button;
}

}  // namespace

double ScrollScale(int32_t maximum, int32_t track) {
  // A bar shorter than its three buttons would divide by zero or go negative.
  return static_cast<double>(maximum) / static_cast<double>(track >= 1 ? track : 1);
}

int32_t TruncatedPosition(double value) {
  // The negated test also catches NaN, which becomes 0. Both limits are checked before the cast
  // because converting an out-of-range double to int32_t is undefined.
  if (!(value > INT32_MIN)) return value != value ? 0 : INT32_MIN;
  if (value >= INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

int32_t SteppedPosition(int32_t position, int32_t maximum, bool towardsMaximum) {
  if (towardsMaximum) return position < maximum ? position + 1 : position;
  return position > 0 ? position - 1 : position;
}

void NotifyScrollPosition(BaseGump* bar, int32_t position) {
  if (!gGuiEventDispatcher) return;
  GuiEvent event = MakeCommand(bar->parent, bar, bar->id, bar->id);
  // The parent reads the new position from event.x, under the bar's own id.
  event.x = position;
  event.y = 0;
  gGuiEventDispatcher->SendEvent(event);
}

ScrollBar::ScrollBar(BaseGump* parentGump, int32_t gumpId, int32_t most, int32_t length)
    : BaseGump(parentGump, gumpId, EventCommand), maximum(most) {
  rect = GumpRect{0, 0, length, kBarHeight};
  MakeScrollButton(this, 0, ScrollButton::kLeft, 1);
  MakeScrollButton(this, 1, ScrollButton::kRight, length - kButtonSpan);
  thumb = MakeScrollButton(this, 2, ScrollButton::kThumb, 1);
  position = 0;
  // The three 12-pixel buttons take 36 pixels off the travel: a length of 225 leaves a track of
  // 189.
  track = length - kUnusableTrack;
  scale = ScrollScale(maximum, track);
}

void ScrollBar::Draw(int32_t x, int32_t y) {
  FrameRect(kOutlineColour, x, y, x + Width(), y + Height());
  FillRect(kTroughColour, x + 1, y + 1, x + Width() - 1, y + Height() - 1);
}

bool StorePosition(int32_t& position, int32_t maximum, BaseGump* thumb, int32_t value) {
  if (value < 0) value = 0;
  if (value > maximum) value = maximum;
  position = value;
  if (thumb) thumb->hidden = maximum == 0 ? 1 : 0;
  return maximum != 0;
}

void SetScrollPosition(ScrollBar* bar, int32_t value, bool notify) {
  // A maximum of 0 stops here, before the division by a scale of 0, and sends no notification.
  if (!bar || !StorePosition(bar->position, bar->maximum, bar->thumb, value)) return;
  // With maximum 378 and track 189 the scale is 2, so position 100 gives offset 50 and the thumb
  // moves to x = 63.
  const int32_t offset = static_cast<int32_t>(bar->position / bar->scale);
  if (bar->thumb) bar->thumb->MoveTo(offset + ScrollBar::kThumbOrigin, 1);
  if (notify) NotifyScrollPosition(bar, bar->position);
}
