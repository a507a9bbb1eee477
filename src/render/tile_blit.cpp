#include "render/tile_blit.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "render/frame_buffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::array<ShadeTable, kShadeLevels> ShadeTables{};
TileTarget gTileTarget;
TileImageTable gTileImages;

namespace {

constexpr int kShadeCandidates = 254;  // entries 254 and 255 are never chosen
constexpr int kMaxLevel = kShadeLevels - 1;
constexpr int kFixedOne = 1 << 16;
// The largest 16.16 value whose level is still kMaxLevel.
constexpr int kMaxFixedLevel = kMaxLevel * kFixedOne + (kFixedOne - 1);
#if !defined(__SSE2__)
constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kTransparentBytes = 0xFEFEFEFEFEFEFEFEull;
#endif

// The nearest-colour search of the shade tables. The plain rule: of entries 0..253 the one with
// the least distance 3|dR| + 4|dG| + 2|dB| below 1000, the lowest index among equals, else entry
// 0. Two things make it fast and keep every answer: the candidates are sorted by green, the
// heaviest term, and searched outward from the target's green until the green term alone passes
// the best distance found; and a target met before (64 levels of 256 colours give far fewer
// distinct targets than 16,384) is answered from a memo.
class NearestColourSearch {
public:
  explicit NearestColourSearch(const uint8_t* palette) : palette_(palette) {
    for (int i = 0; i < kShadeCandidates; ++i) order_[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    std::stable_sort(order_.begin(), order_.end(),
                     [palette](uint8_t a, uint8_t b) { return palette[a * 3 + 1] < palette[b * 3 + 1]; });
    for (int i = 0; i < kShadeCandidates; ++i)
      green_[static_cast<size_t>(i)] = palette[order_[static_cast<size_t>(i)] * 3 + 1];
    memoKeys_.fill(kEmpty);
  }

  // hint: a candidate likely to be near (the answer of a neighbouring target), to start the bound.
  uint8_t Nearest(int r, int g, int b, uint8_t hint) {
    const uint32_t key = static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
    size_t slot = (key * 2654435769u) >> (32 - kMemoBits);
    while (memoKeys_[slot] != kEmpty) {
      if (memoKeys_[slot] == key) return memoValues_[slot];
      slot = (slot + 1) & (kMemoSize - 1);
    }
    const uint8_t found = Search(r, g, b, hint);
    memoKeys_[slot] = key;
    memoValues_[slot] = found;
    return found;
  }

private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  static constexpr int kMemoBits = 15;  // twice the most targets a build can meet
  static constexpr size_t kMemoSize = size_t{1} << kMemoBits;

  int Distance(int i, int r, int g, int b) const {
    const uint8_t* entry = palette_ + i * 3;
    return 3 * std::abs(entry[0] - r) + 4 * std::abs(entry[1] - g) + 2 * std::abs(entry[2] - b);
  }

  uint8_t Search(int r, int g, int b, uint8_t hint) const {
    // (distance, index) pairs compare as the plain loop's order does; (1000, 0) is where it starts.
    int best = 1000;
    int bestIndex = 0;
    auto consider = [&](int i) {
      const int d = Distance(i, r, g, b);
      if (d < best || (d == best && i < bestIndex)) {
        best = d;
        bestIndex = i;
      }
    };
    if (hint < kShadeCandidates) consider(hint);
    const auto start = static_cast<int>(std::lower_bound(green_.begin(), green_.end(), g) - green_.begin());
    for (int k = start; k < kShadeCandidates && 4 * (green_[static_cast<size_t>(k)] - g) <= best; ++k)
      consider(order_[static_cast<size_t>(k)]);
    for (int k = start - 1; k >= 0 && 4 * (g - green_[static_cast<size_t>(k)]) <= best; --k)
      consider(order_[static_cast<size_t>(k)]);
    return static_cast<uint8_t>(bestIndex);
  }

  const uint8_t* palette_;
  std::array<uint8_t, kShadeCandidates> order_{};
  std::array<int, kShadeCandidates> green_{};
  std::array<uint32_t, kMemoSize> memoKeys_{};
  std::array<uint8_t, kMemoSize> memoValues_{};
};

// The part of a target's clip rectangle that lies on the target itself.
struct Bounds {
  int left, top, right, bottom;
};
[[gnu::always_inline]] inline Bounds SafeClip(const TileTarget& target) {
  return Bounds{std::max(target.clipLeft, 0), std::max(target.clipTop, 0), std::min(target.clipRight, target.width - 1),
                std::min(target.clipBottom, target.height - 1)};
}

bool WhollyInside(const Bounds& clip, int x, int y) {
  // Wide sums: a tile position near the int limits must not wrap into the frame.
  return x >= clip.left && y >= clip.top && static_cast<long long>(x) + kTileSide <= clip.right &&
         static_cast<long long>(y) + kTileSide <= clip.bottom;
}

uint8_t* TargetRow(const TileTarget& target, int x, int y) {
  return target.pixels + static_cast<ptrdiff_t>(y) * target.pitch + x;
}

void CopyTile(uint8_t* dst, int pitch, const uint8_t* src) {
  for (int r = 0; r < kTileSide; ++r, dst += pitch, src += kTileSide) std::memcpy(dst, src, kTileSide);
}

void ShadeTile(uint8_t* dst, int pitch, const uint8_t* src, const ShadeTable& shade) {
  for (int r = 0; r < kTileSide; ++r, dst += pitch, src += kTileSide) {
    for (int c = 0; c < kTileSide; ++c) dst[c] = shade[src[c]];
  }
}

#if defined(__SSE2__)
// One row of 16 pixels per step: one load, one compare with the transparent index, a blend with
// what the target holds, one store. Shaded rows look their pixels up first (SSE2 has no table
// lookup), then blend the same way.
template <bool kShaded>
void KeyedTile(uint8_t* dst, int pitch, const uint8_t* src, const ShadeTable* shade) {
  static_assert(kTileSide == 16, "one vector per tile row");
  const __m128i transparent = _mm_set1_epi8(static_cast<char>(kTileTransparent));
  for (int r = 0; r < kTileSide; ++r, dst += pitch, src += kTileSide) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i ink = pixels;
    if constexpr (kShaded) {
      alignas(16) uint8_t shaded[kTileSide];
      for (int i = 0; i < kTileSide; ++i) shaded[i] = (*shade)[src[i]];
      ink = _mm_load_si128(reinterpret_cast<const __m128i*>(shaded));
    }
    const __m128i keep = _mm_cmpeq_epi8(pixels, transparent);
    auto* row = reinterpret_cast<__m128i*>(dst);
    const __m128i under = _mm_loadu_si128(row);
    _mm_storeu_si128(row, _mm_or_si128(_mm_and_si128(keep, under), _mm_andnot_si128(keep, ink)));
  }
}
#else
uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store8(uint8_t* p, uint64_t v) {
  std::memcpy(p, &v, sizeof v);
}

// 0xFF in every byte of v that holds the transparent index, 0 elsewhere (exact, no carries
// between bytes).
uint64_t TransparentMask(uint64_t v) {
  const uint64_t x = v ^ kTransparentBytes;
  const uint64_t zeroHigh = ~(((x & kLowSevenBits) + kLowSevenBits) | x | kLowSevenBits);
  return (zeroHigh >> 7) * 0xFF;
}

// The portable form: 8 pixels per step in a 64-bit word.
template <bool kShaded>
void KeyedTile(uint8_t* dst, int pitch, const uint8_t* src, const ShadeTable* shade) {
  for (int r = 0; r < kTileSide; ++r, dst += pitch, src += kTileSide) {
    for (int c = 0; c < kTileSide; c += 8) {
      const uint64_t pixels = Load8(src + c);
      const uint64_t keep = TransparentMask(pixels);
      uint64_t ink = pixels;
      if constexpr (kShaded) {
        uint8_t shaded[8];
        for (int i = 0; i < 8; ++i) shaded[i] = (*shade)[src[c + i]];
        ink = Load8(shaded);
      }
      Store8(dst + c, (Load8(dst + c) & keep) | (ink & ~keep));
    }
  }
}
#endif

void DrawOpaqueInside(const TileTarget& target, const uint8_t* pixels, int level, int x, int y) {
  uint8_t* dst = TargetRow(target, x, y);
  if (level == 0) {
    CopyTile(dst, target.pitch, pixels);
  } else {
    ShadeTile(dst, target.pitch, pixels, ShadeTables[static_cast<size_t>(level)]);
  }
}

}  // namespace

