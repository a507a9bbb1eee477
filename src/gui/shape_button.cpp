/*
 * Shows one of two images depending on the pressed state inherited from ButtonGump;
 * CreateShapeButton finds both by name, then places the button.
 */
#include "gui/shape_button.h"

#include "render/shape_manager.h"
#include "render/components.h"

ShapeButton::ShapeButton(BaseGump* parentGump, int32_t gumpId, int32_t normal, int32_t pushed)
    : ButtonGump(parentGump, gumpId, nullptr), normalImage(normal), pushedImage(pushed) {
  const uint8_t* frame = gShapeManager ? gShapeManager->ImageFrame(normalImage) : nullptr;
  // Only the normal image sets the size, so a pushed image of another size does not change the
  // rectangle.
  if (frame) rect = GumpRect{0, 0, FrameWidth(frame) - 1, FrameHeight(frame) - 1};
}

void ShapeButton::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(pressed ? pushedImage : normalImage, x, y);
}

ShapeButton* CreateShapeButton(int32_t x, int32_t y, BaseGump* parent, int32_t id, std::string_view normalName,
                               std::string_view pushedName) {
  auto* button = new ShapeButton(parent, id, FindShape(normalName), FindShape(pushedName));
  button->MoveTo(x, y);
  return button;
}
