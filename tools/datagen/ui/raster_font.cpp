/*
 * Turns a font file into one-bit glyph frames and draws text with them. Load renders each wanted
 * character through FreeType and converts it at once into a GlyphFrame aligned to the capital
 * line. TextWidth and Draw then walk a string byte by byte with the same advance rule, so measured
 * and painted widths agree. The shared fonts at the end load on first use, and callers must check
 * IsLoaded because a failed load still returns a font, one without glyphs.
 */
#include "datagen/ui/raster_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "shell/system_services.h"

namespace datagen {

#ifndef MORVANE_FONT_DIR
#define MORVANE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace {

// Leaves out the control codes and 127..160; these entries stay empty and count as 4 columns in
// text.
bool IsWanted(int code) {
  return (code >= 32 && code <= 126) || (code >= 161 && code <= 255);
}

GlyphFrame FrameFromSlot(FT_GlyphSlot slot, int capTop) {
  const FT_Bitmap& bitmap = slot->bitmap;
  // The advance is in 64ths of a pixel, so adding 32 rounds to nearest: 480 (7.5 pixels) becomes
  // 8.
  const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const int inkLeft = std::max(slot->bitmap_left, 0);
  // Ink reaching past the advance widens the frame instead of being cut. With advance 8, inkLeft 1
  // and 6 ink columns the width is max(7, 7, 1) = 7, and drawing moves on by 8.
  const int width = std::max({advance - 1, inkLeft + static_cast<int>(bitmap.width), 1});
  const int rows = static_cast<int>(bitmap.rows);
  GlyphFrame frame;
  frame.canvas = Canvas(width, std::max(rows, 1));
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
      // Pixels are packed eight to a byte, highest bit first: x = 10 tests 0x20 in row[1].
      if (row[x >> 3] & (0x80 >> (x & 7))) frame.canvas.Set(inkLeft + x, y, palette::kWhite);
    }
  }
  // The left bearing is already part of the canvas through inkLeft, so no horizontal shift is left
  // to store.
  frame.hotX = 0;
  // The frame's top is drawn at y - hotY; the ink's top sits (capTop - bitmap_top) below the
  // capital line, so hotY = bitmap_top - capTop. A blank glyph sits on the capital line.
  frame.hotY = rows > 0 ? slot->bitmap_top - capTop : 0;
  return frame;
}

}  // namespace

bool RasterFont::Load(const std::string& fontFile, int pixelSize) {
  loaded_ = false;
  glyphs_ = {};
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    Trace("morvane-data: FreeType cannot start");
    return false;
  }
  FT_Face face = nullptr;
  bool ok = FT_New_Face(library, fontFile.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0;
  const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
  int capTop = 0;
  // 'A' is loaded first because every hotY is measured from its top; without it the whole load
  // fails.
  if (ok) ok = FT_Load_Char(face, 'A', flags) == 0;
  if (ok) {
    capTop = face->glyph->bitmap_top;
    for (int code = 0; code < 256; ++code) {
      // A character that fails to load only leaves its own entry empty.
      if (!IsWanted(code) || FT_Load_Char(face, static_cast<FT_ULong>(code), flags) != 0) continue;
      glyphs_[code] = FrameFromSlot(face->glyph, capTop);
    }
  }
  // The face belongs to the library, so it is released first; it is still null if the file could
  // not be opened.
  if (face != nullptr) FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!ok) {
    Trace("morvane-data: cannot rasterise %s", fontFile.c_str());
    return false;
  }
  loaded_ = true;
  return true;
}

int RasterFont::CapHeight() const {
  return glyphs_['A'] ? glyphs_['A']->canvas.Height() : 0;
}

int RasterFont::TextWidth(std::string_view text) const {
  int width = 0;
  for (char ch : text) {
    // The cast keeps codes above 127 from becoming negative indexes where char is signed.
    const auto& glyph = glyphs_[static_cast<uint8_t>(ch)];
    width += glyph ? glyph->canvas.Width() + 1 : 4;
  }
  return width;
}

void RasterFont::Draw(Canvas& canvas, std::string_view text, int x, int y, int16_t colour) const {
  for (char ch : text) {
    const auto& glyph = glyphs_[static_cast<uint8_t>(ch)];
    if (!glyph) {
      x += 4;
      continue;
    }
    const Canvas& g = glyph->canvas;
    for (int gy = 0; gy < g.Height(); ++gy) {
      for (int gx = 0; gx < g.Width(); ++gx) {
        // Only ink is painted, so the background shows through. A glyph whose top lies 2 rows
        // below the capital line has hotY = -2 and starts at y + 2.
        if (g.At(gx, gy) != Canvas::kClear) canvas.Set(x - glyph->hotX + gx, y - glyph->hotY + gy, colour);
      }
    }
    x += g.Width() + 1;
  }
}

void RasterFont::DrawCentred(Canvas& canvas, std::string_view text, int x, int y, int16_t colour) const {
  Draw(canvas, text, x - TextWidth(text) / 2, y, colour);
}

std::string FontFilePath(std::string_view fileName) {
  std::string path = MORVANE_FONT_DIR;
  path += '/';
  path += fileName;
  return path;
}

namespace {
const RasterFont& LoadedOnce(RasterFont& font, bool& tried, std::string_view file, int size) {
  if (!tried) {
    // Set before loading, so a failed font is not tried again on later calls.
    tried = true;
    font.Load(FontFilePath(file), size);
  }
  return font;
}
}  // namespace

const RasterFont& WindowFont() {
  static RasterFont font;
  static bool tried = false;
  return LoadedOnce(font, tried, "DejaVuSans.ttf", 12);
}

const RasterFont& BookFont() {
  static RasterFont font;
  static bool tried = false;
  return LoadedOnce(font, tried, "DejaVuSerif.ttf", 14);
}

const RasterFont& TitleFont() {
  static RasterFont font;
  static bool tried = false;
  return LoadedOnce(font, tried, "DejaVuSerif.ttf", 72);
}

}  // namespace datagen
