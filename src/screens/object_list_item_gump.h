#pragma once
// One row of the trade-skill menu: what the recipe makes, its value, and the skill's icon. A
// double click on a row that shows a recipe tells the menu which one.
#include <cstdint>

#include "gui/button_gump.h"
#include "gui/image.h"

struct ShownRecipe {
  int32_t position = 0;
  int32_t objectType = 0;  // 0: nothing to show
  int32_t value = 0;
};

class ObjectListItemGump : public ButtonGump {
public:
  static constexpr int32_t kWidth = 265;
  static constexpr int32_t kHeight = 21;

  ObjectListItemGump(BaseGump* parent, int32_t id, const ShownRecipe* record);

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void Draw(int32_t x, int32_t y) override;

  // Shows another record (or none) with the skill's icon beside it.
  void Bind(const ShownRecipe* newRecord, int32_t iconType);
  const ShownRecipe* Record() const { return record; }
  bool HasRecipe() const { return record != nullptr && record->objectType != 0; }

  Image objectImage;
  Image iconImage;
  int32_t hovered = 0;

private:
  const ShownRecipe* record = nullptr;
};
