#pragma once
// The component "Tiny Font": a fixed 4 x 6 pixel font for small labels (names over creatures,
// the combat text panel), drawn into the frame buffer or into a DibSurface.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class DibSurface;

class TinyFont {
public:
  static constexpr int kGlyphWidth = 4;
  static constexpr int kGlyphHeight = 6;
  static constexpr int kGlyphBytes = kGlyphWidth * kGlyphHeight;
  static constexpr int kFontBytes = 256 * kGlyphBytes;
  static constexpr size_t kPrintBuffer = 4096;

  // Loads the glyphs of the "TinyFont" data file (missing: blank glyphs); colours 15 and 0, pen
  // (0, 0), clip to the whole frame.
  TinyFont();
  // Blank glyphs, for a loader of its own.
  struct Empty {};
  explicit TinyFont(Empty);
  virtual ~TinyFont() = default;

  virtual bool Load(std::string_view path);
  // Replaces the glyphs by kFontBytes bytes.
  void SetGlyphs(const uint8_t* glyphs);

  // printf-style at the pen; the pen moves and wraps at the clip.
  void TinyPrint(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // printf-style at (x, y); the pen is restored afterwards.
  void TinyPrintAt(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
  // Draws text unformatted at the pen (text that came from elsewhere is never a format).
  void PrintText(std::string_view text);
  // Clip to the target's size (or the frame's), pen (0, 0).
  void ResetTinyClip();
  // One glyph with its top-left corner at (x, y); nothing unless all of it fits the target.
  void DrawGlyph(int x, int y, uint8_t code);

  uint8_t ink = 15;
  // 0 = none: the background stays visible.
  uint8_t background = 0;
  int penX = 0;
  int penY = 0;
  int clipLeft = 0;
  int clipTop = 0;
  int clipRight = 0;
  int clipBottom = 0;
  // Null: the frame buffer.
  DibSurface* target = nullptr;

private:
  std::array<uint8_t, kFontBytes> glyphs_{};
};
