#include "gui/panel_gump.h"

#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "render/frame_buffer.h"

namespace {

// The screen size the panel must stay within; the classic frame before any mode is set.
int32_t ScreenWidth() {
  return gFrameWidth > 0 ? gFrameWidth : 640;
}
int32_t ScreenHeight() {
  return gFrameHeight > 0 ? gFrameHeight : 480;
}

// Keeps a span of the given extent (right - left) wholly within 0..limit - 1.
int32_t KeepOnScreen(int32_t start, int32_t extent, int32_t limit) {
  if (start < 0) start = 0;
  if (extent + start + 1 > limit) start = limit - 1 - extent;
  return start;
}

}  // namespace

PanelGump::PanelGump(BaseGump* parentGump, int32_t gumpId, uint32_t mask) : BaseGump(parentGump, gumpId, mask) {}

void PanelGump::OnLeftButton(const GuiEvent& event) {
  if (!event.pressed) {
    eventMask &= ~static_cast<uint32_t>(EventMouseMove);
    dragging = 0;
    if (gGuiEventDispatcher) gGuiEventDispatcher->ReleaseCapture(this);
    return;
  }
  if (event.doubleClick) return;
  dragging = 1;
  grabX = event.x - rect.left;
  grabY = event.y - rect.top;
  eventMask |= EventMouseMove;
  if (gGuiEventDispatcher) gGuiEventDispatcher->SetCapture(this);
}

void PanelGump::KeepWhollyOnScreen() {
  MoveTo(KeepOnScreen(rect.left, Width(), ScreenWidth()), KeepOnScreen(rect.top, Height(), ScreenHeight()));
}

void PanelGump::OnMouseMove(const GuiEvent& event) {
  if (!dragging) return;
  const int32_t left = KeepOnScreen(event.x - grabX, Width(), ScreenWidth());
  const int32_t top = KeepOnScreen(event.y - grabY, Height(), ScreenHeight());
  MoveTo(left, top);
}
