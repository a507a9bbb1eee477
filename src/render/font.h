#pragma once
// Shape fonts: proportional glyph sets of the shape file drawn in one colour per run of text,
// with the colour markup "@" + two hexadecimal digits selecting the palette index that follows.
#include <cstddef>
#include <cstdint>
#include <string_view>

struct FontHandle {
  // Looks the glyph-set shape up by name; false (and the handle unusable) when it is missing.
  bool Open(std::string_view shapeName);
  bool IsOpen() const;
  // The checked frame of glyph c, or null when the font has none.
  const uint8_t* Glyph(uint8_t code) const;
  // The height of the glyph "A" (0 without one).
  int LineHeight() const;

  // The glyph-set shape number (-1 = none).
  int shape = -1;
  // The current palette index; markup changes it and it stays changed after the call.
  int colour = 0;
};

constexpr size_t kFormatBuffer = 2048;
// The advance of a character without a glyph.
constexpr int kMissingGlyphAdvance = 4;

// One line of text with markup; a line feed is an ordinary character. Text is data, never a format.
void DrawString(FontHandle& font, std::string_view text, int x, int y);
// printf-style into a bounded buffer, then DrawString.
void DrawFormatted(FontHandle& font, int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
// Alignment 1: ending at x; 2: centred on x; anything else: starting at x.
void DrawAligned(FontHandle& font, int alignment, int x, int y, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// The pixel width of the widest line (lines end at line feeds).
int TextWidth(const FontHandle& font, std::string_view text);
