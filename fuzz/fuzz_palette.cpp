// Hostile bytes as a palette file and as a bitmap file: the palette goes through the shade tables,
// the lit and shaded tile blits and the frame expansion; the bitmap through the loader and the
// tiny font drawing into it.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/expand_frame.h"
#include "render/dib_surface.h"
#include "render/frame_buffer.h"
#include "render/tile_blit.h"
#include "render/tiny_font.h"
#include "render/video_system.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

int32_t IntAt(const uint8_t* data, size_t size, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at + i < size ? data[at + i] : 0) << (8 * i);
  return static_cast<int32_t>(v);
}

void Palette(const uint8_t* data, size_t size) {
  VideoSystem video;
  std::array<uint8_t, 768> palette{};
  // Only a file of a palette's exact size is a palette; the shade tables cost too much to build
  // for every other input.
  if (size != palette.size() || !video.LoadPalette("Palette.bin", palette.data())) return;
  video.SetPalette(palette.data());
  BuildShadeTables(palette.data());
  for (const auto& table : ShadeTables) {
    for (uint8_t v : table) {
      if (v >= 254) abort();
    }
  }
  std::vector<uint8_t> frame(static_cast<size_t>(kWidth) * kHeight);
  TileTarget target{kWidth, kHeight, kWidth, 0, 0, kWidth - 1, kHeight - 1, frame.data()};
  const uint8_t* tile = palette.data();
  DrawTileLit(target, tile, IntAt(data, size, 0), 10, 10, IntAt(data, size, 4), IntAt(data, size, 8),
              IntAt(data, size, 12));
  DrawTileOpaque(target, tile, IntAt(data, size, 16), 20, 20);
  DrawTileTransparentPixels(target, tile, 30, 30, IntAt(data, size, 20));
  uint32_t lut[256];
  BuildExpandTable(palette.data(), lut);
  std::vector<uint32_t> screen(frame.size());
  ExpandFrame(frame.data(), kWidth, kWidth, kHeight, lut, screen.data(), kWidth);
}

void Bitmap(const uint8_t* data, size_t size) {
  DibSurface surface;
  surface.LoadFromBytes(data, size);
  DibSurface loaded;
  if (loaded.Load("Image.bmp") != !surface.IsEmpty()) abort();
  if (surface.IsEmpty()) return;
  TinyFont tiny{TinyFont::Empty{}};
  std::vector<uint8_t> glyphs(TinyFont::kFontBytes, 1);
  tiny.SetGlyphs(glyphs.data());
  tiny.target = &surface;
  tiny.background = 3;
  tiny.ResetTinyClip();
  tiny.PrintText("The quick brown fox jumps over the lazy dog, twice over, to wrap.");
  tiny.TinyPrintAt(surface.Width() - 5, surface.Height() - 7, "%s", "edge");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("palette");
  setup.NextRun();
  WriteFuzzInput("Palette.bin", data, size);
  WriteFuzzInput("Image.bmp", data, size);
  Palette(data, size);
  Bitmap(data, size);
  return 0;
}
