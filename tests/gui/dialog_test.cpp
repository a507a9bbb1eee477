// The modal boxes: message box, text prompt, the "Select Amount:" panel and the amount box, run
// through RunModal with scripted input.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "gui/edit_box_gump.h"
#include "gui/format_thousands.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/message_box_gump.h"
#include "gui/mouse_device.h"
#include "gui/range_box_gump.h"
#include "gui/range_gump.h"
#include "gui/scroll_bar.h"
#include "gui/scroll_button.h"
#include "gui/text_input_gump.h"
#include "gui_fixture.h"
#include "platform/virtual_keys.h"
#include "gui/components.h"
#include "shell/components.h"
#include "shell/secure_data_manager.h"

namespace {

// Serves as a key that is no answer to a message box.
constexpr uint32_t VK_F10 = 0x79;

class DialogTest : public GuiTest {
protected:
  // The full-screen gump gives the dialogs something to return to when they close. The world
  // pointer starts at 1 so that a test can tell whether a dialog clears it and puts it back.
  void SetUp() override {
    GuiTest::SetUp();
    below = new ProbeGump(nullptr, 1, 0, GumpRect{0, 0, 639, 479});
    gMouseDevice->worldPointer = 1;
  }
  // A modal step that presses a key with its character.
  std::function<void()> KeyStep(uint32_t vk, uint8_t typed = 0) {
    // The values are captured by copy because the step runs inside RunModal, after this call has
    // returned.
    return [this, vk, typed] { Key(vk, typed); };
  }
  // The point is fixed when the step is made, so the box must already be in its final place.
  std::function<void()> ClickStep(int x, int y) {
    return [this, x, y] { Click(x, y); };
  }
  // Types a text into whatever has the keyboard, one character per modal frame.
  void ScriptTyping(const char* text) {
    for (const char* p = text; *p; ++p) {
      const uint8_t c = static_cast<uint8_t>(*p);
      // Virtual key codes of letters are the capitals, so 'b' (98) is sent as key 66 with
      // character 98. Capitals and digits are their own key codes and pass unchanged.
      host.steps.push_back(KeyStep(c >= 'a' && c <= 'z' ? c - 32 : c, c));
    }
  }
  // The rows between first and last that hold any pixel of colour between the columns.
  std::string RowsWith(uint8_t colour, int left, int right, int first, int last) {
    std::string rows;
    // Gives one character per row, both ends included, so a whole layout can be compared as a
    // string and a failure shows which rows moved.
    for (int y = first; y <= last; ++y) rows += CountColour(colour, left, y, right, y) > 0 ? '#' : '.';
    return rows;
  }

  ProbeGump* below = nullptr;
};

// ---- message box

TEST_F(DialogTest, OneLineMessageBoxSizeAndPlaces) {
  auto* box = new MessageBoxGump("Hello", MessageBoxGump::kModeOk, 0);
  // Five glyphs of 6 give 30, and the single line counts 12. The box is then centred with the last
  // column and row, 639 and 479: left is 561 / 2 = 280 and top is 411 / 2 = 205.
  EXPECT_EQ(box->Width(), 30 + 48);
  EXPECT_EQ(box->Height(), 12 + 56);
  EXPECT_EQ(box->rect.left, (639 - 78) / 2);
  EXPECT_EQ(box->rect.top, (479 - 68) / 2);
  const BaseGump* ok = box->FindChild(MessageBoxGump::kYesId);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->rect.top, box->Height() - 23);
  // The link is its two-glyph label plus one, 12 + 1 = 13 wide.
  EXPECT_EQ(ok->rect.left, (78 - 13) / 2);
  EXPECT_EQ(box->FindChild(MessageBoxGump::kNoId), nullptr);
  // The box itself holds the focus, not its link, so that keys can answer it.
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), box);
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), box);
  box->CloseGump();
  auto* tiny = new MessageBoxGump("", MessageBoxGump::kModeOk, 0);
  // An empty text still counts as 8 wide.
  EXPECT_EQ(tiny->Width(), 8 + 48);
  tiny->CloseGump();
}

