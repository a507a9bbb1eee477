#pragma once
// Shape fonts rasterised with FreeType, monochrome. Each glyph's frame spans the character's
// advance minus one column (the client advances by frame width + 1), holds only the rows with
// ink, and its hot spot puts the top of a capital letter on the y the text is drawn at.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "datagen/paint/shape_encoder.h"

namespace datagen {

class RasterFont {
public:
  // Rasterises the printable characters 32..126 and 161..255 of the font file at pixelSize.
  // False (with a trace line) when FreeType or the file cannot be used.
  bool Load(const std::string& fontFile, int pixelSize);

  bool IsLoaded() const { return loaded_; }
  const std::array<std::optional<GlyphFrame>, 256>& Glyphs() const { return glyphs_; }
  // Height of the 'A' frame: the line height the client derives.
  int CapHeight() const;

  // Width as the client measures it (frame width + 1 per glyph, 4 without one; no markup).
  int TextWidth(std::string_view text) const;
  // Paints the text in one colour with its first glyph's left edge at x and the capital line at y.
  void Draw(Canvas& canvas, std::string_view text, int x, int y, int16_t colour) const;
  // The same, centred on x.
  void DrawCentred(Canvas& canvas, std::string_view text, int x, int y, int16_t colour) const;

private:
  std::array<std::optional<GlyphFrame>, 256> glyphs_;
  bool loaded_ = false;
};

// The font file of the data set fonts: directory of the DejaVu fonts plus the file name.
std::string FontFilePath(std::string_view fileName);

// The two shape fonts of the data set, loaded once.
const RasterFont& WindowFont();  // "Font-yellow": DejaVu Sans, 12 px
const RasterFont& BookFont();    // "Font-Book": DejaVu Serif, 14 px
const RasterFont& TitleFont();   // the title picture's lettering: DejaVu Serif, 72 px

}  // namespace datagen
