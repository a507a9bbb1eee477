#include "platform/expand_frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// The eight-index load takes the first pixel from the lowest byte.
static_assert(std::endian::native == std::endian::little, "ExpandFrame reads pixels little-endian");

uint32_t Component(uint8_t sixBit) {
  return static_cast<uint32_t>(std::min<int>(sixBit, 63) * 4);
}

}  // namespace

void BuildExpandTable(const uint8_t* palette, uint32_t lut[256]) {
  for (int i = 0; i < 256; ++i) {
    const uint8_t* rgb = palette + i * 3;
    lut[i] = kOpaque | Component(rgb[0]) << 16 | Component(rgb[1]) << 8 | Component(rgb[2]);
  }
}

namespace {

#if defined(__SSE2__)
// Four looked-up colours as one 16-byte value.
[[gnu::always_inline]] inline __m128i Four(const uint32_t lut[256], uint64_t v, int shift) {
  const __m128i a = _mm_cvtsi32_si128(static_cast<int>(lut[(v >> shift) & 0xFF]));
  const __m128i b = _mm_cvtsi32_si128(static_cast<int>(lut[(v >> (shift + 8)) & 0xFF]));
  const __m128i c = _mm_cvtsi32_si128(static_cast<int>(lut[(v >> (shift + 16)) & 0xFF]));
  const __m128i d = _mm_cvtsi32_si128(static_cast<int>(lut[(v >> (shift + 24)) & 0xFF]));
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
}
#endif

// Eight indexes per load; the lookups are independent, so they overlap in the pipeline, and the
// colours leave in 16-byte stores (one store per pixel would make the stores the limit).
void ExpandRow(const uint8_t* in, int w, const uint32_t lut[256], uint32_t* out) {
  int x = 0;
  for (; x + 8 <= w; x += 8, in += 8, out += 8) {
    uint64_t v;
    std::memcpy(&v, in, sizeof v);
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Four(lut, v, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), Four(lut, v, 32));
#else
    out[0] = lut[v & 0xFF];
    out[1] = lut[(v >> 8) & 0xFF];
    out[2] = lut[(v >> 16) & 0xFF];
    out[3] = lut[(v >> 24) & 0xFF];
    out[4] = lut[(v >> 32) & 0xFF];
    out[5] = lut[(v >> 40) & 0xFF];
    out[6] = lut[(v >> 48) & 0xFF];
    out[7] = lut[v >> 56];
#endif
  }
  for (; x < w; ++x) *out++ = lut[*in++];
}

}  // namespace

void ExpandFrame(const uint8_t* src, int pitch, int w, int h, const uint32_t lut[256], uint32_t* dst,
                 int dstPitchPixels) {
  if (src == nullptr || dst == nullptr || w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y, src += pitch, dst += dstPitchPixels) ExpandRow(src, w, lut, dst);
}
