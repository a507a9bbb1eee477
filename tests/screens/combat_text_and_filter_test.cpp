// The combat text view's seven lines and their fading, and the chat filter's masking in the text
// view.
#include "files/word_list.h"
#include "render/frame_buffer.h"
#include "screens/combat_text_view_gump.h"
#include "screens/text_filter.h"
#include "screens/text_view_gump.h"
#include "screens_fixture.h"

namespace {

class CombatTextTest : public ScreensTest {
protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The screen comes first because it is the combat view's parent. AddCombatText takes no view,
    // so the view has to exist before a test adds a line.
    screen = new ProbeGump(nullptr, 1, EventCommand, GumpRect{0, 0, 639, 479});
    combat = new CombatTextViewGump(screen);
  }

  ProbeGump* screen = nullptr;
  CombatTextViewGump* combat = nullptr;
};

// Index 0 is the oldest line. "Hit 1" falls out, the others move down one, and the colour moves
// with its text, so index 6 has colour 8.
TEST_F(CombatTextTest, EightLinesLeaveTheSevenNewest) {
  for (int i = 1; i <= 8; ++i) AddCombatText(static_cast<uint8_t>(i), "Hit %d\n", i);
  ASSERT_EQ(combat->Count(), 7);
  EXPECT_STREQ(combat->Text(0), "Hit 2\n");
  EXPECT_STREQ(combat->Text(6), "Hit 8\n");
  EXPECT_EQ(combat->Colour(6), 8);
}

TEST_F(CombatTextTest, FiveQuietSecondsDropTheOldestAndANewLineRestartsTheWait) {
  AddCombatText(15, "one");
  AddCombatText(15, "two");
  // The wait stands at 4.9 s when "three" sets it back to zero. Another 4.9 s drops nothing, and
  // the last 0.1 s makes 5 and drops "one" alone.
  combat->Age(4.9f);
  AddCombatText(15, "three");
  combat->Age(4.9f);
  EXPECT_EQ(combat->Count(), 3);
  combat->Age(0.1f);
  ASSERT_EQ(combat->Count(), 2);
  EXPECT_STREQ(combat->Text(0), "two");
  combat->Age(5.0f);
  combat->Age(5.0f);
  // Two lines were left, so this third wait runs on an empty view and must do no harm.
  combat->Age(5.0f);
  EXPECT_EQ(combat->Count(), 0);
}

// The cut applies to the formatted text, so the ": 7" after the long name is lost too.
TEST_F(CombatTextTest, LinesAreCutTo31CharactersAndKeepPercentSigns) {
  AddCombatText(242, "%s: %d\n", "A very long creature name of 50 characters......", 7);
  AddCombatText(242, "%s", "100% sure");
  EXPECT_STREQ(combat->Text(0), "A very long creature name of 50");
  EXPECT_STREQ(combat->Text(1), "100% sure");
}

TEST_F(CombatTextTest, DrawsBlackStripsAtFixedPlacesWhereverThePanelIs) {
  combat->MoveTo(233, 64);
  AddCombatText(15, "abc");
  DrawFrame();
  // The strip spans (9, 9) to (4 x 3 + 11, 17).
  EXPECT_EQ(Pixel(9, 9), 0);
  EXPECT_EQ(Pixel(23, 17), 0);
  // Columns 9 to 23 and rows 9 to 17, both ends included, make 15 x 9 = 135 pixels.
  EXPECT_EQ(CountColour(0, 9, 9, 23, 17), 15 * 9);
}

class FilterTest : public ScreensTest {
protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The word list is shared by the whole program, so it is copied here and put back in TearDown;
    // otherwise these words would carry over into other tests.
    saved_ = TextFilterWords();
    TextFilterWords().Parse("frog\nsod off\nab\n");
  }
  void TearDown() override {
    TextFilterWords() = saved_;
    ScreensTest::TearDown();
  }
  WordList saved_;
};

TEST_F(FilterTest, MasksListedWordsInsideLongerWordsWhateverTheirCase) {
  struct Case {
    const char* text;
    const char* masked;
  };
  // A phrase is masked together with its space, but two spaces do not match one. "abab" holds "ab"
  // twice, and in "aab" the match starts at the second letter. The colour code before "frog"
  // stays.
  const Case cases[] = {
      {"a frog", "a ****"},           {"FROGSPAWN and Frog", "****SPAWN and ****"},
      {"Sod Off now", "******* now"}, {"sod  off", "sod  off"},
      {"abab aab", "**** a**"},       {"@F1frog", "@F1****"},
  };
  for (const Case& c : cases) {
    // FilterText takes a writable buffer, so each case gets its own string.
    std::string text = c.text;
    EXPECT_STREQ(FilterText(text.data()), c.masked) << c.text;
  }
  EXPECT_EQ(FilterText(nullptr), nullptr);
}

TEST_F(FilterTest, TheTextViewMasksOnlyWhileItsFilterIsOn) {
  auto* owner = new ProbeGump(nullptr, 1, EventCommand, GumpRect{0, 0, 639, 479});
  auto* view = new TextViewGump(owner);
  view->filter = 1;
  AddText(view, "%s\n", "you frog");
  // Masking happens when a line is added: turning the filter off leaves the earlier line masked.
  view->filter = 0;
  AddText(view, "%s", "you frog");
  EXPECT_STREQ(view->Line(1), "you ****");
  EXPECT_STREQ(view->Line(0), "you frog");
}

}  // namespace
