// The horizontal slider and the shape-drawn vertical bar: geometry, clamping, notifications,
// auto-repeat by ticks, thumb dragging and drawing.
#include "gui/scroll_bar.h"

#include <gtest/gtest.h>

#include "gui/ep_scroll_bar.h"
#include "gui/ep_scroll_button.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/scroll_button.h"
#include "gui_fixture.h"

namespace {

class ScrollTest : public GuiTest {
protected:
  void SetUp() override {
    GuiTest::SetUp();
    window = new ProbeGump(nullptr, 1, EventLeftButton, GumpRect{0, 0, 639, 479});
  }
  ScrollBar* MakeBar(int32_t maximum, int32_t length = 136) {
    auto* bar = new ScrollBar(window, 9, maximum, length);
    bar->MoveTo(100, 200);
    return bar;
  }
  EPScrollBar* MakeVertical(int32_t maximum, int32_t height = 200) {
    auto* bar = new EPScrollBar(window, 8, maximum, height);
    bar->MoveTo(300, 100);
    return bar;
  }
  int Notices() const { return static_cast<int>(std::count(window->log.begin(), window->log.end(), 'C')); }
  int32_t LastNotice() const { return window->events.back().x; }

  ProbeGump* window = nullptr;
};

TEST_F(ScrollTest, SliderGeometry) {
  ScrollBar* bar = MakeBar(50);
  EXPECT_EQ(bar->Width(), 136);
  EXPECT_EQ(bar->Height(), 13);
  EXPECT_EQ(bar->track, 100);
  EXPECT_DOUBLE_EQ(bar->scale, 0.5);
  const BaseGump* left = bar->FindChild(0);
  const BaseGump* right = bar->FindChild(1);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->rect.left, 1);
  EXPECT_EQ(right->rect.left, 124);
  EXPECT_EQ(right->Width(), 11);
  EXPECT_EQ(right->Height(), 11);
  SetScrollPosition(bar, 25, false);
  EXPECT_EQ(bar->thumb->rect.left, 63);
  EXPECT_EQ(bar->thumb->rect.top, 1);
  EXPECT_EQ(Notices(), 0);
}

TEST_F(ScrollTest, SliderPositionIsClampedAndNotifiedOnlyWhenAsked) {
  ScrollBar* bar = MakeBar(50);
  struct Case {
    int32_t value, position, thumbLeft;
  };
  const Case cases[] = {{-5, 0, 13}, {80, 50, 113}, {10, 10, 33}};
  for (const Case& c : cases) {
    SetScrollPosition(bar, c.value, true);
    EXPECT_EQ(bar->position, c.position);
    EXPECT_EQ(bar->thumb->rect.left, c.thumbLeft);
    EXPECT_EQ(LastNotice(), c.position);
    EXPECT_EQ(window->events.back().value, 9);
    EXPECT_EQ(window->events.back().source, bar);
  }
  EXPECT_EQ(Notices(), 3);
}

TEST_F(ScrollTest, SliderWithMaximumZeroHidesTheThumbAndStaysSilent) {
  ScrollBar* bar = MakeBar(0);
  SetScrollPosition(bar, 5, true);
  EXPECT_EQ(bar->position, 0);
  EXPECT_EQ(bar->thumb->hidden, 1);
  EXPECT_EQ(Notices(), 0);
  Click(100 + 130, 205);  // the right arrow
  Pass();
  EXPECT_EQ(Notices(), 0);
}

TEST_F(ScrollTest, HeldArrowRepeatsOncePerTickUntilTheEnd) {
  ScrollBar* bar = MakeBar(3);
  Press(100 + 130, 205);  // right arrow
  Pass();
  EXPECT_EQ(bar->position, 1);
  std::string positions;
  for (int i = 0; i < 4; ++i) {
    Pass(0.03f);
    positions += std::to_string(bar->position);
  }
  EXPECT_EQ(positions, "2333");
  EXPECT_EQ(Notices(), 3);
  Release(100 + 130, 205);
  Press(105, 205);  // left arrow
  Pass();
  Release(105, 205);
  Pass(0.03f);
  Pass(0.03f);
  EXPECT_EQ(bar->position, 2);  // released: no more repeats
}

