#pragma once
// The vertical scroll bar of the list windows, drawn with shapes: a position from 0 to a maximum
// shown by a thumb between two arrow buttons; every change is reported to the parent.
#include "gui/base_gump.h"

class EPScrollButton;

class EPScrollBar : public BaseGump {
public:
  // The bar's own span taken by the two arrows and the ends.
  static constexpr int32_t kUnusableTrack = 36;

  // Sets the position to 0 at once, which already notifies the parent when the maximum is not 0.
  EPScrollBar(BaseGump* parent, int32_t id, int32_t maximum, int32_t height);

  void Draw(int32_t x, int32_t y) override;

  // The thumb's height (bottom - top), 0 without a thumb.
  int32_t ThumbSpan() const;
  // Recomputes track and scale from the bar's height and the maximum.
  void ComputeTrack();

  EPScrollButton* thumb = nullptr;
  int32_t position = 0;
  int32_t maximum = 0;
  int32_t track = 0;
  double scale = 0.0;
  int32_t topImage = -1;
  int32_t bottomImage = -1;
};

// Clamps value into 0..maximum, moves the thumb (hidden while the maximum is 0) and, when the
// maximum is not 0, tells the parent.
void SetScrollPosition(EPScrollBar* bar, int32_t value);
// New maximum; the current position is applied again when reposition is set; the thumb is hidden
// for a maximum of 0 and shown otherwise.
void SetScrollRange(EPScrollBar* bar, int32_t maximum, bool reposition);
