/*
 * Sizes a window from its shape image and centres it on the frame.
 */
#include "screens/window_art.h"

#include "files/shape_frame.h"
#include "render/components.h"
#include "render/shape_manager.h"

namespace {

constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;

}  // namespace

GumpRect ArtRect(int32_t shape, int32_t fallbackWidth, int32_t fallbackHeight) {
  const uint8_t* frame = gShapeManager != nullptr ? gShapeManager->ImageFrame(shape) : nullptr;
  const int32_t width = frame != nullptr ? FrameWidth(frame) : fallbackWidth;
  const int32_t height = frame != nullptr ? FrameHeight(frame) : fallbackHeight;
  return GumpRect{0, 0, width - 1, height - 1};
}

void CentreOnFrame(BaseGump& window) {
  // The rect's far edges are inclusive, so 1 is added back: an image 300 pixels wide has its right
  // edge at 299 and lands at x = (640 - 300) / 2 = 170.
  window.MoveTo((kFrameWidth - (window.Width() + 1)) / 2, (kFrameHeight - (window.Height() + 1)) / 2);
}
