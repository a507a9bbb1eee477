// Hostile bytes as the tiny font file: a file of any length is loaded (only a whole glyph table
// is taken) and its glyphs print text of every byte into a small surface, at its edges, with
// formatting, so no glyph or text can write outside the target.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "render/dib_surface.h"
#include "render/tiny_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("tiny-font");
  setup.NextRun();
  WriteFuzzInput("TinyFont.bin", data, size);
  TinyFont tiny{TinyFont::Empty{}};
  const bool loaded = tiny.Load("TinyFont.bin");
  if (loaded != (size >= TinyFont::kFontBytes)) abort();
  DibSurface surface;
  if (!surface.Create(37, 23)) abort();
  tiny.target = &surface;
  tiny.ResetTinyClip();
  // Text made of the input itself: every code, line breaks and zero bytes among them.
  const std::string text(reinterpret_cast<const char*>(data), size < 300 ? size : 300);
  tiny.PrintText(text);
  tiny.TinyPrintAt(33, 19, "%s|%d", text.c_str(), static_cast<int>(size));
  tiny.TinyPrintAt(-3, -5, "%.40s", text.c_str());
  return 0;
}
