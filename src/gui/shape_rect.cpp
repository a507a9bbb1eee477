/*
 * Converts a shape's pixel size to inclusive edges: a 100 x 50 image gives right 99 and bottom 49.
 */
#include "gui/shape_rect.h"

#include "files/shape_frame.h"
#include "render/components.h"
#include "render/shape_manager.h"

GumpRect ShapeRect(int32_t shape, GumpRect fallback) {
  const uint8_t* frame = gShapeManager != nullptr ? gShapeManager->ImageFrame(shape) : nullptr;
  if (frame == nullptr) return fallback;
  return GumpRect{0, 0, FrameWidth(frame) - 1, FrameHeight(frame) - 1};
}
