/*
 * Wraps one page's text into lines, draws them, and passes mouse presses up to the book. Drawing
 * walks the text from its beginning each time: NextBookLine returns one piece and the offset of
 * the following one, until the text ends or no further row fits. The page holds just a pointer to
 * a record that the book binds.
 */
#include "screens/book_page_gump.h"

#include <algorithm>
#include <cstring>

#include "render/font.h"
#include "screens/book_gump.h"
#include "screens/window_art.h"

namespace {

constexpr int32_t kPageExtraWidth = 10;
constexpr int32_t kPageExtraHeight = 60;

bool EndsLine(char c) {
  return c == '\r' || c == '\n';
}

bool BreaksLine(char c) {
  return c == ' ' || EndsLine(c);
}

BookGump* Book(BaseGump* parent) {
  // An unchecked downcast: the parent given to the constructor must be a BookGump.
  return static_cast<BookGump*>(parent);
}

}  // namespace

std::string_view NextBookLine(const FontHandle& font, std::string_view text, size_t start, int32_t width,
                              size_t& next) {
  if (start >= text.size()) {
    next = text.size();
    return {};
  }
  const std::string_view rest = text.substr(start);
  size_t taken = 0;
  while (taken < rest.size()) {
    const char c = rest[taken++];
    if (EndsLine(c)) break;
    const bool full = taken >= kBookLineCharacters || TextWidth(font, rest.substr(0, taken)) >= width;
    if (!full) continue;
    // Cut back to the last break in the line; without one the word breaks here, leaving the
    // character that overflowed for the next line unless it is the line's only one.
    size_t cut = taken;
    while (cut > 0 && !BreaksLine(rest[cut - 1])) --cut;
    if (cut == 0) cut = taken > 1 && TextWidth(font, rest.substr(0, taken)) >= width ? taken - 1 : taken;
    taken = cut;
    break;
  }
  next = start + taken;
  return rest.substr(0, taken);
}

BookPageGump::BookPageGump(BaseGump* book, int32_t gumpId, int32_t bookWidth, int32_t bookHeight)
    : BaseGump(book, gumpId, EventLeftButton | EventRightButton) {
  // A book size of 479 and 329 gives right 170 and bottom 225, room for 15 rows of 15 pixels in
  // Draw.
  rect = GumpRect{0, 0, (bookWidth + 1) / 3 + kPageExtraWidth, (bookHeight + 1) / 2 + kPageExtraHeight};
}

void BookPageGump::OnLeftButton(const GuiEvent& event) {
  if (!event.pressed || event.doubleClick || page == nullptr) return;
  if (page->pageNumber % 2 == 0) {
    Book(parent)->TurnBack();
  } else {
    Book(parent)->TurnForward();
  }
}

void BookPageGump::OnRightButton(const GuiEvent&) {
  parent->CloseGump();
}

void BookPageGump::Draw(int32_t x, int32_t y) {
  if (page == nullptr || page->hasText == 0) return;
  FontHandle font;
  font.Open("Font-Book");
  const std::string_view text = StoredText(page->text);
  const int32_t width = Width() + 1;
  size_t start = 0;
  for (int32_t lineTop = y; start < text.size() && lineTop + kLineSpacing <= y + Height() + 1;
       lineTop += kLineSpacing) {
    // start goes in by value and comes back through next, so one variable carries the offset; each
    // piece takes at least one character, so the loop ends.
    const std::string_view piece = NextBookLine(font, text, start, width, start);
    const size_t length = std::min(piece.size(), kBookLineCharacters);
    std::memcpy(line.data(), piece.data(), length);
    line[length] = '\0';
    font.colour = kInkColour;
    DrawString(font, std::string_view(line.data(), length), x, lineTop);
  }
}
