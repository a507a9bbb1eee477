#pragma once
// The presentation's conversion of the 8-bit frame to 32-bit ARGB pixels for the screen.
#include <cstdint>
#include <memory>

// 256 ARGB8888 colours from a palette of 6-bit red, green, blue (each x 4, as the display's
// palette registers take them); alpha is opaque.
void BuildExpandTable(const uint8_t* palette, uint32_t lut[256]);
// Converts w x h palette indexes (rows pitch bytes apart) into dst (rows dstPitchPixels apart).
// Through the process's one FrameExpander (see below); the plain path when another thread holds it.
void ExpandFrame(const uint8_t* src, int pitch, int w, int h, const uint32_t lut[256], uint32_t* dst,
                 int dstPitchPixels);

// Expands frames through a table of pixel pairs when the palette holds: the 65,536 pairs of two
// indexes, each the two colours side by side, so one lookup gives two pixels (a lookup per pixel
// costs 2.5 memcpys of the output; a pair per lookup halves the lookups). The table is 512 KB and
// takes about a frame's expansion to build, so it is built only when a large frame comes with the
// same colours as the frame before; while the palette changes every frame (a fade) frames take the
// one-colour table, which costs nothing to build. Either way every pixel is lut[index].
class FrameExpander {
public:
  // Frames smaller than this expand through the one-colour table: the pair table would not pay.
  static constexpr int kPairsFromPixels = 64 * 1024;

  // Wide stores (32 bytes, where the processor has them) may be refused, to run the 16-byte path.
  explicit FrameExpander(bool allowWideStores = true);
  ~FrameExpander();
  FrameExpander(const FrameExpander&) = delete;
  FrameExpander& operator=(const FrameExpander&) = delete;

  void Expand(const uint8_t* src, int pitch, int w, int h, const uint32_t lut[256], uint32_t* dst, int dstPitchPixels);
  // Whether the last frame went through the pair table.
  bool UsedPairs() const { return usedPairs_; }

private:
  struct Tables;
  std::unique_ptr<Tables> tables_;
  bool allowWideStores_ = true;
  bool usedPairs_ = false;
};