TEST_F(ScrollTest, DraggingTheThumbFollowsThePointerAndClamps) {
  ScrollBar* bar = MakeBar(50);
  SetScrollPosition(bar, 0, false);
  Press(100 + 15, 205);  // on the thumb at 13..24
  Pass();
  EXPECT_EQ(bar->position, 0);  // no movement yet
  struct Case {
    int x;
    int32_t position;
  };
  const Case cases[] = {{100 + 63, 25}, {100 + 14, 0}, {100 + 400, 50}, {100 - 50, 0}};
  for (const Case& c : cases) {
    Move(c.x, 300);
    Pass();
    EXPECT_EQ(bar->position, c.position) << c.x;
    EXPECT_EQ(bar->thumb->pressed, 0);
  }
}

TEST_F(ScrollTest, ShortSliderDoesNotDivideByZero) {
  ScrollBar* bar = MakeBar(10, 30);
  SetScrollPosition(bar, 5, true);
  EXPECT_EQ(bar->position, 5);
  EXPECT_EQ(LastNotice(), 5);
}

TEST_F(ScrollTest, SliderDrawsTroughAndArrows) {
  ScrollBar* bar = MakeBar(50);
  SetScrollPosition(bar, 25, false);
  DrawFrame();
  EXPECT_EQ(Pixel(100, 200), 24);
  EXPECT_EQ(Pixel(236, 213), 24);
  EXPECT_EQ(Pixel(140, 207), 34);
  // Left arrow at (101, 201): its narrow columns 3 and 4 span rows 5..6, the widest 7 and 8 rows 3..8.
  EXPECT_EQ(Pixel(101 + 3, 201 + 5), 0);
  EXPECT_EQ(Pixel(101 + 3, 201 + 4), 24);
  EXPECT_EQ(Pixel(101 + 8, 201 + 3), 0);
  // Right arrow at (224, 201): mirrored, narrow at columns 8 and 7.
  EXPECT_EQ(Pixel(224 + 8, 201 + 5), 0);
  EXPECT_EQ(Pixel(224 + 8, 201 + 4), 24);
  EXPECT_EQ(Pixel(224 + 3, 201 + 3), 0);
  // The thumb at x = 163 is a plain bevel.
  EXPECT_EQ(CountColour(0, 165, 203, 172, 210), 0);
  // A pressed arrow draws its triangle one pixel right and down.
  static_cast<ScrollButton*>(bar->FindChild(0))->pressed = 1;
  DrawFrame();
  EXPECT_EQ(Pixel(101 + 4, 201 + 6), 0);
  EXPECT_NE(Pixel(101 + 3, 201 + 5), 0);
}

TEST_F(ScrollTest, SliderArrowDrawingForUpAndDownKinds) {
  ScrollBar* bar = MakeBar(50);
  auto* up = new ScrollButton(bar, 5, ScrollButton::kUp);
  up->MoveTo(40, 1);  // screen (140, 201)
  auto* down = new ScrollButton(bar, 6, ScrollButton::kDown);
  down->MoveTo(60, 1);  // screen (160, 201)
  DrawFrame();
  EXPECT_EQ(Pixel(140 + 5, 201 + 3), 0);  // up: narrow at the top
  EXPECT_EQ(Pixel(140 + 4, 201 + 3), 24);
  EXPECT_EQ(Pixel(140 + 3, 201 + 8), 0);
  EXPECT_EQ(Pixel(160 + 5, 201 + 8), 0);  // down: narrow at the bottom
  EXPECT_EQ(Pixel(160 + 4, 201 + 8), 24);
  EXPECT_EQ(Pixel(160 + 3, 201 + 3), 0);
}

// ---- the vertical bar