TEST_F(DialogTest, YesNoLinksSitEitherSideOfTheCentre) {
  auto* box = new MessageBoxGump("Are you sure you want to delete this character?", MessageBoxGump::kModeYesNo, 0);
  const BaseGump* yes = box->FindChild(MessageBoxGump::kYesId);
  const BaseGump* no = box->FindChild(MessageBoxGump::kNoId);
  ASSERT_NE(yes, nullptr);
  ASSERT_NE(no, nullptr);
  // Each link is centred by its own width first and then moved 64 left or right, so different
  // label widths don't change the spacing.
  EXPECT_EQ(yes->rect.left, (box->Width() - yes->Width()) / 2 - 64);
  EXPECT_EQ(no->rect.left, (box->Width() - no->Width()) / 2 + 64);
  EXPECT_EQ(yes->rect.top, no->rect.top);
  box->CloseGump();
}

TEST_F(DialogTest, ThreeLineMessageDrawsItsLinesTwelveApart) {
  auto* box = new MessageBoxGump("one\ntwo\nthree", MessageBoxGump::kModeOk, 0);
  EXPECT_EQ(box->Height(), 36 + 56);
  DrawFrame();
  const int x = box->rect.left;
  const int y = box->rect.top;
  // The string starts at row y + 14. Two empty rows put the first line at y + 16, and each 8-row
  // line plus 4 empty rows puts the next at y + 28 and y + 40.
  EXPECT_EQ(RowsWith(24, x, x + box->Width(), y + 14, y + 50), "..########....########....########...");
  // Each line centred: "three" (30 wide) starts 15 left of the centre.
  const int centre = x + (box->Width() + 1) / 2;
  EXPECT_EQ(Pixel(centre - 15, y + 40), 24);
  EXPECT_EQ(Pixel(centre - 16, y + 40), fixture::kBodyColour);
  // The frame: body, right edge, bottom edge and corner.
  EXPECT_EQ(Pixel(x, y), fixture::kBodyColour);
  EXPECT_EQ(Pixel(x + box->Width() - 3, y + 5), fixture::kRightColour);
  EXPECT_EQ(Pixel(x + 5, y + box->Height() - 3), fixture::kBottomColour);
  EXPECT_EQ(Pixel(x + box->Width() - 3, y + box->Height() - 3), fixture::kCornerColour);
  EXPECT_EQ(Pixel(x + box->Width() + 1, y + 5), 0);  // nothing spills past the box
  box->CloseGump();
}

struct AnswerCase {
  int32_t mode;
  uint32_t vk;
  intptr_t result;  // -1: no answer, the box stays
};

TEST_F(DialogTest, KeysAnswerTheMessageBox) {
  // Enter means yes in both modes, while 'Y' is an answer only where there is a yes/no choice.
  const AnswerCase cases[] = {
      {MessageBoxGump::kModeYesNo, 'Y', 1},       {MessageBoxGump::kModeYesNo, 'N', 0},
      {MessageBoxGump::kModeYesNo, VK_RETURN, 1}, {MessageBoxGump::kModeYesNo, VK_F10, -1},
      {MessageBoxGump::kModeOk, VK_RETURN, 1},    {MessageBoxGump::kModeOk, 'Y', -1},
  };
  for (const AnswerCase& c : cases) {
    host.messageBoxAnswers.clear();
    // Posts 99 as the modal result beforehand, so a box that closes without an answer is
    // recognised by 99 still being there.
    gGuiEventDispatcher->SendEvent(MakeCommand(nullptr, nullptr, 99, 0));
    auto* box = new MessageBoxGump("Sure?", c.mode, 1, &host);
    host.steps.push_back(KeyStep(c.vk));
    // An ignored key leaves the box open and RunModal would not return, so a second step closes
    // it.
    if (c.result < 0) host.steps.push_back([box] { box->CloseGump(); });
    const intptr_t result = gGuiEventDispatcher->RunModal(box);
    EXPECT_EQ(result, c.result < 0 ? 99 : c.result) << c.mode << " " << c.vk;
    // The host must hear exactly one answer, or none when the box was closed unanswered.
    const std::vector<int> sent = c.result < 0 ? std::vector<int>{} : std::vector<int>{static_cast<int>(c.result)};
    EXPECT_EQ(host.messageBoxAnswers, sent) << c.mode << " " << c.vk;
    host.steps.clear();
  }
}

