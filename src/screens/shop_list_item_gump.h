#pragma once
// One row of the shop's goods list: the figure, the amount and name, and the price of one unit.
// A double click tells the shop which entry was chosen.
#include <cstdint>
#include <string>

#include "gui/button_gump.h"
#include "gui/image.h"

struct ShopRecord;

class ShopListItemGump : public ButtonGump {
public:
  static constexpr int32_t kWidth = 335;
  static constexpr int32_t kHeight = 21;

  ShopListItemGump(BaseGump* parent, int32_t id, ShopRecord* record);

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void Draw(int32_t x, int32_t y) override;

  // Shows another record (or none), its figure taken from the record's type.
  void Bind(ShopRecord* newRecord);
  const ShopRecord* Record() const { return record; }
  bool HasItem() const;
  // The price column: "@E3" amount "@83gp", the amount grouped by thousands from 1,000 on.
  static std::string PriceText(int32_t price);
  // The name of an object type ("" for a type the table does not hold).
  static std::string TypeName(int32_t type);

  Image image;
  int32_t hovered = 0;

protected:
  // The shop hears of the double click: word 1 the record's position, words 3 and 4 the row's id.
  void SendChoice();

  ShopRecord* record = nullptr;
};
