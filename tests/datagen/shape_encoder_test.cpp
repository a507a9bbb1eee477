// Frames written by the encoder, drawn by the client's own shape blit: what was painted is what
// shows, transparent columns are left alone, and long runs split where a byte cannot hold them.
#include "datagen/paint/shape_encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/frame_buffer.h"
#include "render/shape_manager.h"

using namespace datagen;

namespace {

// No test row paints index 77, so a 77 left after drawing marks a pixel the blit never wrote.
constexpr uint8_t kUntouched = 77;

// Draws the encoded frame at (hotX, hotY) into a fresh frame of the canvas's size + hot spot room.
std::vector<uint8_t> DrawThroughClient(const std::vector<uint8_t>& bytes, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, kUntouched);
  SetFrameSize(width, height);
  SetFrameBuffer(pixels.data(), width);
  ShapeManager shapes{ShapeManager::Empty{}};
  EXPECT_TRUE(shapes.PutShape(5, "case", bytes.data(), bytes.size()));
  ResetShapeClip();
  // The position equals the hot spot the test passes to EncodeFrame, so canvas pixel (0, 0) lands
  // on buffer pixel (0, 0) and the two compare index for index.
  DrawShape(shapes.ImageFrame(5), 2, 3);
  // The frame buffer is global state holding a raw pointer into this local vector, so it is
  // detached before the pixels pass to the caller.
  SetFrameBuffer(nullptr, 0);
  return pixels;
}

struct RowCase {
  const char* what;
  std::vector<int16_t> row;  // -1 transparent
};

TEST(ShapeEncoderTest, RowsRoundTripThroughTheClientBlit) {
  // Leaves 298 clear columns between two pixels, more than the 255 a byte can hold.
  std::vector<int16_t> longGap(300, Canvas::kClear);
  longGap.front() = 1;
  longGap.back() = 2;
  // 600 pixels need at least three byte-counted runs, since two cover at most 510. The 0 and 255
  // in the middle must not break the run as if they were gaps.
  std::vector<int16_t> longRun(600, 9);
  longRun[299] = 0;
  longRun[300] = 255;
  std::vector<int16_t> gapThenLongRun(260, Canvas::kClear);
  gapThenLongRun.insert(gapThenLongRun.end(), 270, 40);
  const RowCase cases[] = {
      {"all transparent", std::vector<int16_t>(20, Canvas::kClear)},
      {"index 0 and 255 are pixels, not transparency", {0, 255, 0, Canvas::kClear, 255}},
      {"a gap longer than a skip byte holds", longGap},
      {"a run longer than a count byte holds", longRun},
      {"a long gap then a long run", gapThenLongRun},
      {"trailing transparency", {3, 4, Canvas::kClear, Canvas::kClear, Canvas::kClear}},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int width = static_cast<int>(c.row.size());
    Canvas canvas(width, 2);
    for (int x = 0; x < width; ++x) {
      canvas.Set(x, 0, c.row[x]);
      // The second row is the mirror image, so each trailing gap is also tried as a leading one:
      // 3, 4, clear, clear, clear becomes clear, clear, clear, 4, 3.
      canvas.Set(x, 1, c.row[width - 1 - x]);
    }
    const std::vector<uint8_t> bytes = EncodeFrame(canvas, 2, 3);
    const std::vector<uint8_t> pixels = DrawThroughClient(bytes, width, 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < width; ++x) {
        const int16_t want = canvas.At(x, y);
        ASSERT_EQ(pixels[static_cast<size_t>(y) * width + x], want == Canvas::kClear ? kUntouched : want)
            << "x " << x << " y " << y;
      }
    }
  }
}

TEST(ShapeEncoderTest, GlyphSetOffsetsPointAtFramesAndMissingGlyphsAreZero) {
  std::array<std::optional<GlyphFrame>, 256> glyphs;
  glyphs['A'] = GlyphFrame{Canvas(5, 9, 15), 0, 0};
  glyphs['b'] = GlyphFrame{Canvas(4, 10, 15), 0, 1};
  const std::vector<uint8_t> bytes = EncodeGlyphSet(glyphs);
  ShapeManager shapes{ShapeManager::Empty{}};
  ASSERT_TRUE(shapes.PutShape(7, "font", bytes.data(), bytes.size()));
  ASSERT_NE(shapes.GlyphFrame(7, 'A'), nullptr);
  EXPECT_EQ(FrameWidth(shapes.GlyphFrame(7, 'A')), 5);
  EXPECT_EQ(FrameHeight(shapes.GlyphFrame(7, 'b')), 10);
  EXPECT_EQ(FrameHotY(shapes.GlyphFrame(7, 'b')), 1);
  // No glyph was assigned to 'c', so its optional stayed empty and the lookup must give null
  // rather than a frame.
  EXPECT_EQ(shapes.GlyphFrame(7, 'c'), nullptr);
}

}  // namespace
