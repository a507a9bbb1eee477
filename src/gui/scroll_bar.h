#pragma once
// The horizontal slider drawn with primitives (amount selector, volume sliders): a position from 0
// to a maximum shown by a thumb between two arrow buttons; each change is reported to the parent.
#include "gui/base_gump.h"

class ScrollButton;

class ScrollBar : public BaseGump {
public:
  static constexpr uint8_t kOutlineColour = 24;
  static constexpr uint8_t kTroughColour = 34;
  // The thumb's left edge at position 0.
  static constexpr int32_t kThumbOrigin = 13;

  ScrollBar(BaseGump* parent, int32_t id, int32_t maximum, int32_t length);

  void Draw(int32_t x, int32_t y) override;

  ScrollButton* thumb = nullptr;
  int32_t position = 0;
  int32_t maximum = 0;
  int32_t track = 0;
  double scale = 0.0;
  int32_t horizontal = 1;
};

// Clamps value into 0..maximum, moves the thumb (hidden while the maximum is 0) and, when asked and
// the maximum is not 0, tells the parent.
void SetScrollPosition(ScrollBar* bar, int32_t value, bool notify);

// Clamps value to 0 and then to the maximum and stores it in position; hides the thumb and answers
// false while the maximum is 0, else shows it and answers true.
bool StorePosition(int32_t& position, int32_t maximum, BaseGump* thumb, int32_t value);
// The position change command a bar sends its parent: word 1 = the position.
void NotifyScrollPosition(BaseGump* bar, int32_t position);
// Units per pixel of a bar: maximum / track, a track of less than one pixel counting as one.
double ScrollScale(int32_t maximum, int32_t track);
// A position computed in units of the bar, truncated toward zero and held within int32.
int32_t TruncatedPosition(double value);
// Position - 1 (towards 0) or + 1 (towards the maximum), held within 0..maximum.
int32_t SteppedPosition(int32_t position, int32_t maximum, bool towardsMaximum);
