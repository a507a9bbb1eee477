#pragma once
// One page of an open book: its text word-wrapped to the page's width in the book font. A press
// on a left (even) page turns back and on a right (odd) page forward; the right button closes the
// book. The page shows the record it is bound to, or nothing while unbound.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gui/base_gump.h"

struct FontHandle;

struct BookPage {
  static constexpr size_t kTextCharacters = 255;

  int32_t pageNumber = 0;
  int32_t hasText = 0;
  std::array<char, kTextCharacters + 1> text{};
};

// The longest line a page holds; a longer run of characters breaks there.
constexpr size_t kBookLineCharacters = 63;

// The first line of text at start for a page width in pixels: it grows while its width stays
// below the width and up to a CR or LF; a full line is cut back to its last space, CR or LF
// (which stays at its end), and a word wider than the page breaks where the page is full, so
// every line takes at least one character. next is where the following line starts.
std::string_view NextBookLine(const FontHandle& font, std::string_view text, size_t start, int32_t width, size_t& next);

class BookPageGump : public BaseGump {
public:
  static constexpr int32_t kLineSpacing = 15;
  static constexpr uint8_t kInkColour = 200;

  // The book's size (right - left, bottom - top) sets the page's.
  BookPageGump(BaseGump* book, int32_t id, int32_t bookWidth, int32_t bookHeight);

  void OnLeftButton(const GuiEvent& event) override;
  void OnRightButton(const GuiEvent& event) override;
  void Draw(int32_t x, int32_t y) override;

  void Bind(const BookPage* record) { page = record; }
  const BookPage* Page() const { return page; }

private:
  const BookPage* page = nullptr;
  std::array<char, kBookLineCharacters + 1> line{};
};
