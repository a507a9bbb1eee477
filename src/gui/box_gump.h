#pragma once
// The framed box behind the message box and the text prompt: a large body image cut to size with
// its right edge, bottom edge and corner images. It takes no input of its own.
#include "gui/base_gump.h"

// The four frame images, found by name.
struct BoxImages {
  BoxImages();
  int32_t body = -1;
  int32_t right = -1;
  int32_t bottom = -1;
  int32_t corner = -1;
};
// The framed box of width x height (right - left, bottom - top) at (x, y); panels that are no
// dialog box draw their frame with it too.
void DrawBoxFrame(const BoxImages& images, int32_t x, int32_t y, int32_t width, int32_t height);

class BoxGump : public BaseGump {
public:
  BoxGump(BaseGump* parent, int32_t id, uint32_t eventMask);

  void Draw(int32_t x, int32_t y) override;

  int32_t bodyImage = -1;    // "msgbox_ul"
  int32_t rightImage = -1;   // "msgbox_r"
  int32_t bottomImage = -1;  // "msgbox_b"
  int32_t cornerImage = -1;  // "msgbox_br"
};
