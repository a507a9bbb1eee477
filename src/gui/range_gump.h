#pragma once
// The draggable "Select Amount:" panel the server asks for: a slider, a numeric field and "Ok";
// its amount goes straight to the listener that opened it (which answers the server). At most one
// is open.
#include "gui/panel_gump.h"
#include "gui/stored_amount.h"

class DialogAnswerListener;
class EditBoxGump;
class ScrollBar;

class RangeGump : public PanelGump {
public:
  static constexpr int32_t kId = 31232;
  static constexpr int32_t kSliderId = 31232;
  static constexpr int32_t kFieldId = 31233;
  static constexpr int32_t kOkId = 31234;

  RangeGump(int32_t maximum, int32_t initialAmount, DialogAnswerListener* listener = nullptr);

  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static RangeGump* Current() { return current; }
  ScrollBar* Slider() const;
  EditBoxGump* Field() const;

  StoredAmount amount;
  StoredAmount minimum;
  StoredAmount maximum;
  DialogAnswerListener* listener = nullptr;

private:
  void AnswerAndClose();

  static RangeGump* current;
};
