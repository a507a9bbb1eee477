/*
 * Draws and measures text whose glyphs are frames of a shape held by gShapeManager. DrawFormatted
 * and DrawAligned format into a static buffer and pass the text to DrawString, which applies
 * colour markup and moves the pen. TextWidth walks the text without drawing, so that DrawAligned
 * can shift the start. A FontHandle holds only a shape number and a colour; glyphs are looked up
 * anew for each character.
 */
#include "render/font.h"

#include <algorithm>
#include <array>
#include <cstdarg>

#include "render/components.h"
#include "render/format_text.h"
#include "render/shape_manager.h"

namespace {

constexpr char kMarkup = '@';
constexpr int kMarkupDigits = 2;
constexpr uint8_t kLineHeightGlyph = 'A';

// The two formatting buffers of the shape fonts (one for DrawFormatted, one for DrawAligned).
std::array<char, kFormatBuffer> gFormatBuffer;
std::array<char, kFormatBuffer> gAlignedBuffer;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The extra pixel is the gap between glyphs. DrawString moves its pen by the same amounts, and
// aligned text would drift if the two differed.
int Advance(const FontHandle& font, uint8_t code) {
  const uint8_t* glyph = font.Glyph(code);
  return glyph != nullptr ? FrameWidth(glyph) + 1 : kMissingGlyphAdvance;
}

// Reads the markup behind a run of "@" starting at text[i]; returns the index after it. The
// colour changes only when at least one hexadecimal digit follows, so a stray "@" cannot turn the
// rest of a line black.
size_t ReadMarkup(FontHandle& font, std::string_view text, size_t i) {
  while (i < text.size() && text[i] == kMarkup) ++i;
  // Up to two characters are consumed whether or not they are digits: "@1F" selects 1 * 16 + 15 =
  // 31, while "@1g" selects 1 and drops the "g".
  const size_t available = std::min<size_t>(kMarkupDigits, text.size() - i);
  int value = 0;
  int digits = 0;
  for (size_t k = 0; k < available; ++k) {
    const int digit = HexValue(text[i + k]);
    if (digit < 0) break;
    value = value * 16 + digit;
    ++digits;
  }
  if (digits > 0) font.colour = value > 255 ? 0 : value;
  return i + available;
}

}  // namespace

bool FontHandle::Open(std::string_view shapeName) {
  shape = ::FindShape(shapeName);
  return IsOpen();
}

bool FontHandle::IsOpen() const {
  // Shape number 0 counts as no font, just like -1.
  return shape > 0 && gShapeManager != nullptr && gShapeManager->Shape(shape) != nullptr;
}

const uint8_t* FontHandle::Glyph(uint8_t code) const {
  if (shape <= 0 || gShapeManager == nullptr) return nullptr;
  return gShapeManager->GlyphFrame(shape, code);
}

int FontHandle::LineHeight() const {
  const uint8_t* glyph = Glyph(kLineHeightGlyph);
  return glyph != nullptr ? FrameHeight(glyph) : 0;
}

void DrawString(FontHandle& font, std::string_view text, int x, int y) {
  int pen = x;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == kMarkup) {
      i = ReadMarkup(font, text, i);
      continue;
    }
    // Unsigned, so that characters above 127 ask for glyphs 128 to 255.
    const auto code = static_cast<uint8_t>(text[i++]);
    const uint8_t* glyph = font.Glyph(code);
    if (glyph != nullptr) {
      DrawShapeSolid(glyph, pen, y, static_cast<uint8_t>(font.colour));
      pen += FrameWidth(glyph) + 1;
    } else {
      pen += kMissingGlyphAdvance;
    }
  }
}

void DrawFormatted(FontHandle& font, int x, int y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string_view text = FormatText(gFormatBuffer.data(), gFormatBuffer.size(), format, args);
  va_end(args);
  DrawString(font, text, x, y);
}

void DrawAligned(FontHandle& font, int alignment, int x, int y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string_view text = FormatText(gAlignedBuffer.data(), gAlignedBuffer.size(), format, args);
  va_end(args);
  // Only the start moves: centring a text 31 pixels wide on x = 100 starts it at 100 - 15 = 85.
  if (alignment == 1) {
    x -= TextWidth(font, text);
  } else if (alignment == 2) {
    x -= TextWidth(font, text) / 2;
  }
  DrawString(font, text, x, y);
}

int TextWidth(const FontHandle& font, std::string_view text) {
  int widest = 0;
  int running = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == kMarkup) {
      // Markup cut off by the end of the text, such as "ab@1", ends the measuring. DrawString
      // draws nothing for that tail either.
      if (text.size() - i - 1 < static_cast<size_t>(kMarkupDigits)) break;
      i += 1 + kMarkupDigits;
      continue;
    }
    if (c == '\n') {
      widest = std::max(widest, running);
      running = 0;
    } else {
      running += Advance(font, static_cast<uint8_t>(c));
    }
    ++i;
  }
  // The last line has no line feed behind it, so its width is still in running.
  return std::max(widest, running);
}