TEST_F(ScrollTest, VerticalBarGeometryAndFirstNotification) {
  EPScrollBar* bar = MakeVertical(100);
  EXPECT_EQ(bar->Width(), fixture::kBarWidth - 1);
  EXPECT_EQ(bar->Height(), 200);
  const BaseGump* down = bar->FindChild(1);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->rect.bottom, 200);
  EXPECT_EQ(bar->ThumbSpan(), fixture::kThumbHeight - 1);
  EXPECT_EQ(bar->track, 200 - 13 - 36);
  EXPECT_DOUBLE_EQ(bar->scale, 100.0 / 151.0);
  // The constructor already told the parent about position 0, and the thumb sits at 0 + 9 + 6.
  ASSERT_EQ(Notices(), 1);
  EXPECT_EQ(LastNotice(), 0);
  EXPECT_EQ(bar->thumb->rect.top, 15);
  EXPECT_EQ(bar->thumb->hidden, 0);
  SetScrollPosition(bar, 50);
  EXPECT_EQ(bar->thumb->rect.top, static_cast<int32_t>(50 / bar->scale) + 15);
  EXPECT_EQ(Notices(), 2);
}

TEST_F(ScrollTest, VerticalBarRangeChanges) {
  EPScrollBar* bar = MakeVertical(0);
  EXPECT_EQ(bar->thumb->hidden, 1);
  EXPECT_EQ(Notices(), 0);
  SetScrollPosition(bar, 3);
  EXPECT_EQ(Notices(), 0);
  SetScrollRange(bar, 20, false);
  EXPECT_EQ(bar->thumb->hidden, 0);
  EXPECT_DOUBLE_EQ(bar->scale, 20.0 / 151.0);
  SetScrollPosition(bar, 30);
  EXPECT_EQ(bar->position, 20);
  SetScrollRange(bar, 10, true);  // the position is applied again, clamped
  EXPECT_EQ(bar->position, 10);
  EXPECT_EQ(LastNotice(), 10);
  SetScrollRange(bar, 0, true);
  EXPECT_EQ(bar->thumb->hidden, 1);
}

TEST_F(ScrollTest, VerticalArrowsRepeatAndTheThumbDrags) {
  EPScrollBar* bar = MakeVertical(4);
  Press(305, 100 + 195);  // the down arrow
  Pass();
  Pass(0.03f);
  Pass(0.03f);
  EXPECT_EQ(bar->position, 3);
  Release(305, 295);
  Pass();
  Click(305, 105);  // the up arrow
  Pass();
  EXPECT_EQ(bar->position, 2);
  // Drag the thumb: position = (pointer y - bar top - 13 - 1) x scale.
  const int thumbTop = 100 + bar->thumb->rect.top;
  Press(305, thumbTop + 2);
  Pass();
  Move(305, 100 + 14 + 76);
  Pass();
  EXPECT_EQ(bar->position, static_cast<int32_t>(76 * bar->scale));
  Move(305, 600);
  Pass();
  EXPECT_EQ(bar->position, 4);
  Move(305, 0);
  Pass();
  EXPECT_EQ(bar->position, 0);
}

TEST_F(ScrollTest, VerticalBarDrawsItsTopClippedAboveTheBottomImage) {
  MakeVertical(0, 200);  // thumb hidden
  DrawFrame();
  // The top image fills down to y + H - b + 1 = 181, the bottom image from there to 200.
  EXPECT_EQ(Pixel(300, 100 + 100), fixture::kBarTopColour);
  EXPECT_EQ(Pixel(300, 100 + 180), fixture::kBarTopColour);
  EXPECT_EQ(Pixel(300, 100 + 182), fixture::kBarBottomColour);
  EXPECT_EQ(Pixel(300, 100 + 205), 0);  // the tall top image is cut off
  // The arrows drawn over it with their own images.
  EXPECT_EQ(Pixel(305, 105), 72);
  EXPECT_EQ(Pixel(305, 295), 74);
}

}  // namespace
