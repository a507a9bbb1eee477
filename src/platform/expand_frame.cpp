#include "platform/expand_frame.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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

namespace {

// Every row through the one-colour table.
void ExpandRows(const uint8_t* src, int pitch, int w, int h, const uint32_t lut[256], uint32_t* dst,
                int dstPitchPixels) {
  for (int y = 0; y < h; ++y, src += pitch, dst += dstPitchPixels) ExpandRow(src, w, lut, dst);
}

// Two looked-up pairs as one 16-byte value.
#if defined(__SSE2__)
[[gnu::always_inline]] inline __m128i TwoPairs(const uint64_t* pairs, uint64_t v, int shift) {
  const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pairs + ((v >> shift) & 0xFFFF)));
  const __m128d both =
      _mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(pairs + ((v >> (shift + 16)) & 0xFFFF)));
  return _mm_castpd_si128(both);
}
#endif

// Eight indexes per load as four pairs; the odd pixel at the end through the one-colour table.
void ExpandRowPairs(const uint8_t* in, int w, const uint64_t* pairs, const uint32_t lut[256], uint32_t* out) {
  int x = 0;
  for (; x + 8 <= w; x += 8, in += 8, out += 8) {
    uint64_t v;
    std::memcpy(&v, in, sizeof v);
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), TwoPairs(pairs, v, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), TwoPairs(pairs, v, 32));
#else
    for (int k = 0; k < 4; ++k) std::memcpy(out + 2 * k, &pairs[(v >> (16 * k)) & 0xFFFF], sizeof(uint64_t));
#endif
  }
  for (; x < w; ++x) *out++ = lut[*in++];
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with 32-byte stores where the processor has them: the output does not fit the cache
// close to the core, so the number of stores, not the lookups, sets the pace.
[[gnu::target("avx2")]] void ExpandRowPairsWide(const uint8_t* in, int w, const uint64_t* pairs,
                                                const uint32_t lut[256], uint32_t* out) {
  int x = 0;
  for (; x + 8 <= w; x += 8, in += 8, out += 8) {
    uint64_t v;
    std::memcpy(&v, in, sizeof v);
    const __m256i four =
        _mm256_set_epi64x(static_cast<long long>(pairs[v >> 48]), static_cast<long long>(pairs[(v >> 32) & 0xFFFF]),
                          static_cast<long long>(pairs[(v >> 16) & 0xFFFF]), static_cast<long long>(pairs[v & 0xFFFF]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), four);
  }
  for (; x < w; ++x) *out++ = lut[*in++];
}

bool HasWideStores() {
  static const bool wide = __builtin_cpu_supports("avx2") != 0;
  return wide;
}
#endif

// The pair path for one row: the widest stores the processor has, when allowed.
void ExpandPairs(const uint8_t* in, int w, const uint64_t* pairs, const uint32_t lut[256], uint32_t* out, bool wide) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (wide && HasWideStores()) return ExpandRowPairsWide(in, w, pairs, lut, out);
#else
  static_cast<void>(wide);
#endif
  ExpandRowPairs(in, w, pairs, lut, out);
}

}  // namespace

struct FrameExpander::Tables {
  // Entry (second << 8 | first): the first index's colour in the low half (the earlier pixel,
  // little-endian), the second's in the high half.
  std::array<uint64_t, 1 << 16> pairs;
  // The colours the pairs were built from, and the last frame's, to see the palette hold.
  std::array<uint32_t, 256> built;
  std::array<uint32_t, 256> last;
  bool pairsBuilt = false;
  bool lastKnown = false;
};

FrameExpander::FrameExpander(bool allowWideStores) : allowWideStores_(allowWideStores) {}
FrameExpander::~FrameExpander() = default;

void FrameExpander::Expand(const uint8_t* src, int pitch, int w, int h, const uint32_t lut[256], uint32_t* dst,
                           int dstPitchPixels) {
  usedPairs_ = false;
  if (src == nullptr || dst == nullptr || w <= 0 || h <= 0) return;
  if (static_cast<int64_t>(w) * h >= kPairsFromPixels) {
    if (tables_ == nullptr) tables_ = std::make_unique<Tables>();
    Tables& t = *tables_;
    const size_t lutBytes = sizeof(uint32_t) * 256;
    if (!t.pairsBuilt || std::memcmp(t.built.data(), lut, lutBytes) != 0) {
      t.pairsBuilt = false;
      // Built the second frame in a row with these colours: a palette that changes every frame
      // never pays for it.
      if (t.lastKnown && std::memcmp(t.last.data(), lut, lutBytes) == 0) {
        for (size_t second = 0; second < 256; ++second) {
          const uint64_t high = static_cast<uint64_t>(lut[second]) << 32;
          for (size_t first = 0; first < 256; ++first) t.pairs[second << 8 | first] = high | lut[first];
        }
        std::memcpy(t.built.data(), lut, lutBytes);
        t.pairsBuilt = true;
      }
      std::memcpy(t.last.data(), lut, lutBytes);
      t.lastKnown = true;
    }
    if (t.pairsBuilt) {
      for (int y = 0; y < h; ++y, src += pitch, dst += dstPitchPixels)
        ExpandPairs(src, w, t.pairs.data(), lut, dst, allowWideStores_);
      usedPairs_ = true;
      return;
    }
  }
  ExpandRows(src, pitch, w, h, lut, dst, dstPitchPixels);
}

void ExpandFrame(const uint8_t* src, int pitch, int w, int h, const uint32_t lut[256], uint32_t* dst,
                 int dstPitchPixels) {
  // One presenter keeps one pair table; a second thread expanding at the same moment takes the
  // plain path rather than wait or share the table.
  static std::mutex guard;
  static FrameExpander shared;
  std::unique_lock<std::mutex> lock(guard, std::try_to_lock);
  if (lock.owns_lock()) return shared.Expand(src, pitch, w, h, lut, dst, dstPitchPixels);
  if (src != nullptr && dst != nullptr && w > 0 && h > 0) ExpandRows(src, pitch, w, h, lut, dst, dstPitchPixels);
}
