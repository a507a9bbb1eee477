/*
 * Builds a box of any size from four images by cutting each to its own area with the shape clip.
 * The right and bottom strips and the corner take the last 8 pixels, and the body fills the rest.
 */
#include "gui/box_gump.h"

#include "render/shape_manager.h"

namespace {

// Draws a shape at (x, y) seen only through the given clip.
void DrawClipped(int32_t shape, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SetShapeClip(left, top, right, bottom);
  DrawShapeNumber(shape, x, y);
}

}  // namespace

BoxImages::BoxImages()
    : body(FindShape("msgbox_ul")),
      right(FindShape("msgbox_r")),
      bottom(FindShape("msgbox_b")),
      corner(FindShape("msgbox_br")) {}

void DrawBoxFrame(const BoxImages& images, int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t x2 = x + width;
  const int32_t y2 = y + height;
  // For a 200 x 100 box at (0, 0) the body is clipped to (0, 0)-(192, 92) and the corner is drawn
  // at (193, 93).
  DrawClipped(images.body, x, y, x, y, x2 - 8, y2 - 8);
  DrawClipped(images.right, x2 - 7, y + 1, x2 - 8, y, x2, y2 - 8);
  DrawClipped(images.bottom, x, y2 - 7, x, y2 - 8, x2 - 8, y2);
  DrawClipped(images.corner, x2 - 7, y2 - 7, x2 - 8, y2 - 8, x2, y2);
  // Without this the corner's clip would still cut whatever is drawn next.
  ResetShapeClip();
}

BoxGump::BoxGump(BaseGump* parentGump, int32_t gumpId, uint32_t mask) : BaseGump(parentGump, gumpId, mask) {
  bodyImage = FindShape("msgbox_ul");
  rightImage = FindShape("msgbox_r");
  bottomImage = FindShape("msgbox_b");
  cornerImage = FindShape("msgbox_br");
}

void BoxGump::Draw(int32_t x, int32_t y) {
  BoxImages images;
  images.body = bodyImage;
  images.right = rightImage;
  images.bottom = bottomImage;
  images.corner = cornerImage;
  DrawBoxFrame(images, x, y, Width(), Height());
}