TEST_F(DialogTest, ClickingTheLinksAnswersAndOnlyARepliedBoxTellsTheServer) {
  // A text wide enough for both links to lie inside the box.
  auto* box = new MessageBoxGump("Do you really want to leave?", MessageBoxGump::kModeYesNo, 0);
  const BaseGump* no = box->FindChild(MessageBoxGump::kNoId);
  // The link's rectangle is relative to the box, so the box's own position is added to get a
  // screen point.
  host.steps.push_back(ClickStep(box->rect.left + no->rect.left + 2, box->rect.top + no->rect.top + 2));
  EXPECT_EQ(gGuiEventDispatcher->RunModal(box), 0);
  EXPECT_TRUE(host.messageBoxAnswers.empty());
  EXPECT_EQ(MessageBoxGump::Current(), nullptr);
}

TEST_F(DialogTest, MessageBoxKeepsTheDialogFlagsWhileOpen) {
  auto* box = new MessageBoxGump("Hi", MessageBoxGump::kModeOk, 0);
  EXPECT_TRUE(host.dialogOpen);
  EXPECT_FALSE(host.gameKeys);
  EXPECT_EQ(gMouseDevice->worldPointer, 1);  // a message box leaves the world pointer alone
  // A prompt over it, closed: the box is active again and takes the flags back.
  auto* prompt = new TextInputGump("Name:", "", 8);
  host.steps.push_back(KeyStep(VK_ESCAPE, 27));
  EXPECT_EQ(gGuiEventDispatcher->RunModal(prompt), 0);
  // Closing the prompt must not simply switch the game keys back on, because a message box is
  // still open beneath it. The flags are released only when that box closes too.
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), box);
  EXPECT_TRUE(host.dialogOpen);
  EXPECT_FALSE(host.gameKeys);
  box->CloseGump();
  EXPECT_FALSE(host.dialogOpen);
  EXPECT_TRUE(host.gameKeys);
}

TEST_F(DialogTest, ASecondMessageBoxReplacesTheFirst) {
  // The first box will close without an answer, so this earlier result is what its RunModal
  // returns.
  gGuiEventDispatcher->SendEvent(MakeCommand(nullptr, nullptr, 55, 0));
  bool firstGone = false;
  auto* first = new MessageBoxGump("First", MessageBoxGump::kModeOk, 0);
  MessageBoxGump* second = nullptr;
  host.steps.push_back([&] {
    second = new MessageBoxGump("Second", MessageBoxGump::kModeOk, 0);
    // Checked inside the step: a count of 2 means only the gump below and the second box remain,
    // so the first left the stack during the second's construction.
    firstGone = gGuiEventDispatcher->StackCount() == 2;
  });
  // The first caller sees the last result posted.
  EXPECT_EQ(gGuiEventDispatcher->RunModal(first), 55);
  EXPECT_TRUE(firstGone);
  EXPECT_EQ(MessageBoxGump::Current(), second);
  EXPECT_STREQ(second->Text(), "Second");
  second->CloseGump();
}

