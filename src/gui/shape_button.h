#pragma once
// A button drawn with two shapes: the normal image, and the pushed image while pressed.
#include <string_view>

#include "gui/button_gump.h"

class ShapeButton : public ButtonGump {
public:
  // Sized to the normal image; a missing shape keeps the 9 x 9 default and draws nothing.
  ShapeButton(BaseGump* parent, int32_t id, int32_t normal, int32_t pushed);

  void Draw(int32_t x, int32_t y) override;

  int32_t normalImage = -1;
  int32_t pushedImage = -1;
};

ShapeButton* CreateShapeButton(int32_t x, int32_t y, BaseGump* parent, int32_t id, std::string_view normalName,
                               std::string_view pushedName);
