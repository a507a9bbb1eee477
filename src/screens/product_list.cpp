/*
 * Turns the store catalogue into a filtered, sorted list of rows and draws the part of it that is
 * scrolled into view. Rebuild copies the ids of matching products into a vector, and drawing and
 * selection look those ids up in the catalogue again. Changing the filter or sort mode merely
 * stores the value, so the owner must call Rebuild afterwards for the rows to change. Mouse
 * presses and scroll bar commands alter the selected row and the first row, and a press is passed
 * on to the parent as a command.
 */
#include "screens/product_list.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "gui/ep_scroll_bar.h"
#include "gui/gui_font.h"
#include "gui/image.h"
#include "net/client_services.h"
#include "net/components.h"
#include "render/primitives.h"

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kIconLeft = 2;
constexpr int32_t kNameLeft = 18;
constexpr int32_t kPriceLeft = 138;
constexpr int32_t kOwnedLeft = 172;
constexpr int32_t kExpiryLeft = 192;
constexpr int32_t kTextTop = 4;
constexpr int32_t kColumnGap = 4;
constexpr int32_t kIconTop = 1;
constexpr int kTextColour = 24;
constexpr uint8_t kSelectionColour = 70;
constexpr size_t kExpiryTextSize = 48;

// Folds ASCII letters without consulting the locale; other bytes pass through unchanged.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive order of two names, shorter first when one begins the other.
int CompareNames(const std::string& a, const std::string& b) {
  const size_t length = std::min(a.size(), b.size());
  for (size_t i = 0; i < length; ++i) {
    const char ca = Lower(a[i]);
    const char cb = Lower(b[i]);
    // Compared as unsigned bytes, so characters above 127 sort after the ASCII ones even where
    // char is signed.
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The name cut to the width, with ".." where it was cut, so it never runs into the cost.
std::string FittedName(const FontHandle& font, const std::string& name, int32_t width) {
  if (TextWidth(font, name) <= width) return name;
  // Drops one character at a time until the rest and the dots fit. If not even the dots fit, the
  // loop stops at an empty string and the result is ".." alone.
  std::string cut = name;
  while (!cut.empty() && TextWidth(font, cut + "..") > width) cut.pop_back();
  return cut + "..";
}

}  // namespace

// Each branch is a strict comparison, giving false for equal products, which std::stable_sort
// requires. An unknown mode falls back to the name order.
bool ProductPrecedes(const StoreProduct& a, const StoreProduct& b, int32_t sortMode) {
  switch (sortMode) {
    case ProductList::kSortPrice:
      return a.price < b.price;
    case ProductList::kSortOwned:
      return a.owned < b.owned;
    case ProductList::kSortExpiry:
      return a.expiryTime < b.expiryTime;
    default:
      return CompareNames(a.name, b.name) < 0;
  }
}

void FormatExpiryText(const StoreProduct& product, int64_t now, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  out[0] = '\0';
  if (!product.expires) {
    if (product.category == StoreProduct::kSubscriptionCategory) std::snprintf(out, size, "@FDEXPIRED");
    return;
  }
  // A time that passed while the window is open counts down no further than zero until the
  // server reports the product again.
  const int64_t left = std::max<int64_t>(product.expiryTime - now, 0);
  // With 3725 seconds left the text reads 1h 02m 05s: 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60
  // is 5. From 86400 seconds on, the date is shown instead.
  if (left < kSecondsPerDay) {
    // The narrowing loses nothing, as the value lies between 0 and 86399 here.
    const auto seconds = static_cast<int32_t>(left);
    std::snprintf(out, size, "@43%ih %02im %02is", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return;
  }
  char date[32];
  FormatStoreDate(product.expiryTime, date, sizeof(date));
  std::snprintf(out, size, "@5E%s", date);
}

ProductList::ProductList(BaseGump* parentGump) : BaseGump(parentGump, kId, EventLeftButton | EventCommand) {
  rect = GumpRect{0, 0, kWidth - 1, 193};
  scrollBar = new EPScrollBar(this, kScrollBarId, 0, kScrollBarLength);
  scrollBar->MoveTo(kWidth - 1 - scrollBar->Width(), 0);
  // An image belongs to a place on the screen, not to a product, so ten serve a list of whatever
  // length.
  for (int32_t i = 0; i < kVisibleRows; ++i) icons.push_back(std::make_unique<Image>());
}

ProductList::~ProductList() = default;

void ProductList::Rebuild(const ProductCatalogue& catalogue) {
  // The selection is remembered as a product id before the rows are cleared, because its row
  // number means nothing once the order changes. An id of 0 stands for no selection and skips the
  // search below.
  const int32_t selectedProduct = ProductAt(selectedRow);
  visible.clear();
  // The catalogue is walked in id order and each product goes in after every product it does not
  // precede, so equal products keep that order.
  std::vector<const StoreProduct*> kept;
  for (const auto& [id, product] : catalogue) {
    if (filter == 0 || product.category == filter) kept.push_back(&product);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [this](const StoreProduct* a, const StoreProduct* b) { return ProductPrecedes(*a, *b, sortMode); });
  // The pointers in the sorted vector are used within this call; what the list keeps is the ids.
  for (const StoreProduct* product : kept) visible.push_back(product->id);
  selectedRow = -1;
  for (int32_t row = 0; row < Count() && selectedProduct != 0; ++row) {
    if (visible[static_cast<size_t>(row)] == selectedProduct) selectedRow = row;
  }
  // The highest first row that still fills the window: 14 products give 4, and ten or fewer give
  // 0. A list scrolled to row 12 that shrinks to 14 products is therefore pulled back to row 4.
  const int32_t most = std::max(Count() - kVisibleRows, 0);
  firstRow = std::min(firstRow, most);
  SetScrollRange(scrollBar, most, false);
  SetScrollPosition(scrollBar, firstRow);
  // The bar shows only when there is something to scroll, leaving the expiry column its room.
  scrollBar->hidden = most == 0 ? 1 : 0;
}

int32_t ProductList::ProductAt(int32_t row) const {
  return row >= 0 && row < Count() ? visible[static_cast<size_t>(row)] : 0;
}

const StoreProduct* ProductList::Selected(const ProductCatalogue& catalogue) const {
  // ProductAt answers 0 for a row out of range, so the row is tested again below, lest a lookup of
  // id 0 pass for a selection. The result points into the catalogue handed in and should not be
  // held across changes to it.
  const auto found = catalogue.find(ProductAt(selectedRow));
  return found != catalogue.end() && selectedRow >= 0 ? &found->second : nullptr;
}

void ProductList::PressRow(int32_t row) {
  // A press below the last product lands here and leaves the selection as it is.
  if (row < 0 || row >= Count()) return;
  selectedRow = row == selectedRow ? -1 : row;
  TellParent();
}

void ProductList::TellParent() {
  if (parent != nullptr) parent->OnCommand(MakeCommand(parent, this, kId, kId));
}

void ProductList::OnLeftButton(const GuiEvent& event) {
  if (event.pressed == 0) return;
  // Mouse events arrive in screen pixels.
  const int32_t offset = event.y - ScreenY();
  // A negative offset must be turned away before the division, which rounds towards zero: -5 / 18
  // is 0 and would press the first row. Presses from the scroll bar's left edge onwards are not
  // row presses.
  if (offset < 0 || event.x - ScreenX() >= scrollBar->rect.left) return;
  // With firstRow 3, a press 40 pixels down gives 40 / 18 = 2 and so row 5.
  PressRow(firstRow + offset / kRowHeight);
}

void ProductList::OnCommand(const GuiEvent& event) {
  // The bar's command carries its position in x; the clamp keeps it within the range Rebuild set.
  if (event.source == scrollBar) firstRow = std::clamp(event.x, 0, std::max(Count() - kVisibleRows, 0));
}

void ProductList::Draw(int32_t x, int32_t y) {
  if (gClientServices == nullptr) return;
  const ProductCatalogue& catalogue = gClientServices->productCatalogue;
  const int32_t last = std::min(Count(), firstRow + kVisibleRows);
  for (int32_t row = firstRow; row < last; ++row) {
    const auto found = catalogue.find(visible[static_cast<size_t>(row)]);
    // A product that left the catalogue since the last Rebuild leaves its row blank.
    if (found != catalogue.end()) DrawRow(found->second, row, x, y);
  }
}

void ProductList::DrawRow(const StoreProduct& product, int32_t row, int32_t x, int32_t y) {
  const int32_t top = y + (row - firstRow) * kRowHeight;
  if (row == selectedRow) FrameRect(kSelectionColour, x, top, x + scrollBar->rect.left - 2, top + kRowHeight - 1);
  // Draw passes rows from firstRow to at most nine further, which keeps this index within the ten
  // images. With firstRow 4, row 6 is drawn 36 pixels down with image 2.
  Image& icon = *icons[static_cast<size_t>(row - firstRow)];
  if (icon.type != product.iconType) icon.SetType(product.iconType);
  icon.Draw(x + kIconLeft, top + kIconTop);
  FontHandle font = WindowFont(kTextColour);
  DrawString(font, FittedName(font, product.name, kPriceLeft - kNameLeft - kColumnGap), x + kNameLeft, top + kTextTop);
  if (product.price > 0) DrawFormatted(font, x + kPriceLeft, top + kTextTop, "%i", product.price);
  if (product.owned > 0) DrawFormatted(font, x + kOwnedLeft, top + kTextTop, "%i", product.owned);
  // A subscription without an expiry reaches the formatter, and so reads as expired, just when it
  // has no price; one that can be bought leaves the column empty.
  if (product.expires || (product.category == StoreProduct::kSubscriptionCategory && product.price == 0)) {
    char expiry[kExpiryTextSize];
    FormatExpiryText(product, StoreNow(), expiry, sizeof(expiry));
    font.colour = kTextColour;
    DrawString(font, expiry, x + kExpiryLeft, top + kTextTop);
  }
}