TEST_F(DialogTest, WithoutAListenerTheAnswerIsTracedNotSent) {
  auto* box = new MessageBoxGump("Sure?", MessageBoxGump::kModeYesNo, 1);
  Key('Y');
  Pass();
  // A missing listener stops only the message to the host. The caller still gets the answer, and
  // the box still closes.
  EXPECT_EQ(gGuiEventDispatcher->ModalResult(), 1);
  EXPECT_TRUE(Traced("answer 1 not sent"));
  EXPECT_EQ(gGuiEventDispatcher->ActiveGump(), below);
  static_cast<void>(box);
}

// ---- text prompt

TEST_F(DialogTest, TextPromptLayout) {
  auto* prompt = new TextInputGump("Name?", "", 10);
  // m = 'M' (7) + 1; the field's width is 31 m rounded to cells.
  EXPECT_EQ(prompt->Width(), 8 * 10 + 48);
  EXPECT_EQ(prompt->Height(), 12 + 64);
  const BaseGump* done = prompt->FindChild(TextInputGump::kDoneId);
  const BaseGump* cancel = prompt->FindChild(TextInputGump::kCancelId);
  const EditBoxGump* field = PromptField(prompt);
  ASSERT_NE(done, nullptr);
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(done->rect.left, 12);
  EXPECT_EQ(done->rect.top, 76 - 23);
  // "Cancel" is 6 * 6 + 1 = 37 wide and ends 11 short of the right edge.
  EXPECT_EQ(cancel->rect.left, 128 - 37 - 11);
  EXPECT_EQ(field->Width(), 250);
  // The field is wider than this box, so its left edge is negative: (128 - 250) / 2 = -61.
  EXPECT_EQ(field->rect.left, (128 - 250) / 2);
  EXPECT_EQ(field->rect.top, 76 - 43);
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), field);
  EXPECT_EQ(prompt->rect.left, (639 - 128) / 2);
  // A long prompt widens the box.
  prompt->CloseGump();
  // With a limit of 2 the field rule gives only 2 * 8 + 48 = 64, so the prompt's 154 plus 48
  // decides.
  auto* wide = new TextInputGump("A much longer question here", "", 2);
  EXPECT_EQ(wide->Width(), 23 * 6 + 4 * 4 + 48);  // 23 glyphs and 4 spaces
  wide->CloseGump();
}

TEST_F(DialogTest, TextPromptAnswers) {
  struct Case {
    const char* typed;
    uint32_t finishVk;
    uint8_t finishChar;
    bool clickDone, clickCancel;
    const char* expected;  // null: the result is 0
  };
  // Finishing with an empty field gives 0, the same as cancelling, so a caller can't tell the two
  // apart.
  const Case cases[] = {
      {"Bob", VK_RETURN, 13, false, false, "Bob"},
      {"Bob", VK_ESCAPE, 27, false, false, nullptr},
      {"", VK_RETURN, 13, false, false, nullptr},
      {"Al", 0, 0, true, false, "Al"},
      {"", 0, 0, true, false, nullptr},
      {"Al", 0, 0, false, true, nullptr},
  };
  for (const Case& c : cases) {
    auto* prompt = new TextInputGump("Name?", "", 10);
    ScriptTyping(c.typed);
    // The links start 23 above the bottom edge, so this row lies 3 pixels inside them.
    const int linkY = prompt->rect.top + prompt->Height() - 20;
    if (c.finishVk) host.steps.push_back(KeyStep(c.finishVk, c.finishChar));
    if (c.clickDone) host.steps.push_back(ClickStep(prompt->rect.left + 14, linkY));
    if (c.clickCancel) host.steps.push_back(ClickStep(prompt->rect.left + prompt->Width() - 20, linkY));
    const intptr_t result = gGuiEventDispatcher->RunModal(prompt);
    if (c.expected) {
      // The result is the address of the static result buffer, not a copy of the text.
      ASSERT_EQ(result, reinterpret_cast<intptr_t>(TextInputGump::ResultBuffer())) << c.typed;
      EXPECT_STREQ(reinterpret_cast<const char*>(result), c.expected);
    } else {
      EXPECT_EQ(result, 0) << c.typed << " " << c.finishVk;
    }
    // Leftover steps would mean that the prompt closed before the scripted input was through.
    EXPECT_TRUE(host.steps.empty());
    EXPECT_FALSE(host.dialogOpen);
    EXPECT_TRUE(host.gameKeys);
  }
}

