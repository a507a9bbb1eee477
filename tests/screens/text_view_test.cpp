/*
 * Feeds text to a text view and checks the lines it keeps and the pixels it draws. AddText puts
 * text into a ring of lines; Line reads back from the newest, while RingLine reads by place in the
 * ring. Each test gets a fresh view from SetUp, and DrawFrame has to run before Pixel shows what
 * was added.
 */
#include <string>

#include "screens/text_view_gump.h"
#include "screens_fixture.h"

namespace {

class TextViewTest : public ScreensTest {
protected:
  void SetUp() override {
    ScreensTest::SetUp();
    owner = new ProbeGump(nullptr, 1, EventCommand, GumpRect{0, 0, 639, 479});
    view = new TextViewGump(owner);
  }

  ProbeGump* owner = nullptr;
  TextViewGump* view = nullptr;
};

TEST_F(TextViewTest, LongTextWithoutLineFeedsFillsOneRingLineThenStartsTheNext) {
  const std::string full(TextViewGump::kLineCharacters, 'x');
  AddText(view, "%s", full.c_str());
  EXPECT_EQ(view->Line(0), full);
  AddText(view, "y");
  EXPECT_EQ(std::string(view->Line(0)), "y");
  EXPECT_EQ(view->Line(1), full);
}

TEST_F(TextViewTest, WrapsAWordThatDoesNotFitAndKeepsLinesOfLineFeeds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> newestFirst;
  };
  // 250 letters and a space fill 251 places; "hello" would end at 256 and moves whole to the next
  // line, while the space stays behind.
  const std::string filler(250, 'a');
  const Case cases[] = {
      {"word too long for the rest of the line", filler + " hello world", {"hello world", filler + " "}},
      {"line feeds end lines", "one\ntwo\nthree", {"three", "two", "one"}},
      {"a second line feed leaves a blank line", "one\n\ntwo", {"two", "", "one"}},
      {"carriage return ends a line too", "one\rtwo", {"two", "one"}},
  };
  for (const Case& c : cases) {
    // A new view for each case: otherwise its text would run on in the unfinished last line of the
    // case before.
    TearDown();
    SetUp();
    AddText(view, "%s", c.text.c_str());
    for (size_t i = 0; i < c.newestFirst.size(); ++i) {
      EXPECT_EQ(std::string(view->Line(static_cast<int32_t>(i))), c.newestFirst[i]) << c.name << ", line " << i;
    }
  }
}

TEST_F(TextViewTest, TheSixtyFifthLineOverwritesTheFirst) {
  for (int i = 0; i < 65; ++i) AddText(view, "line %d\n", i);
  EXPECT_EQ(std::string(view->Line(0)), "line 64");
  EXPECT_EQ(std::string(view->Line(63)), "line 1");
  // Line 0 of the ring held the first line.
  EXPECT_EQ(std::string(view->RingLine(0)), "line 64");
}

TEST_F(TextViewTest, ColourCodesStayInTheLineAndApplyWhenDrawn) {
  AddText(view, "@3Cab");
  EXPECT_EQ(std::string(view->Line(0)), "@3Cab");
  DrawFrame();
  // The newest line's first glyph, in the colour its code selects.
  EXPECT_EQ(Pixel(10, 452), 0x3C);
}

TEST_F(TextViewTest, NewestLineIsDrawnAtTheBottomAndOlderOnesRiseAboveIt) {
  AddText(view, "old\nnew");
  DrawFrame();
  // Lines are 12 pixels apart: 452, then 440; at 428 there is no third line, so the background
  // shows.
  EXPECT_EQ(Pixel(10, 452), TextViewGump::kTextColour);
  EXPECT_EQ(Pixel(10, 440), TextViewGump::kTextColour);
  EXPECT_EQ(Pixel(10, 428), 0);
}

TEST_F(TextViewTest, ReceivedTextWithPercentSignsIsShownAsReceived) {
  const std::string received = "100%s sure %d%%";
  // The mark covers one AddText only: the next call formats again and turns "%d%%" with 5 into
  // "5%".
  MarkLiteral(view);
  AddText(view, received.c_str());
  EXPECT_EQ(std::string(view->Line(0)), received);
  EXPECT_EQ(view->literal, 0);
  AddText(view, "\n%d%%", 5);
  EXPECT_EQ(std::string(view->Line(0)), "5%");
}

TEST_F(TextViewTest, ModesSpanTheFrameAndEndNinePixelsAboveItsBottom) {
  EXPECT_EQ(view->visibleLines, TextViewGump::kSmallLines);
  EXPECT_EQ(view->rect.top, 480 - 133);
  EXPECT_EQ(view->rect.bottom, 480 - 9);
  view->SetLargeMode(true);
  EXPECT_EQ(view->visibleLines, TextViewGump::kLargeLines);
  EXPECT_EQ(view->rect.bottom - view->rect.top, 472);
  EXPECT_EQ(view->rect.right, 639);
}

TEST_F(TextViewTest, TheLastViewIsCurrentUntilItCloses) {
  EXPECT_EQ(CurrentTextView(), view);
  // A null view must be accepted, and the text goes nowhere.
  AddText(nullptr, "nowhere");
  view->CloseGump();
  EXPECT_EQ(CurrentTextView(), nullptr);
}

}  // namespace
