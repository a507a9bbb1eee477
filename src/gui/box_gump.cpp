#include "gui/box_gump.h"

#include "render/shape_manager.h"

namespace {

// Draws a shape at (x, y) seen only through the given clip.
void DrawClipped(int32_t shape, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  SetShapeClip(left, top, right, bottom);
  DrawShapeNumber(shape, x, y);
}

}  // namespace

BoxGump::BoxGump(BaseGump* parentGump, int32_t gumpId, uint32_t mask) : BaseGump(parentGump, gumpId, mask) {
  bodyImage = FindShape("msgbox_ul");
  rightImage = FindShape("msgbox_r");
  bottomImage = FindShape("msgbox_b");
  cornerImage = FindShape("msgbox_br");
}

void BoxGump::Draw(int32_t x, int32_t y) {
  const int32_t x2 = x + Width();
  const int32_t y2 = y + Height();
  DrawClipped(bodyImage, x, y, x, y, x2 - 8, y2 - 8);
  DrawClipped(rightImage, x2 - 7, y + 1, x2 - 8, y, x2, y2 - 8);
  DrawClipped(bottomImage, x, y2 - 7, x, y2 - 8, x2 - 8, y2);
  DrawClipped(cornerImage, x2 - 7, y2 - 7, x2 - 8, y2 - 8, x2, y2);
  ResetShapeClip();
}