TEST_F(DialogTest, TextPromptStartsFromTheResultBuffer) {
  // The starting text lies in the very buffer that receives the answer, so the prompt must take it
  // over before anything writes there.
  std::snprintf(TextInputGump::ResultBuffer(), TextInputGump::kResultSize, "%s", "Guild");
  auto* prompt = new TextInputGump("Name?", TextInputGump::ResultBuffer(), 10);
  EXPECT_STREQ(GetPromptText(prompt), "Guild");
  host.steps.push_back(KeyStep('S', 's'));
  host.steps.push_back(KeyStep(VK_RETURN, 13));
  const intptr_t result = gGuiEventDispatcher->RunModal(prompt);
  // The typed letter lands behind the existing text, so the caret starts at its end.
  EXPECT_STREQ(reinterpret_cast<const char*>(result), "Guilds");
}

TEST_F(DialogTest, TextPromptDrawsItsPromptLines) {
  auto* prompt = new TextInputGump("a\nb", "", 4);
  DrawFrame();
  const int x = prompt->rect.left;
  const int y = prompt->rect.top;
  // Counting from y + 10, the lines start at y + 12 and y + 24, the same spacing of twelve as in
  // the message box.
  EXPECT_EQ(RowsWith(24, x, x + prompt->Width(), y + 10, y + 32), "..########....########.");
  prompt->CloseGump();
}

// ---- "Select Amount:" panel

TEST_F(DialogTest, AmountPanelLayoutAndFlags) {
  // The arguments are the maximum, the starting amount and the listener for the answer.
  auto* panel = new RangeGump(120, 30, &host);
  EXPECT_EQ(RangeGump::Current(), panel);
  EXPECT_EQ(panel->Width(), 256);
  EXPECT_EQ(panel->rect.left, (639 - 256) / 2);
  ScrollBar* slider = panel->Slider();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->Width(), 257 - 32);
  EXPECT_EQ(slider->rect.left, 16);
  EXPECT_EQ(slider->rect.top, 28);
  EXPECT_EQ(slider->position, 30);
  EXPECT_STREQ(GetPromptText(panel), "30");
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), panel->Field());
  EXPECT_EQ(panel->Field()->rect.left, 128);
  const BaseGump* ok = panel->FindChild(RangeGump::kOkId);
  EXPECT_EQ(ok->rect.left, (256 - ok->Width()) / 2);
  EXPECT_EQ(ok->rect.top, 44);
  EXPECT_TRUE(host.dialogOpen);
  EXPECT_FALSE(host.gameKeys);
  // Unlike a message box, this panel clears the world pointer while it is open and restores it on
  // closing.
  EXPECT_EQ(gMouseDevice->worldPointer, 0);
  panel->CloseGump();
  EXPECT_EQ(RangeGump::Current(), nullptr);
  EXPECT_EQ(gMouseDevice->worldPointer, 1);
  EXPECT_TRUE(host.gameKeys);
  EXPECT_FALSE(host.dialogOpen);
}

TEST_F(DialogTest, AmountPanelTypingMovesTheSliderAndEnterAnswersUnclamped) {
  auto* panel = new RangeGump(120, 30, &host);
  // The digit is added to the "30" already shown, giving 305, well above the maximum of 120. The
  // listener receives that number as typed, so it can't rely on the maximum.
  Key('5', '5');
  Pass();
  EXPECT_EQ(panel->amount.Get(), 305);
  EXPECT_EQ(panel->Slider()->position, 120);  // only the thumb is held to the maximum
  Key(VK_RETURN, 13);
  Pass();
  EXPECT_EQ(host.amountAnswers, std::vector<int32_t>{305});
  EXPECT_EQ(RangeGump::Current(), nullptr);
}

