// The edit box: its rectangle, focus, typing rules, notifications and looks.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "gui/components.h"
#include "gui/edit_box_gump.h"
#include "gui/gui_event_dispatcher.h"
#include "gui_fixture.h"
#include "platform/virtual_keys.h"

namespace {

class EditBoxTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    // Parent of the boxes under test and target of their notices, which its log shows as C.
    window = new ProbeGump(nullptr, 1, EventLeftButton, GumpRect{0, 0, 639, 479});
  }
  // Gives the box the focus at once so that typed keys reach it. Tests about gaining the focus
  // create their box directly.
  EditBoxGump* MakeBox(const char* initial, int32_t numeric, int32_t maxLength) {
    box = CreateEditBox(window, 77, initial, numeric, maxLength, 100, 100, 180, 112);
    box->SetFocus();
    return box;
  }
  // Types one character the way the platform delivers it: a key, then its character.
  void Type(uint8_t c) {
    // Letters go out with the code of their capital as the key, so 'b' becomes 'B'. Digits,
    // Backspace, Tab, Enter and Escape have the same code for key and character.
    Key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, c);
    Pass();
  }
  // Valid only after the window has received an event, since back() on an empty vector is
  // undefined. A further event may invalidate the reference.
  const GuiEvent& LastNotice() const { return window->events.back(); }
  int Notices() const { return static_cast<int>(std::count(window->log.begin(), window->log.end(), 'C')); }

  ProbeGump* window = nullptr;
  EditBoxGump* box = nullptr;
};

TEST_F(EditBoxTest, RectangleRoundsToWholeCellsAndTheFontHeight) {
  struct Case {
    int32_t left, right;
    int32_t expectedRight;
  };
  // The width counts both edges and is rounded down to whole cells of 8, then 2 is added for the
  // frame. 5..25 is 21 wide, giving 16 + 2 = 18; 0..7 is exactly 8, giving 10; 0..6 is 7, giving 0
  // + 2.
  const Case cases[] = {{5, 25, 5 + 18}, {0, 7, 10}, {0, 6, 2}, {10, 73, 10 + 64 + 2}};
  for (const Case& c : cases) {
    EditBoxGump* made = CreateEditBox(window, 1, "", 0, 10, c.left, 6, c.right, 100);
    EXPECT_EQ(made->rect.right, c.expectedRight) << c.left << ".." << c.right;
    // The bottom of 100 that was passed in has no effect; the font height decides.
    EXPECT_EQ(made->rect.bottom, 6 + fixture::kFontHeight + 2);
    EXPECT_EQ(made->keyLock, 0);
    made->CloseGump();
  }
}

TEST_F(EditBoxTest, PressTakesTheFocusReleaseDoesNothing) {
  box = CreateEditBox(window, 77, "", 0, 10, 100, 100, 180, 112);
  Release(105, 105);
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), nullptr);
  Press(105, 105);
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), box);
}

TEST_F(EditBoxTest, TypingAppendsAndNotifiesWithTextAndValue) {
  MakeBox("", 0, 10);
  for (uint8_t c : std::string("7 up")) Type(c);
  EXPECT_STREQ(box->Text(), "7 up");
  ASSERT_EQ(Notices(), 4);
  const GuiEvent& notice = LastNotice();
  // Compares pointers, not characters: the notice refers to the box's own buffer, so its contents
  // change with later typing.
  EXPECT_EQ(notice.text, box->Text());
  // y carries the number at the start of the text, so "7 up" gives 7.
  EXPECT_EQ(notice.y, 7);
  EXPECT_EQ(notice.value, 77);
  EXPECT_EQ(notice.id, 77);
  EXPECT_EQ(notice.target, window);
  EXPECT_EQ(notice.source, box);
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), box);
}

// Keys that wait in the ring together, as in a burst or behind a modal box, each type their own
// character; a key without one (an arrow) types nothing even when a character came after it.
TEST_F(EditBoxTest, KeysWaitingTogetherEachTypeTheirOwnCharacter) {
  MakeBox("", 0, 10);
  Key('A', 'a');
  Key(VK_LEFT);
  Key('B', 'b');
  Key('C', 'c');
  Pass();
  EXPECT_STREQ(box->Text(), "abc");
}

TEST_F(EditBoxTest, FullFieldChangesNothingButStillNotifies) {
  MakeBox("abc", 0, 3);
  Type('d');
  EXPECT_STREQ(box->Text(), "abc");
  // A refused character still produces a notice, so a notice does not prove that the text has
  // changed.
  EXPECT_EQ(Notices(), 1);
}

TEST_F(EditBoxTest, NumericFieldRefusesLettersAndPunctuation) {
  MakeBox("", 1, 8);
  for (uint8_t c : std::string("1x2-.3")) Type(c);
  EXPECT_STREQ(box->Text(), "123");
  // One notice for each of the six keystrokes, including the three refused ones.
  EXPECT_EQ(Notices(), 6);
  EXPECT_EQ(LastNotice().y, 123);
}