void BuildShadeTables(const uint8_t* palette) {
  if (palette == nullptr) return;
  auto search = std::make_unique<NearestColourSearch>(palette);
  // From the brightest level down: each colour's answer one level up starts the next search.
  for (int level = kShadeLevels; level >= 1; --level) {
    ShadeTable& table = ShadeTables[static_cast<size_t>(level - 1)];
    const ShadeTable* brighter = level < kShadeLevels ? &ShadeTables[static_cast<size_t>(level)] : nullptr;
    for (int c = 0; c < 256; ++c) {
      const uint8_t* entry = palette + c * 3;
      const uint8_t hint = brighter != nullptr ? (*brighter)[static_cast<size_t>(c)] : static_cast<uint8_t>(c);
      table[static_cast<size_t>(c)] =
          search->Nearest((entry[0] * level) >> 6, (entry[1] * level) >> 6, (entry[2] * level) >> 6, hint);
    }
  }
}

TileTarget FrameTileTarget() {
  TileTarget frame;
  frame.pitch = gFramePitch;
  frame.width = gFrameWidth;
  frame.height = gFrameHeight;
  frame.clipLeft = 0;
  frame.clipTop = 0;
  frame.clipRight = gFrameWidth - 1;
  frame.clipBottom = gFrameHeight - 1;
  frame.pixels = gFrameBuffer;
  return frame;
}

