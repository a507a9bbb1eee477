/*
 * Picks the pointer image for the current frame and draws it at the mouse position. Draw calls
 * ChooseFrame, which tests the modes in a fixed order (no world pointer or another gump active,
 * then look, target and walking) and leaves its choice in frame. The walking image is derived from
 * WorldDirection, so the arrow on screen matches the direction that method reports.
 */
#include "gui/mouse_device.h"

#include <cstdlib>

#include "files/settings.h"
#include "files/tile_record.h"
#include "gui/base_gump.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_host.h"
#include "render/shape_manager.h"
#include "shell/components.h"
#include "shell/system_services.h"

namespace {

// The world view shows 21 x 21 tiles of 16 pixels from (8, 8).
constexpr int32_t kViewTiles = 21;

}  // namespace

MouseDevice::MouseDevice() {
  lookPointer = FindShape("LookPointer");
}

bool MouseDevice::InsideWorldView() const {
  return x >= kViewLeft && x <= kViewRight && y >= kViewTop && y <= kViewBottom;
}

int32_t MouseDevice::WorldDirection() const {
  if (targetMode || !worldPointer || !InsideWorldView()) return 0;
  const int32_t dx = x - kViewCentre;
  const int32_t dy = y - kViewCentre;
  const int32_t adx = std::abs(dx);
  const int32_t ady = std::abs(dy);
  // A straight direction wins when its cross offset is under half the other one. dx = 30, dy =
  // -100 gives 30 < 50, so 1; dx = 60, dy = -100 passes neither test and gives 2. The exact centre
  // also passes neither and gives 4.
  if (adx < ady / 2) return dy < 0 ? 1 : 5;
  if (ady < adx / 2) return dx >= 0 ? 3 : 7;
  if (dx >= 0) return dy < 0 ? 2 : 4;
  return dy >= 0 ? 6 : 8;
}

void MouseDevice::StepTargetAnimation() {
  // Another mode leaves frame outside 19..22, so the cycle then restarts at 19.
  if (frame < kTargetFirstFrame || frame > kTargetLastFrame) frame = kTargetFirstFrame;
  targetTimer += gSystemTimer ? gSystemTimer->delta : 0.0f;
  if (targetTimer >= kTargetFrameTime) {
    targetTimer = 0.0f;
    frame = frame == kTargetLastFrame ? kTargetFirstFrame : frame + 1;
  }
}

bool MouseDevice::ChooseFrame() {
  BaseGump* screen = gGuiHost ? gGuiHost->InGameScreen() : nullptr;
  BaseGump* active = gGuiEventDispatcher ? gGuiEventDispatcher->ActiveGump() : nullptr;
  if (!worldPointer || (screen && screen != active)) {
    frame = 0;
    return true;
  }
  if (lookMode) return true;
  if (!screen) {
    worldPointer = 0;
    return false;
  }
  const bool inside = InsideWorldView();
  if (targetMode) {
    // The square's last row and column lie one pixel past the 21st tile: no tile there.
    const int32_t column = (x - kViewLeft) / kTileSide;
    const int32_t row = (y - kViewTop) / kTileSide;
    const bool onTile = column < kViewTiles && row < kViewTiles;
    if (inside && targetHighlight && onTile && gGuiHost->ViewTileHasObject(column, row)) {
      StepTargetAnimation();
    } else {
      frame = kTargetFrame;
    }
    return true;
  }
  if (inside && !gGuiHost->IsDraggingItem()) {
    // Walking images are spaced two apart, leaving room for combatOffset: direction 3 gives frame
    // 6 plus the offset.
    frame = 2 * WorldDirection() + combatOffset;
  } else {
    frame = combatOffset ? 1 : 0;
  }
  return true;
}

void MouseDevice::Draw() {
  if (!shown) return;
  if (!ChooseFrame()) return;
  if (lookMode && gSettings.ctrlIdentify && lookPointer > 0) {
    DrawShapeNumber(lookPointer, x, y);
  } else {
    DrawShapeNumber(frame + kFirstPointerShape, x, y);
  }
}
