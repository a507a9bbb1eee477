// Hostile bytes as a bitmap file, at the sizes of the character screens' backgrounds: the loader
// with its colour table (any depth, any colour count, either row order, any pixel offset), then
// the colour table replaced from a palette, the pixels walked row by row and the tiny font drawn
// into the bitmap.

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "render/dib_surface.h"
#include "render/tiny_font.h"

namespace {

void CheckLoaded(const DibSurface& surface) {
  if (surface.Width() <= 0 || surface.Height() <= 0 || surface.Pitch() < surface.Width() * surface.BitsPerPixel() / 8) {
    abort();
  }
  // Every row the surface claims is readable.
  volatile uint8_t sum = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    const uint8_t* row = surface.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(surface.Pitch());
    sum = static_cast<uint8_t>(sum + row[0] + row[surface.Pitch() - 1]);
  }
  if (surface.ColourCount() > 0 && surface.ColourTable() == nullptr) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("bitmap");
  setup.NextRun();
  WriteFuzzInput("Image.bmp", data, size);
  DibSurface surface;
  const bool fromBytes = surface.LoadFromBytes(data, size);
  DibSurface loaded;
  if (loaded.Load("Image.bmp") != fromBytes) abort();
  if (!fromBytes) return 0;
  CheckLoaded(surface);
  std::vector<uint8_t> palette(768);
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = data[i % size];
  surface.SetColourTable(palette.data());
  if (surface.BitsPerPixel() != 8) return 0;
  TinyFont tiny{TinyFont::Empty{}};
  std::vector<uint8_t> glyphs(TinyFont::kFontBytes, 1);
  tiny.SetGlyphs(glyphs.data());
  tiny.target = &surface;
  tiny.ResetTinyClip();
  tiny.PrintText("The quick brown fox jumps over the lazy dog, twice over, to wrap.");
  tiny.TinyPrintAt(surface.Width() - 5, surface.Height() - 7, "%s", "edge");
  return 0;
}
