/*
 * Checks the drawing primitives against an in-memory frame by comparing which pixels differ from
 * the background. Fills, spans, lines and outlines go through the shared clip rectangle gClip and
 * the current frame buffer, so a test that changes either affects the calls after it. Coordinates
 * are inclusive at both ends, which decides the expected pixel counts.
 */
#include "render/primitives.h"

#include <set>

#include "render_fixture.h"

namespace render_test {
namespace {

using Points = std::set<std::pair<int, int>>;

class PrimitivesTest : public RenderTest {
protected:
  // Drops the colours and keeps the positions, so a shape can be compared as a set whatever order
  // its pixels were drawn in.
  Points ChangedPoints() const {
    Points points;
    for (const auto& [at, value] : Changed()) points.insert(at);
    return points;
  }
};

TEST_F(PrimitivesTest, FillRectClampsToTheClip) {
  // Corners are inclusive, so clipping to 0..3 on both axes leaves 4 x 4 = 16 pixels.
  FillRect(5, -10, -10, 3, 3);
  const ClipRect box = ChangedBounds();
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 3);
  EXPECT_EQ(box.bottom, 3);
  EXPECT_EQ(Changed().size(), 16u);
  EXPECT_EQ(Pixel(3, 3), 5);
}

TEST_F(PrimitivesTest, FillRectInsideANarrowedClipAndOutsideIt) {
  SetClip(100, 100, 109, 104);
  FillRect(9, 0, 0, kWidth - 1, kHeight - 1);
  // The clip spans 10 columns and 5 rows, both ends included. The count must still be 50 after the
  // second fill.
  EXPECT_EQ(Changed().size(), 50u);
  EXPECT_EQ(Pixel(100, 100), 9);
  EXPECT_EQ(Pixel(109, 104), 9);
  EXPECT_EQ(Pixel(110, 104), kBackground);
  FillRect(9, 200, 200, 300, 300);  // wholly outside: nothing
  EXPECT_EQ(Changed().size(), 50u);
}

TEST_F(PrimitivesTest, SetClipLimitsEachValue) {
  struct Case {
    ClipRect asked;
    ClipRect expected;
  };
  // Four times -1 is the request for the whole frame; otherwise each value is limited separately.
  // Right and bottom are limited to the frame, then left and top may not exceed them, so a
  // reversed request shrinks to one pixel, never to an inverted clip.
  const Case cases[] = {
      {{-1, -1, -1, -1}, {0, 0, kWidth - 1, kHeight - 1}},
      {{8, 8, 343, 343}, {8, 8, 343, 343}},
      {{-50, -5, 9999, 9999}, {0, 0, kWidth - 1, kHeight - 1}},
      {{300, 200, 100, 50}, {100, 50, 100, 50}},  // left / top lowered to right / bottom
      {{-1, 0, -1, 0}, {0, 0, 0, 0}},             // not all four -1: limited, not restored
  };
  for (const Case& c : cases) {
    SetClip(c.asked.left, c.asked.top, c.asked.right, c.asked.bottom);
    EXPECT_EQ(gClip.left, c.expected.left);
    EXPECT_EQ(gClip.top, c.expected.top);
    EXPECT_EQ(gClip.right, c.expected.right);
    EXPECT_EQ(gClip.bottom, c.expected.bottom);
  }
}

TEST_F(PrimitivesTest, HorizontalAndVerticalSpans) {
  // Spans do not swap their ends, unlike Line, which orders its points first.
  HLine(10, 5, 2, 3);  // reversed: nothing
  VLine(10, 9, 2, 3);  // reversed: nothing
  EXPECT_TRUE(Changed().empty());

  SetClip(4, 4, 20, 20);
  HLine(0, 10, 100, 3);
  HLine(0, 3, 100, 3);  // row outside the clip
  VLine(6, 0, 100, 4);
  VLine(21, 0, 100, 4);  // column outside the clip
  Points expected;
  for (int x = 4; x <= 20; ++x) expected.insert({x, 10});
  for (int y = 4; y <= 20; ++y) expected.insert({6, y});
  EXPECT_EQ(ChangedPoints(), expected);
  EXPECT_EQ(Pixel(6, 10), 4);  // the vertical line was drawn last
}

TEST_F(PrimitivesTest, LineStepsFollowTheirOwnErrorTerms) {
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  };
  // The two slopes are not mirror images: the shallow line steps sideways at x = 6, but the steep
  // one only at its last pixel, y = 10. Sharing one error term between them would break one of
  // these cases.
  Points shallow;
  for (int x = 0; x <= 10; ++x) shallow.insert({x, x >= 6 ? 1 : 0});
  Points steep;
  for (int y = 0; y <= 10; ++y) steep.insert({y == 10 ? 1 : 0, y});
  const Case cases[] = {
      {0, 0, 10, 1, shallow},
      {10, 1, 0, 0, shallow},  // the points are ordered first, so the same pixels
      {0, 0, 1, 10, steep},
      {1, 10, 0, 0, steep},
      {3, 7, 3, 2, {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}}},
      {5, 1, 2, 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
  };
  for (const Case& c : cases) {
    std::fill(frame_.begin(), frame_.end(), kBackground);
    Line(c.x1, c.y1, c.x2, c.y2, 1);
    EXPECT_EQ(ChangedPoints(), c.expected) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST_F(PrimitivesTest, LinePixelsAreClippedOneByOne) {
  SetClip(0, 0, 5, 5);
  // Both ends lie outside the clip, yet the six pixels from (0,0) to (5,5) must appear, so a line
  // cannot be rejected by its end points.
  Line(-5, -5, 20, 20, 2);
  Points expected;
  for (int i = 0; i <= 5; ++i) expected.insert({i, i});
  EXPECT_EQ(ChangedPoints(), expected);
}

TEST_F(PrimitivesTest, FrameRectEdgesAndTheWholeFrame) {
  FrameRect(6, 2, 3, 5, 6);
  Points expected;
  for (int x = 2; x <= 5; ++x) expected.insert({x, 3}), expected.insert({x, 6});
  for (int y = 3; y <= 6; ++y) expected.insert({2, y}), expected.insert({5, y});
  EXPECT_EQ(ChangedPoints(), expected);

  std::fill(frame_.begin(), frame_.end(), kBackground);
  // Four zeros mean the outline of the whole frame, not a single pixel. The side columns add
  // kHeight - 2 each because the corners belong to the rows.
  FrameRect(6, 0, 0, 0, 0);
  EXPECT_EQ(Changed().size(), static_cast<size_t>(2 * kWidth + 2 * (kHeight - 2)));
  EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), 6);
  EXPECT_EQ(Pixel(1, 1), kBackground);
}

TEST_F(PrimitivesTest, NothingIsDrawnWhileTheFrameIsNotLocked) {
  // A null buffer stands for the unlocked frame; each primitive has to test for it before writing.
  SetFrameBuffer(nullptr, 0);
  FillRect(1, 0, 0, 10, 10);
  HLine(0, 0, 10, 1);
  VLine(0, 0, 10, 1);
  Line(0, 0, 9, 4, 1);
  FrameRect(1, 0, 0, 0, 0);
  SetFrameBuffer(frame_.data(), kWidth);
  EXPECT_TRUE(Changed().empty());
}

TEST_F(PrimitivesTest, AClipSetBeyondTheFrameCannotWriteOutsideIt) {
  // Assigning gClip directly bypasses the limits in SetClip, so FillRect must also clamp to the
  // frame itself.
  gClip = ClipRect{-100, -100, kWidth + 100, kHeight + 100};
  FillRect(2, -1000, -1000, 5000, 5000);
  EXPECT_EQ(Changed().size(), static_cast<size_t>(kWidth) * kHeight);
}

}  // namespace
}  // namespace render_test
