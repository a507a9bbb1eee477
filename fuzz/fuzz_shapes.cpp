// Hostile bytes as the shapes file: every slot is asked for as an image and as a glyph set, and
// every frame that passes the check is drawn at the frame's corners and edges with both draw
// kinds and through a shape font, so no frame can make a draw leave its bytes or the frame.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "render/components.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/shape_manager.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The frame every draw of a run writes into.
struct Frame {
  Frame() : pixels(static_cast<size_t>(kWidth) * kHeight) {
    SetFrameSize(kWidth, kHeight);
    SetFrameBuffer(pixels.data(), kWidth);
  }
  std::vector<uint8_t> pixels;
};

// Corners, edges and the middle of the frame, and a narrowed clip.
void DrawEverywhere(const uint8_t* frame) {
  static const int kPoints[][2] = {{0, 0},    {kWidth - 1, kHeight - 1}, {-3, 200}, {kWidth - 2, 5}, {320, 240},
                                   {320, -7}, {100, kHeight + 2}};
  for (const bool narrow : {false, true}) {
    if (narrow) {
      SetShapeClip(8, 8, 343, 343);
    } else {
      ResetShapeClip();
    }
    for (const auto& p : kPoints) {
      DrawShape(frame, p[0], p[1]);
      DrawShapeSolid(frame, p[0], p[1], 9);
    }
  }
  // A clip reaching past the frame must still keep every write on it.
  SetShapeClip(-50, -50, kWidth + 50, kHeight + 50);
  DrawShape(frame, 630, 470);
  ResetShapeClip();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("shapes");
  static Frame frame;
  setup.NextRun();
  WriteFuzzInput("Shapes.bin", data, size);
  ShapeManager shapes{ShapeManager::Empty{}};
  gShapeManager = &shapes;
  shapes.Load("Shapes.bin");
  for (int number = 1; number < ShapeManager::kSlotCount; ++number) {
    if (shapes.Shape(number) == nullptr) continue;
    DrawEverywhere(shapes.ImageFrame(number));
    for (int code = 0; code < ShapeManager::kGlyphCount; ++code) DrawEverywhere(shapes.GlyphFrame(number, code));
    FontHandle font;
    font.shape = number;
    const std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    DrawString(font, text, 600, 470);
    DrawAligned(font, 2, 5, 5, "%s", text.c_str());
    if (TextWidth(font, text) < 0) abort();
  }
  FindShape(std::string_view(reinterpret_cast<const char*>(data), size < 40 ? size : 40));
  gShapeManager = nullptr;
  return 0;
}
