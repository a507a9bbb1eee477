// Hostile bytes as a palette file of any length: what the loader takes goes through the shade
// tables, the lit and shaded tile blits and the frame expansion. (Bitmap files have a target of
// their own, fuzz_bitmap.)

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/expand_frame.h"
#include "render/frame_buffer.h"
#include "render/tile_blit.h"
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
  palette.fill(0xA5);
  // A file of any length: a short one is refused and leaves the destination as it was; a longer
  // one gives its first 768 bytes.
  if (!video.LoadPalette("Palette.bin", palette.data())) {
    for (uint8_t v : palette) {
      if (v != 0xA5) abort();
    }
    if (size >= palette.size()) abort();
    return;
  }
  if (size < palette.size() || std::memcmp(palette.data(), data, palette.size()) != 0) abort();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("palette");
  setup.NextRun();
  WriteFuzzInput("Palette.bin", data, size);
  Palette(data, size);
  return 0;
}
