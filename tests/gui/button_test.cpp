// Text, shape and link buttons: sizing, the press / track / release cycle and the command, and
// their looks.
#include <gtest/gtest.h>

#include "gui/button_gump.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/hyper_link_button.h"
#include "gui/shape_button.h"
#include "gui_fixture.h"
#include "gui/components.h"

namespace {

// Records the three button slots.
class RecordingButton : public ButtonGump {
public:
  RecordingButton(BaseGump* parent, int32_t id, const char* label) : ButtonGump(parent, id, label) {}
  void OnPress(int32_t x, int32_t y) override { calls += "P" + std::to_string(x) + "," + std::to_string(y) + " "; }
  void OnRelease(int32_t x, int32_t y) override { calls += "R" + std::to_string(x) + "," + std::to_string(y) + " "; }
  // Logs the pressed state rather than the position, so "T0" means the pointer left the button and
  // "T1" that it came back.
  void OnTrack(int32_t, int32_t) override { calls += "T" + std::to_string(pressed) + " "; }
  std::string calls;
};

class ButtonTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = new ProbeGump(nullptr, 1, EventLeftButton | EventMouseMove, GumpRect{0, 0, 639, 479});
    // The button lives in a panel at (100, 50) so that screen and parent coordinates differ.
    panel = new ProbeGump(window, 2, 0, GumpRect{100, 50, 399, 249});
    button = new RecordingButton(panel, 31232, "Ok");
    button->MoveTo(10, 10);  // screen (110..130, 60..76)
  }
  // A button's command goes to its parent, so the commands are counted in the panel's log.
  int Commands() const { return static_cast<int>(std::count(panel->log.begin(), panel->log.end(), 'C')); }

  ProbeGump* window = nullptr;
  ProbeGump* panel = nullptr;
  RecordingButton* button = nullptr;
};

TEST_F(ButtonTest, SizedToItsLabel) {
  struct Case {
    const char* label;
    int32_t right, bottom;
  };
  // Each glyph advances 6 (5 + 1) and the line height is 8.
  const Case cases[] = {{nullptr, 8, 8}, {"Ok", 12 + 8, 8 + 8}, {"A\nBCD", 18 + 8, 16 + 8}, {"", 8, 16}};
  for (const Case& c : cases) {
    ButtonGump* made = CreateButton(3, 4, panel, 9, c.label);
    EXPECT_EQ(made->rect.left, 3);
    EXPECT_EQ(made->rect.top, 4);
    EXPECT_EQ(made->Width(), c.right) << (c.label ? c.label : "(none)");
    EXPECT_EQ(made->Height(), c.bottom) << (c.label ? c.label : "(none)");
    made->CloseGump();
  }
}

TEST_F(ButtonTest, PressDragOutAndBackInThenReleaseSendsTheCommand) {
  Press(115, 65);
  Pass();
  // The capture is what keeps moves coming to the button once the pointer is outside it.
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), button);
  EXPECT_EQ(button->pressed, 1);
  Move(300, 300);
  Pass();
  EXPECT_EQ(button->pressed, 0);
  Move(120, 70);
  Pass();
  EXPECT_EQ(button->pressed, 1);
  Release(120, 70);
  Pass();
  EXPECT_EQ(button->calls, "P115,65 T0 T1 R120,70 ");
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), nullptr);
  ASSERT_EQ(Commands(), 1);
  const GuiEvent& command = panel->events.back();
  // Both value and id carry the button's id, and the position stays 0 instead of holding the
  // release point.
  EXPECT_EQ(command.value, 31232);
  EXPECT_EQ(command.id, 31232);
  EXPECT_EQ(command.target, panel);
  EXPECT_EQ(command.source, button);
  EXPECT_EQ(command.x, 0);
  EXPECT_EQ(command.y, 0);
}

TEST_F(ButtonTest, ReleaseOutsideSendsNothingButStillCallsOnRelease) {
  Press(115, 65);
  Move(300, 300);
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), button);  // the moves outside still came here
  Release(300, 300);
  Pass();
  EXPECT_EQ(button->calls, "P115,65 T0 R300,300 ");
  EXPECT_EQ(Commands(), 0);
  EXPECT_EQ(button->pressed, 0);
  // Both flags must drop even without a command, or a later release over the button could be taken
  // as the end of this press.
  EXPECT_EQ(button->armed, 0);
}

TEST_F(ButtonTest, ReleaseWithoutAPressDoesNothing) {
  Release(115, 65);
  Move(116, 66);
  Pass();
  EXPECT_EQ(button->calls, "");
  EXPECT_EQ(Commands(), 0);
}

TEST_F(ButtonTest, DoubleClickCountsAsAPress) {
  // A fast second click arrives as a double click, so it has to arm the button as a plain press
  // does or that click would be lost.
  Press(115, 65, false, true);
  Release(115, 65);
  Pass();
  EXPECT_EQ(Commands(), 1);
}

TEST_F(ButtonTest, TopLevelButtonMakesItsIdTheModalResult) {
  // With a null parent there is no gump to receive the command, so the id ends up as the modal
  // result.
  ButtonGump* alone = CreateButton(300, 300, nullptr, 4242, "Go");
  Click(305, 305);
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->ModalResult(), 4242);
  alone->CloseGump();
}

TEST_F(ButtonTest, PressHandlerThatClosesTheButtonLeavesNoCapture) {
  class ClosingButton : public ButtonGump {
  public:
    using ButtonGump::ButtonGump;
    // The button goes away in the middle of its own press. The dispatcher must not keep it as the
    // capture gump, since the release of the same click is still to come.
    void OnPress(int32_t, int32_t) override { CloseGump(); }
  };
  auto* closing = new ClosingButton(panel, 7, "X");
  closing->MoveTo(100, 100);  // screen (200.., 150..)
  Click(202, 152);
  Pass();
  EXPECT_EQ(gGuiEventDispatcher->CaptureGump(), nullptr);
  EXPECT_EQ(panel->FindChild(7), nullptr);
}

