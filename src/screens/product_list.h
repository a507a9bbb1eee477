#pragma once
// The store's product list: the catalogue's products of one tab in one sort order, 18-pixel rows
// (icon, name, cost, owned count, expiry) under a vertical scroll bar, and one selected row whose
// details the store window shows. Rows hold product ids, so a catalogue that changes under the
// list never leaves it pointing at a destroyed record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/base_gump.h"
#include "net/store_product.h"

class EPScrollBar;
class Image;

class ProductList : public BaseGump {
public:
  static constexpr int32_t kId = 31248;
  static constexpr int32_t kScrollBarId = 31249;
  static constexpr int32_t kScrollBarLength = 180;
  static constexpr int32_t kRowHeight = 18;
  static constexpr int32_t kVisibleRows = 10;
  static constexpr int32_t kWidth = 272;

  // Sort modes, one per column link.
  static constexpr int32_t kSortName = 0;
  static constexpr int32_t kSortPrice = 1;
  static constexpr int32_t kSortOwned = 2;
  static constexpr int32_t kSortExpiry = 3;

  explicit ProductList(BaseGump* parent);
  ~ProductList() override;

  void OnLeftButton(const GuiEvent& event) override;
  void OnCommand(const GuiEvent& event) override;
  void Draw(int32_t x, int32_t y) override;

  // The kept products of the tab in sort order; the selection follows its product and is cleared
  // when the product is gone.
  void Rebuild(const ProductCatalogue& catalogue);
  // A new tab starts at its first row.
  void SetFilter(int32_t category) {
    if (category != filter) firstRow = 0;
    filter = category;
  }
  void SetSortMode(int32_t mode) { sortMode = mode; }
  void ClearSelection() { selectedRow = -1; }
  // A row's press: selects it, or clears the selection when it is the selected row; the parent
  // hears of it as a command from the list.
  void PressRow(int32_t row);

  int32_t Filter() const { return filter; }
  int32_t SortMode() const { return sortMode; }
  int32_t SelectedRow() const { return selectedRow; }
  int32_t FirstRow() const { return firstRow; }
  int32_t Count() const { return static_cast<int32_t>(visible.size()); }
  int32_t ProductAt(int32_t row) const;
  // The selected product in the catalogue, or null.
  const StoreProduct* Selected(const ProductCatalogue& catalogue) const;
  EPScrollBar* ScrollBar() const { return scrollBar; }

private:
  void DrawRow(const StoreProduct& product, int32_t row, int32_t x, int32_t y);
  void TellParent();

  std::vector<int32_t> visible;  // product ids in display order
  // The row images, one per visible row slot, set to the product's icon type when drawn.
  std::vector<std::unique_ptr<Image>> icons;
  int32_t selectedRow = -1;
  int32_t firstRow = 0;
  int32_t filter = 0;
  int32_t sortMode = kSortName;
  EPScrollBar* scrollBar = nullptr;
};

// True when a comes before b in the sort mode (names case-insensitively; the numbers ascending).
bool ProductPrecedes(const StoreProduct& a, const StoreProduct& b, int32_t sortMode);
// The "Expires" column's text for a product at a time (empty when it shows none): "@FDEXPIRED" for
// a subscription without an expiry, the hours, minutes and seconds left in the last day, else
// the date. A time already passed shows the countdown at zero.
void FormatExpiryText(const StoreProduct& product, int64_t now, char* out, size_t size);
