// The book and the conversation window: turning a book's spreads by its pages and its halves,
// the page wrap (a word wider than the page, breaks kept at the line's end), closing with the
// right button; the conversation's word wrap (a word wider than the line, colour codes cut short
// at the end of a text, the newest 22 lines), answers echoed and sent, CONTINUE on the third
// line, and a right click on an answer closing the window without a word to the server.
#include <string>

#include "dialogue_windows_fixture.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "net/wire_constants.h"
#include "render/font.h"
#include "screens/book_gump.h"
#include "screens/choice_button_gump.h"
#include "screens/conversation_box_gump.h"

namespace {

using dialogue_fixture::kBookColour;

// ---- books

class BookTest : public DialogueWindowsTest {
protected:
  BookGump* Open(int pages) {
    auto* book = new BookGump("Herbs of the Isle");
    for (int page = 0; page < pages; ++page) book->AddBookPage("page " + std::to_string(page));
    return book;
  }
  // The shown page numbers of the spread, -1 for a hidden page.
  static std::pair<int, int> Spread(const BookGump& book) {
    const auto shown = [](const BookPageGump* page) {
      return page->hidden == 0 && page->Page() != nullptr ? page->Page()->pageNumber : -1;
    };
    return {shown(book.LeftPage()), shown(book.RightPage())};
  }
  void ClickPage(const BookPageGump* page) { ClickAt(page->ScreenX() + 20, page->ScreenY() + 20); }
};

TEST_F(BookTest, OpensCentredWithTheDialogFlagsAndTwoPagesWhereTheArtHasThem) {
  BookGump* book = Open(2);
  EXPECT_EQ(book->rect.left, 80);
  EXPECT_EQ(book->rect.top, 75);
  EXPECT_EQ(book->LeftPage()->rect.left, 35);
  EXPECT_EQ(book->RightPage()->rect.left, 255);
  EXPECT_EQ(book->LeftPage()->Width(), 170);
  EXPECT_EQ(book->LeftPage()->Height(), 225);
  EXPECT_FALSE(host.gameKeys);
  EXPECT_TRUE(host.dialogOpen);
  Frame();
  EXPECT_GT(CountColour(kBookColour, 80, 75, 559, 404), 0);
  // Each page's text is drawn in the book's ink on its own page.
  EXPECT_GT(CountColour(BookPageGump::kInkColour, 80 + 35, 75 + 40, 80 + 205, 75 + 60), 0);
  EXPECT_GT(CountColour(BookPageGump::kInkColour, 80 + 255, 75 + 40, 80 + 425, 75 + 60), 0);
}

TEST_F(BookTest, PagesTurnBackOnTheEvenPageAndForwardOnTheOddOneTwoAtATime) {
  BookGump* book = Open(3);
  EXPECT_EQ(Spread(*book), std::make_pair(0, 1));
  ClickPage(book->LeftPage());  // back on the first spread: nothing
  EXPECT_EQ(Spread(*book), std::make_pair(0, 1));
  ClickPage(book->RightPage());
  EXPECT_EQ(Spread(*book), std::make_pair(2, -1));
  // The right page is gone; the book's right half still turns forward, and there is no more.
  ClickAt(book->rect.left + 400, book->rect.top + 20);
  EXPECT_EQ(book->FirstShown(), 2);
  ClickPage(book->LeftPage());
  EXPECT_EQ(Spread(*book), std::make_pair(0, 1));
  // The book's halves, away from its pages: right forward, left back.
  ClickAt(book->rect.left + 300, book->rect.top + 300);
  EXPECT_EQ(book->FirstShown(), 2);
  ClickAt(book->rect.left + 100, book->rect.top + 300);
  EXPECT_EQ(book->FirstShown(), 0);
  // A double click turns nothing.
  Press(book->RightPage()->ScreenX() + 5, book->RightPage()->ScreenY() + 5, false, true);
  Pass();
  EXPECT_EQ(book->FirstShown(), 0);
}

TEST_F(BookTest, ATwelvePageBookDropsTheThirteenthAndEndsOnItsLastSpread) {
  BookGump* book = Open(13);
  EXPECT_EQ(book->PageCount(), 12);
  for (int turn = 0; turn < 8; ++turn) book->TurnForward();
  EXPECT_EQ(Spread(*book), std::make_pair(10, 11));
  book->AddBookPage(std::string(400, 'z'));
  EXPECT_EQ(book->PageCount(), 12);
}

TEST_F(BookTest, TheRightButtonClosesTheBookAndTellsTheServer) {
  BookGump* book = Open(1);
  Sent();
  Press(book->LeftPage()->ScreenX() + 5, book->LeftPage()->ScreenY() + 5, true);
  Pass();
  EXPECT_EQ(BookGump::Current(), nullptr);
  EXPECT_TRUE(host.gameKeys);
  EXPECT_FALSE(host.dialogOpen);
  const std::vector<PeerCommand> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, kCmdBookClosed);
  EXPECT_TRUE(sent[0].values.empty());
}