TEST_F(DialogTest, AmountPanelSliderWritesTheFieldAndOkAnswers) {
  auto* panel = new RangeGump(120, 1, &host);
  // The slider sits at (16, 28) in the panel. These are its screen coordinates, from which both
  // arrows are reached.
  const int x = panel->rect.left + 16;
  const int y = panel->rect.top + 28;
  Click(x + 5, y + 5);  // the left arrow: down to 0, shown as an empty field
  Pass();
  EXPECT_EQ(panel->amount.Get(), 0);
  EXPECT_STREQ(GetPromptText(panel), "");
  Click(x + panel->Slider()->Width() - 5, y + 5);  // the right arrow
  Pass();
  EXPECT_STREQ(GetPromptText(panel), "1");
  const BaseGump* ok = panel->FindChild(RangeGump::kOkId);
  Click(panel->rect.left + ok->rect.left + 2, panel->rect.top + ok->rect.top + 2);
  Pass();
  EXPECT_EQ(host.amountAnswers, std::vector<int32_t>{1});
}

TEST_F(DialogTest, AmountPanelWithMaximumZeroShowsTheAmountAndNoThumb) {
  auto* panel = new RangeGump(0, 7, &host);
  // With a maximum of 0 there is no range to slide over. The starting amount is still shown,
  // although it is above the maximum.
  EXPECT_EQ(panel->Slider()->thumb->hidden, 1);
  EXPECT_STREQ(GetPromptText(panel), "7");
  DrawFrame();
  const int x = panel->rect.left;
  const int y = panel->rect.top;
  EXPECT_EQ(Pixel(x, y), 2);
  EXPECT_EQ(Pixel(x + 1, y + 1), 0);
  // The space has no pixels, so 13 of the 14 characters count, each 5 by 8.
  EXPECT_EQ(CountColour(241, x + 8, y + 8, x + 120, y + 15), 13 * 5 * 8);  // "Select Amount:"
  panel->CloseGump();
}

TEST_F(DialogTest, TabInTheAmountFieldKeepsTheAmountItShows) {
  auto* panel = new RangeGump(120, 30, &host);
  // Tab must neither clear the amount nor move the focus off the field, and a click on ok
  // afterwards still answers 30.
  Key(VK_TAB, 9);
  Pass();
  EXPECT_EQ(panel->amount.Get(), 30);
  EXPECT_EQ(panel->Slider()->position, 30);
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), panel->Field());
  const BaseGump* ok = panel->FindChild(RangeGump::kOkId);
  Click(panel->rect.left + ok->rect.left + 2, panel->rect.top + ok->rect.top + 2);
  Pass();
  EXPECT_EQ(host.amountAnswers, std::vector<int32_t>{30});
}

TEST_F(DialogTest, ASecondAmountPanelReplacesTheFirstUnanswered) {
  // The pointer is not kept, because building the second panel closes this one.
  new RangeGump(10, 5, &host);
  auto* second = new RangeGump(20, 6, &host);
  EXPECT_EQ(RangeGump::Current(), second);
  ASSERT_EQ(gGuiEventDispatcher->StackCount(), 2);  // the first panel is gone
  EXPECT_EQ(gGuiEventDispatcher->StackEntry(0), below);
  EXPECT_EQ(gGuiEventDispatcher->StackEntry(1), second);
  EXPECT_TRUE(host.amountAnswers.empty());
  // The flags belong to the open panel until it closes.
  EXPECT_TRUE(host.dialogOpen);
  EXPECT_FALSE(host.gameKeys);
  EXPECT_EQ(gMouseDevice->worldPointer, 0);
  EXPECT_EQ(gGuiEventDispatcher->FocusGump(), second->Field());
  second->CloseGump();
  EXPECT_EQ(RangeGump::Current(), nullptr);
  EXPECT_TRUE(host.gameKeys);
  // The pointer returns to 1, its value before the first panel. Had the second panel saved the 0
  // set by the first, the world pointer would stay off for good.
  EXPECT_EQ(gMouseDevice->worldPointer, 1);
}

