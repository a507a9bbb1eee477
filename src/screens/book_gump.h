#pragma once
// An open book: its title and up to 12 pages, two at a time side by side, turned with the mouse.
// It lives from the server's title to the player's right click, which tells the server the book
// is closed. At most one exists (Current()).
#include <array>
#include <cstdint>
#include <string_view>

#include "gui/base_gump.h"
#include "render/font.h"
#include "screens/book_page_gump.h"

class BookGump : public BaseGump {
public:
  static constexpr int32_t kId = 0;
  static constexpr int32_t kLeftPageId = 31232;
  static constexpr int32_t kRightPageId = 31233;
  static constexpr int32_t kMaxPages = 12;
  static constexpr size_t kTitleCharacters = 63;
  static constexpr uint8_t kTitleColour = 200;

  explicit BookGump(std::string_view title);

  void OnLeftButton(const GuiEvent& event) override;
  void OnRightButton(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // The next page takes the text (at most 255 characters); a 13th page is dropped.
  void AddBookPage(std::string_view text);
  // Two pages on; nothing when the last spread is shown.
  void TurnForward();
  // Two pages back; nothing on the first spread.
  void TurnBack();

  static BookGump* Current() { return current; }
  const char* Title() const { return title.data(); }
  int32_t PageCount() const { return pageCount; }
  int32_t FirstShown() const { return firstShown; }
  const BookPage& PageRecord(int32_t index) const { return pages[static_cast<size_t>(index)]; }
  BookPageGump* LeftPage() const { return left; }
  BookPageGump* RightPage() const { return right; }

private:
  // Binds the two page gumps to the shown spread, each only to a page that has text.
  void RefreshBookPages();
  bool HasText(int32_t index) const;

  std::array<char, kTitleCharacters + 1> title{};
  std::array<BookPage, kMaxPages> pages{};
  int32_t firstShown = 0;
  int32_t pageCount = 0;
  int32_t shape = -1;
  FontHandle font;
  BookPageGump* left = nullptr;
  BookPageGump* right = nullptr;

  static BookGump* current;
};