// The whole text in lines for a width, as the page cuts it.
std::vector<std::string> WrapAll(std::string_view text, int32_t width) {
  FontHandle font;
  font.Open("Font-Book");
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size() && lines.size() < 100;)
    lines.emplace_back(NextBookLine(font, text, start, width, start));
  return lines;
}

TEST_F(BookTest, PageLinesBreakAtTheirLastSpaceAndAWordWiderThanThePageBreaksWhereItIsFull) {
  // Glyphs advance 6 pixels and the space 4: 28 letters fit below 171 pixels, 29 do not.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {std::string(40, 'x') + " end", {std::string(28, 'x'), std::string(12, 'x') + " end"}},
      {std::string(100, 'y'), {std::string(28, 'y'), std::string(28, 'y'), std::string(28, 'y'), std::string(16, 'y')}},
      {"aaaa bbbb cccc dddd eeee ffff gggg", {"aaaa bbbb cccc dddd eeee ffff ", "gggg"}},
      {"one\ntwo\r\nthree", {"one\n", "two\r", "\n", "three"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapAll(c.text, 171), c.lines) << c.text;
  // A page narrower than any glyph still moves on one character a line.
  EXPECT_EQ(WrapAll("abc", 1), (std::vector<std::string>{"a", "b", "c"}));
  // Lines hold at most 63 characters, however narrow the glyphs.
  EXPECT_EQ(WrapAll(std::string(70, 'i'), 10000).front().size(), kBookLineCharacters);
}

TEST_F(BookTest, APageOfOneLongWordIsDrawnLineByLine) {
  BookGump* book = Open(0);
  book->AddBookPage(std::string(255, 'w'));
  Frame();
  const int left = book->rect.left + 35, top = book->rect.top + 40;
  // 255 letters of 28 a line: ten lines, 15 pixels apart.
  for (int line = 0; line < 10; ++line)
    EXPECT_GT(CountColour(BookPageGump::kInkColour, left, top + 15 * line, left + 170, top + 15 * line + 7), 0) << line;
  EXPECT_EQ(CountColour(BookPageGump::kInkColour, left, top + 150, left + 170, top + 225), 0);
}

// ---- conversations

class ConversationTest : public DialogueWindowsTest {
protected:
  void SetUp() override {
    DialogueWindowsTest::SetUp();
    app.characterName = "Ann";
  }
  ConversationBoxGump* Open() {
    box = new ConversationBoxGump("Marta");
    Sent();
    return box;
  }
  void PressAnswer(int index, bool right = false) {
    // The press may close the window: the place is taken first.
    const int x = box->Choice(index)->ScreenX() + 40, y = box->Choice(index)->ScreenY() + 5;
    Press(x, y, right);
    Pass();
    Release(x, y, right);
    Pass();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i <= box->LineCount(); ++i) lines.emplace_back(box->Line(i));
    return lines;
  }

  ConversationBoxGump* box = nullptr;
};