void RefreshTileTarget() {
  gTileTarget = FrameTileTarget();
}

const uint8_t* TilePixels(int tileNumber) {
  if (gTileImages.records == nullptr || tileNumber < 0 || tileNumber >= gTileImages.count || tileNumber >= kTileCount) {
    return nullptr;
  }
  return gTileImages.records + static_cast<ptrdiff_t>(tileNumber) * gTileImages.recordSize + gTileImages.pixelOffset;
}

void DrawTileOpaque(const TileTarget& target, const uint8_t* pixels, int level, int x, int y) {
  if (pixels == nullptr || target.pixels == nullptr) return;
  const Bounds clip = SafeClip(target);
  if (WhollyInside(clip, x, y)) {
    DrawOpaqueInside(target, pixels, std::clamp(level, 0, kMaxLevel), x, y);
    return;
  }
  const long long right = static_cast<long long>(x) + kTileSide - 1;
  const long long bottom = static_cast<long long>(y) + kTileSide - 1;
  if (x > clip.right || y > clip.bottom || right < clip.left || bottom < clip.top) return;
  // The clipped edge of the view: copied unshaded.
  const int left = std::max(x, clip.left);
  const int top = std::max(y, clip.top);
  const int width = static_cast<int>(std::min<long long>(right, clip.right)) - left + 1;
  const int lastRow = static_cast<int>(std::min<long long>(bottom, clip.bottom));
  for (int row = top; row <= lastRow; ++row) {
    std::memcpy(TargetRow(target, left, row), pixels + (row - y) * kTileSide + (left - x), static_cast<size_t>(width));
  }
}

void DrawTileTransparentPixels(const TileTarget& target, const uint8_t* pixels, int x, int y, int level) {
  if (pixels == nullptr || target.pixels == nullptr) return;
  if (x < 0 || y < 0 || static_cast<long long>(x) + kTileSide > target.width ||
      static_cast<long long>(y) + kTileSide > target.height) {
    return;
  }
  uint8_t* dst = TargetRow(target, x, y);
  if (level <= 0 || level >= kMaxLevel) {
    KeyedTile<false>(dst, target.pitch, pixels, nullptr);
  } else {
    KeyedTile<true>(dst, target.pitch, pixels, &ShadeTables[static_cast<size_t>(level)]);
  }
}

void DrawTileTransparent(int tileNumber, int x, int y, int level) {
  DrawTileTransparentPixels(gTileTarget, TilePixels(tileNumber), x, y, level);
}

void DrawTileLit(const TileTarget& target, const uint8_t* pixels, int topLeft, int x, int y, int topRight,
                 int bottomLeft, int bottomRight) {
  if (pixels == nullptr || target.pixels == nullptr) return;
  if (topLeft == topRight && topLeft == bottomLeft && topLeft == bottomRight) {
    const int level = topLeft == kMaxLevel * kFixedOne ? 0 : (topLeft >> 16);
    DrawTileOpaque(target, pixels, level, x, y);
    return;
  }
  if (!WhollyInside(SafeClip(target), x, y)) return;
  // Corner levels outside 0..63 would index past the tables; inside them every interpolated
  // value stays between its corners.
  int left = std::clamp(topLeft, 0, kMaxFixedLevel);
  int right = std::clamp(topRight, 0, kMaxFixedLevel);
  const int dl = (std::clamp(bottomLeft, 0, kMaxFixedLevel) - left) / kTileSide;
  const int dr = (std::clamp(bottomRight, 0, kMaxFixedLevel) - right) / kTileSide;
  uint8_t* dst = TargetRow(target, x, y);
  // The 64 tables as one block: a level in 16.16 becomes its table's offset with a shift and a
  // mask (v >> 16 << 8), the tables lying 256 bytes apart.
  static_assert(sizeof(ShadeTables) == kShadeLevels * 256, "the shade tables are one block");
  const uint8_t* tables = ShadeTables[0].data();
  for (int r = 0; r < kTileSide; ++r, dst += target.pitch, pixels += kTileSide) {
    left += dl;
    right += dr;
    const int step = (right - left) / kTileSide;
    if ((left >> 16) == ((left + (kTileSide - 1) * step) >> 16)) {
      // A row of one level (the usual case under soft light): one table for the whole row.
      const uint8_t* shade = tables + static_cast<size_t>(left >> 16) * 256;
      for (int c = 0; c < kTileSide; ++c) dst[c] = shade[pixels[c]];
      continue;
    }
    // Every value of the row lies between its ends, inside 0..kMaxFixedLevel, so unsigned.
    auto v = static_cast<uint32_t>(left);
#pragma GCC unroll 16
    for (int c = 0; c < kTileSide; ++c, v += static_cast<uint32_t>(step))
      dst[c] = tables[((v >> 8) & ~0xFFu) + pixels[c]];
  }
}
