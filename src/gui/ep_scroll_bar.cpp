/*
 * Ties a position to a thumb's place on a track. ComputeTrack derives the scale from height and
 * maximum, and SetScrollPosition divides by it to place the thumb, so the scale must be current
 * before the position is applied.
 */
#include "gui/ep_scroll_bar.h"

#include "gui/ep_scroll_button.h"
#include "gui/scroll_bar.h"
#include "render/shape_manager.h"
#include "render/components.h"

namespace {

const uint8_t* ImageOf(int32_t shape) {
  return gShapeManager ? gShapeManager->ImageFrame(shape) : nullptr;
}

}  // namespace

EPScrollBar::EPScrollBar(BaseGump* parentGump, int32_t gumpId, int32_t most, int32_t height)
    : BaseGump(parentGump, gumpId, EventCommand), maximum(most) {
  topImage = FindShape("scrollbar_top");
  bottomImage = FindShape("scrollbar_bottom");
  const uint8_t* bottomFrame = ImageOf(bottomImage);
  rect = GumpRect{0, 0, (bottomFrame ? FrameWidth(bottomFrame) : 0) - 1, height};
  auto* up = new EPScrollButton(this, 0, EPScrollButton::kUp);
  up->MoveTo(0, 0);
  auto* down = new EPScrollButton(this, 1, EPScrollButton::kDown);
  down->MoveTo(0, rect.bottom - down->Height());
  thumb = new EPScrollButton(this, 2, EPScrollButton::kThumb);
  thumb->MoveTo(1, 1);
  // The thumb must exist by now, because its height is taken off the track. The position set next
  // reports to the parent before the creator has received the pointer to this bar.
  ComputeTrack();
  SetScrollPosition(this, 0);
  if (maximum == 0) thumb->hidden = 1;
}

int32_t EPScrollBar::ThumbSpan() const {
  return thumb ? thumb->Height() : 0;
}

void EPScrollBar::ComputeTrack() {
  // A bar 200 high with a thumb 16 high leaves 200 - 16 - 36 = 148 pixels of travel.
  track = Height() - ThumbSpan() - kUnusableTrack;
  scale = ScrollScale(maximum, track);
}

void EPScrollBar::Draw(int32_t x, int32_t y) {
  const uint8_t* bottomFrame = ImageOf(bottomImage);
  const int32_t b = bottomFrame ? FrameHeight(bottomFrame) : 0;
  const int32_t h = Height();
  // The top image is cut where the bottom one starts: with height 200 and a bottom image of 20
  // rows that is y + 181, so its last row falls on y + 200.
  SetShapeClip(x, y, x + Width(), y + h - b + 1);
  DrawShapeNumber(topImage, x, y);
  ResetShapeClip();
  DrawShapeNumber(bottomImage, x, y + h - b + 1);
}

void SetScrollPosition(EPScrollBar* bar, int32_t value) {
  if (!bar || !StorePosition(bar->position, bar->maximum, bar->thumb, value)) return;
  // Position 50 at scale 0.5 gives an offset of 100, and a thumb 12 wide then sits at 100 + 12 + 6
  // = 118.
  const int32_t offset = static_cast<int32_t>(bar->position / bar->scale);
  if (bar->thumb) bar->thumb->MoveTo(1, offset + bar->thumb->Width() + 6);
  NotifyScrollPosition(bar, bar->position);
}

void SetScrollRange(EPScrollBar* bar, int32_t most, bool reposition) {
  if (!bar) return;
  bar->maximum = most;
  bar->ComputeTrack();
  // Without reposition the old position stays even when it exceeds the new maximum, and the thumb
  // does not move.
  if (reposition) SetScrollPosition(bar, bar->position);
  if (bar->thumb) bar->thumb->hidden = most == 0 ? 1 : 0;
}