TEST_F(ButtonTest, DrawsABevelAndTheLabelShiftedWhilePressed) {
  DrawFrame();
  // Raised: face 24, outline 0, dark line 20 at the top-left, light line 28 at the bottom-right.
  EXPECT_EQ(Pixel(110, 60), 0);
  // The outline takes the outermost ring, so the bevel lines sit one pixel inside it: (111, 61)
  // and (129, 75) within (110..130, 60..76).
  EXPECT_EQ(Pixel(111, 61), 20);
  EXPECT_EQ(Pixel(129, 75), 28);
  EXPECT_EQ(Pixel(112, 72), 24);
  // The label ("Ok", 12 wide) centred on 110 + 21 / 2 = 120, top at 64, in colour 0.
  EXPECT_EQ(Pixel(114, 64), 0);
  // The label starts at 120 - 12 / 2 = 114, so 113 is still face. Its second glyph covers 120..124
  // and rows 64..71, which makes (124, 71) the last label pixel.
  EXPECT_EQ(Pixel(113, 64), 24);
  EXPECT_EQ(Pixel(124, 71), 0);
  button->pressed = 1;
  DrawFrame();
  // Pressed: 32 and 28 along the top-left.
  EXPECT_EQ(Pixel(111, 61), 32);
  EXPECT_EQ(Pixel(112, 62), 28);
  EXPECT_EQ(Pixel(129, 75), 24);
  // The label moves one pixel right and down, so its old corner shows the face again.
  EXPECT_EQ(Pixel(114, 64), 24);
  EXPECT_EQ(Pixel(115, 65), 0);
}

TEST_F(ButtonTest, BevelColoursWrapWithinEightBits) {
  auto* plate = new ProbeGump(panel, 8, 0, GumpRect{0, 0, 9, 9});
  plate->MoveTo(0, 0);
  // The position is in screen coordinates and only the size comes from the plate. The lines are
  // the base colour minus and plus 4: 2 - 4 wraps to 254, and 2 + 4 is 6.
  plate->DrawBevel(20, 20, 2, false);
  EXPECT_EQ(Pixel(21, 21), 254);
  EXPECT_EQ(Pixel(28, 28), 6);
  // Pressed, the two top-left lines are the base plus 8 and plus 4: 250 + 8 = 258 wraps to 2, and
  // 250 + 4 = 254.
  plate->DrawBevel(40, 20, 250, true);
  EXPECT_EQ(Pixel(41, 21), 2);
  EXPECT_EQ(Pixel(42, 22), 254);
}

TEST_F(ButtonTest, LinkHighlightsWhileThePointerIsOverIt) {
  HyperLinkButton* link = CreateHyperLink(50, 150, panel, 31233, "Yes", 100, 70);  // screen (150, 200)
  EXPECT_EQ(link->Width(), 18 + 1);
  EXPECT_EQ(link->Height(), 8 + 1);
  DrawFrame();
  // Fixture glyphs are solid blocks of 5 by 8 pixels, so three of them give 120 pixels in the
  // normal colour.
  EXPECT_EQ(CountColour(100, 150, 200, 169, 209), 3 * 5 * 8);
  Move(155, 205);
  Pass();
  DrawFrame();
  EXPECT_EQ(CountColour(100, 150, 200, 169, 209), 0);
  // The highlighted text is shifted by one pixel each way and fills rows 201..208. Only seven rows
  // are counted here because the underline shares row 208.
  EXPECT_EQ(CountColour(70, 151, 201, 168, 207), 3 * 5 * 7);
  // The underline on the link's last row but one, across the glyphs' bottom row.
  EXPECT_EQ(CountColour(70, 150, 208, 169, 208), 20);
  Move(400, 400);
  Pass();
  EXPECT_EQ(link->pressed, 0);
  Click(155, 205);
  Pass();
  EXPECT_EQ(panel->events.back().value, 31233);
}

TEST_F(ButtonTest, LinkLabelWithAPercentIsDrawnUnchanged) {
  // The label must not pass through a format call: "50%d" stays four glyphs, 4 * 6 = 24 wide.
  HyperLinkButton* link = CreateHyperLink(0, 0, panel, 5, "50%d", 100, 70);
  EXPECT_EQ(link->Width(), 24 + 1);
  DrawFrame();
  EXPECT_EQ(CountColour(100, 100, 50, 130, 60), 4 * 5 * 8);
}

TEST_F(ButtonTest, ShapeButtonTakesItsSizeFromItsImage) {
  ShapeButton* shaped = CreateShapeButton(0, 100, panel, 6, "add_up", "add_down");  // screen (100, 150)
  // Width() is right minus left with both edges inside the rectangle, so it is one less than the
  // image side.
  EXPECT_EQ(shaped->Width(), fixture::kButtonImageSide - 1);
  DrawFrame();
  const int normal = FindShape("add_up") + 10;
  const int pushed = FindShape("add_down") + 10;
  EXPECT_EQ(Pixel(105, 155), normal);
  shaped->pressed = 1;
  DrawFrame();
  EXPECT_EQ(Pixel(105, 155), pushed);
  ShapeButton* missing = CreateShapeButton(0, 200, panel, 7, "no such", "none");
  // An unknown image leaves the 8 by 8 size of a button without a label, and drawing it paints
  // nothing.
  EXPECT_EQ(missing->Width(), 8);
  EXPECT_EQ(missing->Height(), 8);
  DrawFrame();
  EXPECT_EQ(Pixel(102, 252), 0);
}

}  // namespace
