/*
 * Holds the frame globals that the drawing routines share and works out rectangles against the
 * current frame size.
 */
#include "render/frame_buffer.h"

#include <algorithm>

uint8_t* gFrameBuffer = nullptr;
int gFramePitch = 0;
int gFrameWidth = 0;
int gFrameHeight = 0;
// Right and bottom below left and top make an empty rectangle, so nothing can be drawn until a
// clip is set.
ClipRect gClip = {0, 0, -1, -1};

void SetFrameBuffer(uint8_t* pixels, int pitch) {
  gFrameBuffer = pixels;
  gFramePitch = pixels != nullptr ? pitch : 0;
}

void SetFrameSize(int width, int height) {
  gFrameWidth = std::max(width, 0);
  gFrameHeight = std::max(height, 0);
}

ClipRect WholeFrame() {
  return ClipRect{0, 0, gFrameWidth - 1, gFrameHeight - 1};
}

ClipRect ClipToFrame(const ClipRect& clip) {
  return ClipRect{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, gFrameWidth - 1),
                  std::min(clip.bottom, gFrameHeight - 1)};
}
