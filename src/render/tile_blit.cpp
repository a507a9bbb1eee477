#include "render/tile_blit.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "render/frame_buffer.h"

std::array<ShadeTable, kShadeLevels> ShadeTables{};
TileTarget gTileTarget;
TileImageTable gTileImages;

namespace {

constexpr int kShadeCandidates = 254;  // entries 254 and 255 are never chosen
constexpr int kMaxLevel = kShadeLevels - 1;
constexpr int kFixedOne = 1 << 16;
// The largest 16.16 value whose level is still kMaxLevel.
constexpr int kMaxFixedLevel = kMaxLevel * kFixedOne + (kFixedOne - 1);
constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kTransparentBytes = 0xFEFEFEFEFEFEFEFEull;

uint8_t NearestCandidate(const uint8_t* palette, int r, int g, int b) {
  int best = 1000;
  int bestIndex = 0;
  for (int i = 0; i < kShadeCandidates; ++i) {
    const uint8_t* entry = palette + i * 3;
    const int distance = 3 * std::abs(entry[0] - r) + 4 * std::abs(entry[1] - g) + 2 * std::abs(entry[2] - b);
    if (distance < best) {
      best = distance;
      bestIndex = i;
    }
  }
  return static_cast<uint8_t>(bestIndex);
}

// The part of a target's clip rectangle that lies on the target itself.
struct Bounds {
  int left, top, right, bottom;
};
Bounds SafeClip(const TileTarget& target) {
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

// Writes the opaque bytes of src (8 at a time) over dst; shade, when given, recolours them.
void KeyedTile(uint8_t* dst, int pitch, const uint8_t* src, const ShadeTable* shade) {
  for (int r = 0; r < kTileSide; ++r, dst += pitch, src += kTileSide) {
    for (int c = 0; c < kTileSide; c += 8) {
      const uint64_t pixels = Load8(src + c);
      const uint64_t keep = TransparentMask(pixels);
      uint64_t ink = pixels;
      if (shade != nullptr) {
        uint8_t shaded[8];
        for (int i = 0; i < 8; ++i) shaded[i] = (*shade)[src[c + i]];
        ink = Load8(shaded);
      }
      Store8(dst + c, (Load8(dst + c) & keep) | (ink & ~keep));
    }
  }
}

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
  for (int level = 1; level <= kShadeLevels; ++level) {
    ShadeTable& table = ShadeTables[static_cast<size_t>(level - 1)];
    for (int c = 0; c < 256; ++c) {
      const uint8_t* entry = palette + c * 3;
      table[static_cast<size_t>(c)] =
          NearestCandidate(palette, (entry[0] * level) >> 6, (entry[1] * level) >> 6, (entry[2] * level) >> 6);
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
  const bool unchanged = level <= 0 || level >= kMaxLevel;
  KeyedTile(TargetRow(target, x, y), target.pitch, pixels,
            unchanged ? nullptr : &ShadeTables[static_cast<size_t>(level)]);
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
  for (int r = 0; r < kTileSide; ++r, dst += target.pitch, pixels += kTileSide) {
    left += dl;
    right += dr;
    const int step = (right - left) / kTileSide;
    int v = left;
    for (int c = 0; c < kTileSide; ++c, v += step) {
      dst[c] = ShadeTables[static_cast<size_t>(v >> 16)][pixels[c]];
    }
  }
}