// ---- amount box

TEST_F(DialogTest, AmountBoxTypingIsHeldBetweenMinimumAndMaximum) {
  auto* box = new RangeBoxGump("How much do you wish to buy:", 120, 0);
  std::string seen;
  // The limit applies at each key: 500 is cut to 120 at once, so backspace then leaves 12 and not
  // 50.
  for (uint8_t c : {'5', '0', '0', '\b'}) {
    Key(c == '\b' ? static_cast<uint32_t>(VK_BACK) : c, c);
    Pass();
    seen += std::to_string(box->amount.Get()) + " ";
  }
  EXPECT_EQ(seen, "5 50 120 12 ");
  host.steps.push_back(KeyStep(VK_RETURN, 13));
  EXPECT_EQ(gGuiEventDispatcher->RunModal(box), 12);
}

TEST_F(DialogTest, AmountBoxStartingAtZeroShowsNothingAndEnterGivesTheMinimum) {
  auto* box = new RangeBoxGump("Select Quantity", 50, 0);
  DrawFrame();
  // A zero amount draws no digit at all, not even "0", yet Enter raises it to the minimum of 1.
  EXPECT_EQ(CountColour(241, 0, 0, 639, 479), 0);
  host.steps.push_back(KeyStep(VK_RETURN, 13));
  EXPECT_EQ(gGuiEventDispatcher->RunModal(box), 1);
  EXPECT_EQ(gMouseDevice->worldPointer, 1);
  EXPECT_FALSE(host.dialogOpen);
}

TEST_F(DialogTest, AmountBoxButtons) {
  // The box is 220 x 70, centred at (210, 205).
  struct Case {
    int x, y;       // inside the box
    int32_t after;  // the amount afterwards
  };
  auto* box = new RangeBoxGump("How much?", 9, 2);
  // This box is centred with 640 and 480, (640 - 220) / 2 = 210 and (480 - 70) / 2 = 205, where
  // the message box uses 639 and 479.
  ASSERT_EQ(box->rect.left, 210);
  ASSERT_EQ(box->rect.top, 205);
  // The amount carries over from case to case, so the order matters. From 2 the first button goes
  // to 1 and stays there at the minimum, the second goes up to 2, the third jumps to the maximum
  // of 9, and the second can't pass it.
  const Case cases[] = {{42, 40, 1}, {42, 40, 1}, {147, 40, 2}, {167, 40, 9}, {147, 40, 9}};
  for (const Case& c : cases) {
    Click(210 + c.x, 205 + c.y);
    Pass();
    EXPECT_EQ(box->amount.Get(), c.after) << c.x;
  }
  host.steps.push_back(ClickStep(210 + 189 + 2, 205 + 48 + 2));  // ok
  EXPECT_EQ(gGuiEventDispatcher->RunModal(box), 9);
  auto* again = new RangeBoxGump("How much?", 9, 2);
  host.steps.push_back(ClickStep(210 + 189 + 2, 205 + 12 + 2));  // cancel
  // Cancelling gives its own constant rather than the amount, so it can't be mistaken for the 2
  // shown.
  EXPECT_EQ(gGuiEventDispatcher->RunModal(again), RangeBoxGump::kCancelled);
}

