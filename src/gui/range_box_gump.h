#pragma once
// The amount box drawn with images: minus, plus, "all", ok and cancel, and typed digits. The
// chosen amount is the modal result (-1 when cancelled, -666 when the game closed the box).
// At most one is open.
#include "gui/panel_gump.h"
#include "gui/stored_amount.h"

class RangeBoxGump : public PanelGump {
public:
  static constexpr int32_t kId = 31232;
  static constexpr int32_t kMinusId = 31232;
  static constexpr int32_t kPlusId = 31233;
  static constexpr int32_t kAllId = 31234;
  static constexpr int32_t kOkId = 31235;
  static constexpr int32_t kCancelId = 31236;
  static constexpr intptr_t kCancelled = -1;
  static constexpr intptr_t kClosedByGame = -666;

  // prompt is not copied: the caller keeps it alive while the box is open.
  RangeBoxGump(const char* prompt, int32_t maximum, int32_t initialAmount);

  void OnCommand(const GuiEvent& event) override;
  void OnKey(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static RangeBoxGump* Current() { return current; }
  // Posts value as the modal result and closes the box.
  void Finish(intptr_t value);

  int32_t background = -1;
  const char* prompt = nullptr;
  StoredAmount amount;
  StoredAmount minimum;
  StoredAmount maximum;

private:
  // The amount held within [minimum, maximum], the maximum applied first.
  int32_t ClampedAmount();

  static RangeBoxGump* current;
};

// Closes the open amount box with the result -666 (the game took the question back).
void CancelRangeBox();