TEST_F(EditBoxTest, ControlCharacters) {
  MakeBox("ab", 0, 10);
  Type(VK_BACK);
  EXPECT_STREQ(box->Text(), "a");
  Type(VK_TAB);
  // Tab sends a notice without text, so a handler has to check the pointer before reading it.
  EXPECT_EQ(LastNotice().text, nullptr);
  EXPECT_EQ(LastNotice().y, 0);
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), box);
  // Enter takes the focus away before the parent hears of it, and keeps the text.
  BaseGump* focusAtNotice = box;
  window->onEvent = [&](const GuiEvent&) { focusAtNotice = gGuiEventDispatcher->FocusGump(); };
  Type(VK_RETURN);
  EXPECT_EQ(focusAtNotice, nullptr);
  EXPECT_STREQ(box->Text(), "a");
  EXPECT_EQ(Notices(), 3);
}

TEST_F(EditBoxTest, EscapeClearsTheFieldAndDropsTheFocus) {
  MakeBox("hello", 0, 10);
  Type(VK_ESCAPE);
  EXPECT_STREQ(box->Text(), "");
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), nullptr);
  EXPECT_EQ(Notices(), 1);
}

TEST_F(EditBoxTest, BackspaceOnAnEmptyFieldNotifiesWithAnEmptyText) {
  MakeBox("", 0, 10);
  Type(VK_BACK);
  ASSERT_EQ(Notices(), 1);
  EXPECT_STREQ(LastNotice().text, "");
  EXPECT_EQ(LastNotice().y, 0);
}

TEST_F(EditBoxTest, KeysWithoutAPrintableCharacterAreIgnored) {
  MakeBox("", 0, 10);
  // These lie outside the printable characters. Unlike a letter refused by a numeric field, they
  // do not even cause a notice.
  for (uint8_t c : {0, 127, 128, 200, 255}) {
    Key('Q', static_cast<uint8_t>(c));
    Pass();
  }
  EXPECT_STREQ(box->Text(), "");
  EXPECT_EQ(Notices(), 0);
}

TEST_F(EditBoxTest, LongestFieldIsHeldToTheBuffer) {
  const std::string initial(600, 'x');
  MakeBox(initial.c_str(), 0, 4000);
  // One byte of the buffer is kept for the terminating zero, so the requested 4000 is cut to the
  // size less one.
  EXPECT_EQ(box->maxLength, EditBoxGump::kBufferSize - 1);
  EXPECT_EQ(box->TextLength(), EditBoxGump::kBufferSize - 1);
  Type('y');
  EXPECT_EQ(box->TextLength(), EditBoxGump::kBufferSize - 1);
}

TEST_F(EditBoxTest, SetEditTextAndThePromptShortcuts) {
  EditBoxGump* plain = CreateEditBox(window, kPromptFieldId, "old", 0, 10, 0, 0, 50, 12);
  SetEditText(plain, std::string(700, 'z').c_str());
  // Text set from code is limited by the buffer and not by the maximum length of 10 given above.
  EXPECT_EQ(plain->TextLength(), EditBoxGump::kBufferSize - 1);
  SetEditText(plain, "new");
  EXPECT_STREQ(GetPromptText(window), "new");
  SetPromptNumber(window, -42);
  EXPECT_STREQ(GetPromptText(window), "-42");
  SetPromptNumber(window, 0);
  // Zero is shown as an empty field, not as "0".
  EXPECT_STREQ(GetPromptText(window), "");
  EditBoxGump* digits = CreateEditBox(window, 5, "12", 1, 10, 0, 0, 50, 12);
  SetEditText(digits, "34");
  // SetEditText leaves a numeric field as it was, even when the new text consists of digits.
  EXPECT_STREQ(digits->Text(), "12");
  EXPECT_STREQ(GetPromptText(digits), "");  // no field there
}

TEST_F(EditBoxTest, DrawsFrameTextAndCaretWhileFocused) {
  MakeBox("ab", 0, 10);  // rect (100, 100)-(182, 110)
  DrawFrame();
  EXPECT_EQ(Pixel(100, 100), 24);
  EXPECT_EQ(Pixel(182, 110), 24);
  EXPECT_EQ(Pixel(101, 101), 0);
  // The text starts two pixels in from the corner, inside the frame.
  EXPECT_EQ(Pixel(102, 102), EditBoxGump::kDefaultTextColour);
  // The caret after "ab" (12 wide) at x = 100 + 12 + 3, rows 101 to 109, in colour 8 + 4.
  EXPECT_EQ(CountColour(12, 115, 100, 115, 110), 9);
  EXPECT_EQ(Pixel(115, 101), 12);
  // Without the focus: colour 28 and no caret.
  box->KillFocus();
  DrawFrame();
  EXPECT_EQ(Pixel(102, 102), EditBoxGump::kIdleTextColour);
  EXPECT_EQ(CountColour(12, 115, 100, 115, 110), 0);
  // A full field shows no caret; an unframed one no frame.
  box->SetFocus();
  // "ab" now fills the field, which hides the caret even though the box has the focus.
  box->maxLength = 2;
  box->framed = 0;
  DrawFrame();
  EXPECT_EQ(CountColour(12, 115, 100, 115, 110), 0);
  EXPECT_EQ(Pixel(100, 100), 0);
}

}  // namespace
