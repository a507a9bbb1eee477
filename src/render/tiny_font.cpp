/*
 * Prints text in fixed-size glyphs onto an 8-bit image, or onto the frame buffer when no target is
 * set. The print functions format into a static buffer and pass the text to PrintText, which moves
 * the pen, wraps at the clip and has DrawGlyph paint each character. The pen outlives a TinyPrint
 * call, so successive calls continue the same text.
 */
#include "render/tiny_font.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "render/dib_surface.h"
#include "render/format_text.h"
#include "render/frame_buffer.h"
#include "shell/system_services.h"

namespace {

// Glyphs never start beyond these columns and rows, whatever the target's size.
constexpr int kLastGlyphX = 639;
constexpr int kLastGlyphY = 479;

std::array<char, TinyFont::kPrintBuffer> gTinyBuffer;
std::array<char, TinyFont::kPrintBuffer> gTinyAtBuffer;

struct Surface {
  uint8_t* pixels;
  int pitch;
  int width;
  int height;
};

}  // namespace

TinyFont::TinyFont() {
  const std::string path = DataFilePath("TinyFont");
  if (path.empty() || !Load(path)) Trace("TinyFont - no glyphs loaded from \"%s\"", path.c_str());
  ResetTinyClip();
}

TinyFont::TinyFont(Empty) {
  ResetTinyClip();
}

bool TinyFont::Load(std::string_view path) {
  FileStream stream;
  if (!stream.Open(path, kFileModeRead)) return false;
  std::array<uint8_t, kFontBytes> bytes{};
  const bool complete = stream.Read(bytes.data(), kFontBytes, 0) == kFontBytes;
  stream.Close();
  // The glyphs are replaced only after a full read, so a short file leaves the former ones in
  // place.
  if (complete) glyphs_ = bytes;
  return complete;
}

void TinyFont::SetGlyphs(const uint8_t* glyphs) {
  if (glyphs != nullptr) std::memcpy(glyphs_.data(), glyphs, kFontBytes);
}

void TinyFont::ResetTinyClip() {
  // The font is installed before the first video mode is set; a clip of that unsized frame would
  // end every text after its first glyph, so until a mode exists the clip is the first mode's
  // 640 x 480 (the glyphs' fixed limits).
  int width = kLastGlyphX + 1;
  int height = kLastGlyphY + 1;
  // A usable target decides the clip first, then a sized frame, then the fixed limits.
  if (target != nullptr && !target->IsEmpty()) {
    width = target->Width();
    height = target->Height();
  } else if (gFrameWidth > 0 && gFrameHeight > 0) {
    width = gFrameWidth;
    height = gFrameHeight;
  }
  clipLeft = 0;
  clipTop = 0;
  clipRight = width - 1;
  clipBottom = height - 1;
  // The pen goes back to the top left corner too, so the next TinyPrint starts there.
  penX = 0;
  penY = 0;
}

void TinyFont::DrawGlyph(int x, int y, uint8_t code) {
  Surface surface{gFrameBuffer, gFramePitch, gFrameWidth, gFrameHeight};
  if (target != nullptr) {
    // Only an 8-bit image takes palette indexes.
    if (target->IsEmpty() || target->BitsPerPixel() != 8) return;
    surface = Surface{target->Pixels(), target->Pitch(), target->Width(), target->Height()};
  }
  if (surface.pixels == nullptr) return;
  // A glyph is drawn whole or not at all; one crossing an edge is dropped.
  if (x < 0 || y < 0 || x > kLastGlyphX || y > kLastGlyphY || x > surface.width - kGlyphWidth ||
      y > surface.height - kGlyphHeight) {
    return;
  }
  // Glyphs lie one after another in code order, one byte per pixel.
  const uint8_t* glyph = glyphs_.data() + static_cast<size_t>(code) * kGlyphBytes;
  for (int r = 0; r < kGlyphHeight; ++r) {
    uint8_t* dst = surface.pixels + static_cast<ptrdiff_t>(y + r) * surface.pitch + x;
    for (int c = 0; c < kGlyphWidth; ++c, ++glyph) {
      // Any nonzero byte means ink. Background 0 leaves the pixels beneath as they are, so palette
      // index 0 cannot serve as a background colour.
      if (*glyph != 0) {
        dst[c] = ink;
      } else if (background != 0) {
        dst[c] = background;
      }
    }
  }
}

void TinyFont::PrintText(std::string_view text) {
  for (const char ch : text) {
    // Each of the two characters starts a new line, so "\r\n" moves down two.
    if (ch == '\n' || ch == '\r') {
      penY += kGlyphHeight;
      penX = 0;
      continue;
    }
    // A space only advances the pen, so no background is painted for it.
    if (ch != ' ') DrawGlyph(penX, penY, static_cast<uint8_t>(ch));
    penX += kGlyphWidth;
    // Tested after drawing, which makes the pen ready for the next glyph. Wrapped lines start at
    // column 0, not at clipLeft.
    if (penX + kGlyphWidth > clipRight) {
      penX = 0;
      penY += kGlyphHeight;
      if (penY + kGlyphHeight > clipBottom) return;
    }
  }
}

void TinyFont::TinyPrint(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string_view text = FormatText(gTinyBuffer.data(), gTinyBuffer.size(), format, args);
  va_end(args);
  PrintText(text);
}

void TinyFont::TinyPrintAt(int x, int y, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string_view text = FormatText(gTinyAtBuffer.data(), gTinyAtBuffer.size(), format, args);
  va_end(args);
  // Saving the pen keeps a positioned print from moving the running text of TinyPrint.
  const int savedX = penX;
  const int savedY = penY;
  penX = x;
  penY = y;
  PrintText(text);
  penX = savedX;
  penY = savedY;
}