TEST_F(ConversationTest, AChosenAnswerIsEchoedUnderThePlayersNameThenSent) {
  Open();
  EXPECT_EQ(box->rect.left, 110);
  EXPECT_EQ(box->rect.top, 50);
  EXPECT_FALSE(host.gameKeys);
  EXPECT_TRUE(host.dialogOpen);
  box->AddNpcText("Welcome to the Drowsy Gull.");
  box->SetConversationOption(0, "A room, please.");
  box->SetConversationOption(1, "Any news?");
  EXPECT_EQ(box->Choice(0)->hidden, 0);
  EXPECT_EQ(box->Choice(2)->hidden, 1);
  PressAnswer(1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"@FDMarta@18:", "Welcome to the Drowsy Gull.", "",
                                               "@F1Ann@18:", "Any news?", "", ""}));
  const std::vector<PeerCommand> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (PeerCommand{kCmdConversationAnswer, {1}, {}}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(box->Answer(i), "") << i;
    EXPECT_EQ(box->Choice(i)->hidden, 1) << i;
  }
  // The answers are gone until the server sends new ones: a press on the empty line does nothing.
  box->Choice(1)->hidden = 0;
  PressAnswer(1);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ConversationTest, ContinueStandsOnTheThirdLineIsSentAsTwoAndEchoesNothing) {
  Open();
  box->AddNpcText("The roads are quiet.");
  box->ShowContinue();
  EXPECT_TRUE(box->ContinueMode());
  EXPECT_STREQ(box->Answer(2), "CONTINUE");
  EXPECT_EQ(box->Choice(2)->hidden, 0);
  const int lines = box->LineCount();
  PressAnswer(2);
  EXPECT_EQ(box->LineCount(), lines);
  EXPECT_EQ(Sent(), (std::vector<PeerCommand>{{kCmdConversationAnswer, {2}, {}}}));
  EXPECT_FALSE(box->ContinueMode());
  // CONTINUE is offered only while no answer is set.
  box->SetConversationOption(0, "Goodbye.");
  box->ShowContinue();
  EXPECT_FALSE(box->ContinueMode());
  EXPECT_STREQ(box->Answer(2), "");
}

TEST_F(ConversationTest, ARightClickOnAnAnswerClosesTheWindowAndSendsNothing) {
  Open();
  box->SetConversationOption(0, "Farewell.");
  PressAnswer(0, true);
  EXPECT_EQ(ConversationBoxGump::Current(), nullptr);
  EXPECT_TRUE(host.gameKeys);
  EXPECT_FALSE(host.dialogOpen);
  EXPECT_TRUE(Sent().empty());
  // While no answer stands, a right click on the text leaves the same way.
  Open();
  box->AddNpcText("Hmm.");
  Press(box->rect.left + 50, box->rect.top + 50, true);
  Pass();
  EXPECT_EQ(ConversationBoxGump::Current(), nullptr);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ConversationTest, AWordWiderThanTheLineBreaksWhereTheLineIsFullAndTheTextGoesOn) {
  Open();
  // 398 usable pixels: 66 letters of 6 fit, the 67th reaches the width.
  box->AddConversationText(std::string(100, 'x') + " and the rest\n");
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::string(66, 'x'), std::string(34, 'x') + " and the rest", ""}));
  // An ordinary line breaks at its last space, which is dropped, as is a space opening a line.
  std::string words;
  for (int i = 0; i < 20; ++i) words += "word ";
  box->AddConversationText(words + "\n");
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  // Fourteen words and their spaces take 388 pixels; the next space and letter reach 398.
  EXPECT_EQ(lines[2], "word word word word word word word word word word word word word word");
  EXPECT_EQ(lines[3], "word word word word word word ");
}

TEST_F(ConversationTest, AColourCodeCutShortAtTheEndOfATextStaysOnTheLineAndTheNextTextGoesOn) {
  Open();
  for (const char* text : {"abc@", "@F", "d"}) box->AddConversationText(text);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc@@Fd"}));
  Frame();
  // A line as long as a line can be keeps its 511 characters and goes on on the next.
  box->AddConversationText("\n" + std::string(600, '@'));
  EXPECT_EQ(box->LineCount(), 2);
  EXPECT_EQ(std::string(box->Line(1)).size(), 510u);
  EXPECT_EQ(std::string(box->Line(2)), std::string(90, '@'));
}

TEST_F(ConversationTest, MoreThanTwentyTwoLinesKeepTheNewest) {
  Open();
  for (int i = 0; i < 30; ++i) box->AddConversationText("line " + std::to_string(i) + "\n");
  EXPECT_EQ(box->LineCount(), 21);
  EXPECT_STREQ(box->Line(0), "line 9");
  EXPECT_STREQ(box->Line(20), "line 29");
  EXPECT_STREQ(box->Line(21), "");
}

TEST_F(ConversationTest, TheAnswerUnderThePointerIsOutlinedAndLit) {
  Open();
  box->SetConversationOption(3, "Show me");
  const ChoiceButtonGump* choice = box->Choice(3);
  Move(choice->ScreenX() + 3, choice->ScreenY() + 3);
  Frame();
  EXPECT_EQ(choice->hovered, 1);
  EXPECT_EQ(Pixel(choice->ScreenX(), choice->ScreenY()), ChoiceButtonGump::kColour);
  EXPECT_GT(CountColour(ChoiceButtonGump::kHoverColour, choice->ScreenX(), choice->ScreenY(), choice->ScreenX() + 398,
                        choice->ScreenY() + 12),
            0);
}

}  // namespace