TEST_F(DialogTest, AnAnswerGivenWhileTheRingIsFullIsNotLost) {
  gGuiEventDispatcher->SendEvent(MakeCommand(nullptr, nullptr, 4000, 0));  // an earlier box's amount
  auto* box = new RangeBoxGump("How much?", 9, 3);
  // Fills the event ring completely, so an answer that had to be queued would find no room.
  for (int i = 0; i < GuiEventDispatcher::kRingSize; ++i) Press(0, 0);
  ASSERT_EQ(gGuiEventDispatcher->QueuedEvents(), GuiEventDispatcher::kRingSize);
  gGuiEventDispatcher->SendEvent(MakeCommand(box, nullptr, RangeBoxGump::kOkId, RangeBoxGump::kOkId));
  EXPECT_EQ(RangeBoxGump::Current(), nullptr);
  // No Pass() runs before this check. The answer must have been stored directly, since otherwise
  // the earlier 4000 would still be read as this box's amount.
  EXPECT_EQ(gGuiEventDispatcher->ModalResult(), 3);
}

TEST_F(DialogTest, AmountBoxOkClampsAnOutOfRangeAmount) {
  // The starting amount is taken as given, even above the maximum. Only ok brings 500 down to 9.
  auto* box = new RangeBoxGump("How much?", 9, 500);
  EXPECT_EQ(box->amount.Get(), 500);
  box->OnCommand(MakeCommand(box, nullptr, RangeBoxGump::kOkId, RangeBoxGump::kOkId));
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->ModalResult(), 9);
}

TEST_F(DialogTest, AmountBoxEscapeAndTheGameClosingIt) {
  auto* box = new RangeBoxGump("How much?", 9, 3);
  host.steps.push_back(KeyStep(VK_ESCAPE, 27));
  EXPECT_EQ(gGuiEventDispatcher->RunModal(box), RangeBoxGump::kCancelled);
  auto* second = new RangeBoxGump("How much?", 9, 3);
  host.steps.push_back([] { CancelRangeBox(); });
  // A box closed by the game reports a different value from Escape, so the caller can tell it from
  // the player's own refusal.
  EXPECT_EQ(gGuiEventDispatcher->RunModal(second), RangeBoxGump::kClosedByGame);
  EXPECT_EQ(RangeBoxGump::Current(), nullptr);
  CancelRangeBox();  // nothing open: nothing happens
}

TEST_F(DialogTest, AmountsLiveInTheProtectedStore) {
  auto* box = new RangeBoxGump("How much?", 900, 345);
  const int handle = box->amount.Handle();
  ASSERT_NE(handle, 0);
  EXPECT_EQ(gSecureDataManager->GetInt(handle), 345);
  // The store must not hold the plain number in memory, so the raw word differs from the 345 that
  // GetInt returns.
  EXPECT_NE(gSecureDataManager->StoredWord(handle), 345u);
  box->CloseGump();
  // Its three handles were given back: the next allocation reuses the lowest.
  EXPECT_EQ(gSecureDataManager->Allocate(), handle);
}

TEST_F(DialogTest, AmountBoxDrawsTheAmountGroupedInThousands) {
  struct Case {
    int32_t amount;
    int glyphs;  // digits and commas drawn in colour 241
  };
  const Case cases[] = {{1500, 5}, {999, 3}, {1, 1}, {1234567, 9}};
  for (const Case& c : cases) {
    auto* box = new RangeBoxGump("?", 2000000, c.amount);
    DrawFrame();
    // The comma fills a whole glyph as digits do, so 1,500 gives 5 * 40 = 200 pixels.
    EXPECT_EQ(CountColour(241, 0, 0, 639, 479), c.glyphs * 5 * 8) << c.amount;
    box->CloseGump();
  }
}

TEST_F(DialogTest, FormatThousandsGroupsDigitsInThrees) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // 999 and 1000 lie on either side of the first comma, and 100000 must not begin with one.
  // INT64_MIN has no positive counterpart in 64 bits, so making it positive by plain negation
  // would overflow.
  const Case cases[] = {{0, "0"},
                        {999, "999"},
                        {1000, "1,000"},
                        {1234567, "1,234,567"},
                        {100000, "100,000"},
                        {-1500, "-1,500"},
                        {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const Case& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
}

}  // namespace
