/*
 * Keeps the pages of the one open book and shows two at a time. Text is appended to a fixed array,
 * and firstShown, which moves in steps of two, picks the spread. After each change the two page
 * gumps are bound again to records in that array, so they borrow what the book owns. Opening takes
 * the game keys and raises the dialog flag; closing undoes both and reports to the server.
 */
#include "screens/book_gump.h"

#include "gui/gui_host.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/components.h"
#include "render/shape_manager.h"
#include "screens/window_art.h"

BookGump* BookGump::current = nullptr;

namespace {

// Without the book's image the window keeps the size the art has.
constexpr int32_t kFallbackWidth = 480;
constexpr int32_t kFallbackHeight = 330;
constexpr int32_t kPageLeft = 35;
constexpr int32_t kPageTop = 40;
constexpr int32_t kRightPageOffset = 15;
constexpr int32_t kTitleLeft = 10;
constexpr int32_t kTitleTop = 16;
constexpr int32_t kPagesPerTurn = 2;

}  // namespace

BookGump::BookGump(std::string_view bookTitle)
    : BaseGump(nullptr, kId, EventLeftButton | EventRightButton | EventCommand) {
  // The older book goes first: its OnClose gives back the game keys and lowers the dialog flag,
  // both of which are claimed below.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  CopyBounded(title, bookTitle);
  shape = FindShape("Book");
  rect = ArtRect(shape, kFallbackWidth, kFallbackHeight);
  CentreOnFrame(*this);
  font.Open("Font-Book");
  if (gGuiHost != nullptr) {
    gGuiHost->SetGameKeys(false);
    gGuiHost->SetDialogOpen(true);
  }
  left = new BookPageGump(this, kLeftPageId, Width(), Height());
  left->MoveTo(kPageLeft, kPageTop);
  right = new BookPageGump(this, kRightPageId, Width(), Height());
  right->MoveTo((Width() + 1) / 2 + kRightPageOffset, kPageTop);
  RefreshBookPages();
}

void BookGump::AddBookPage(std::string_view text) {
  if (pageCount >= kMaxPages) return;
  BookPage& page = pages[static_cast<size_t>(pageCount)];
  CopyBounded(page.text, text);
  page.hasText = 1;
  // Numbered from zero, so even pages fall on the left, as the page gump's click handling relies
  // on.
  page.pageNumber = pageCount;
  ++pageCount;
  RefreshBookPages();
}

bool BookGump::HasText(int32_t index) const {
  return index >= 0 && index < kMaxPages && pages[static_cast<size_t>(index)].hasText != 0;
}

void BookGump::TurnForward() {
  // With 5 pages the spreads start at 0, 2 and 4: 2 >= 3 fails and turns, 4 >= 3 stops.
  if (firstShown >= pageCount - kPagesPerTurn) return;
  firstShown += kPagesPerTurn;
  RefreshBookPages();
}

void BookGump::TurnBack() {
  if (firstShown < kPagesPerTurn) return;
  firstShown -= kPagesPerTurn;
  RefreshBookPages();
}

void BookGump::RefreshBookPages() {
  left->Bind(HasText(firstShown) ? &pages[static_cast<size_t>(firstShown)] : nullptr);
  right->Bind(HasText(firstShown + 1) ? &pages[static_cast<size_t>(firstShown + 1)] : nullptr);
  left->hidden = HasText(firstShown) ? 0 : 1;
  right->hidden = HasText(firstShown + 1) ? 0 : 1;
}

// The book splits at its own middle, wherever it stands on the frame.
void BookGump::OnLeftButton(const GuiEvent& event) {
  if (!event.pressed || event.doubleClick) return;
  if (event.x - ScreenX() >= (Width() + 1) / 2) {
    TurnForward();
  } else {
    TurnBack();
  }
}

void BookGump::OnRightButton(const GuiEvent&) {
  CloseGump();
}

void BookGump::OnClose() {
  if (gGuiHost != nullptr) gGuiHost->SetGameKeys(true);
  if (gClientServices != nullptr) WriteBookClosed(gClientServices->Link());
  if (gGuiHost != nullptr) gGuiHost->SetDialogOpen(false);
  // Clears the slot only for the book that holds it, so another book's entry survives.
  if (current == this) current = nullptr;
}

void BookGump::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(shape, x, y);
  const std::string_view text = StoredText(title);
  font.colour = kTitleColour;
  // Centres the title on a point 10 pixels past a quarter of the width: in a book 480 wide, a
  // 100-pixel title starts at 10 + 120 - 50 = 80.
  DrawString(font, text, x + kTitleLeft + (Width() + 1) / 4 - TextWidth(font, text) / 2, y + kTitleTop);
  left->hidden = HasText(firstShown) ? 0 : 1;
  right->hidden = HasText(firstShown + 1) ? 0 : 1;
}
