// The drawing hot paths beside what a user would pick instead, in the same run: SDL2's own
// colour-keyed (and run-length accelerated) 8-bit blits and its 8-bit to 32-bit conversion, and a
// straightforward per-pixel lit blit. Each pair does the same work into the same kind of memory;
// compare the times of "Ours" and "Sdl" / "Reference" within a pair. The floors say how near a
// path is to the bare memory traffic it cannot avoid: "MemcpyRows" copies the same tile rows,
// "Floor" shades each pixel with one lookup at one level per tile, "MemcpyOutput" copies the
// expanded frame's bytes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/shape_frame.h"
#include "platform/expand_frame.h"
#include "render/frame_buffer.h"
#include "render/shape_manager.h"
#include "render/tile_blit.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kSprite = 64;
constexpr uint8_t kSpriteKey = 0;
// The view of the world: 21 x 21 tiles per frame.
constexpr int kViewTiles = 21;

// A 64 x 64 sprite with transparent runs: a disc with a hole and a notch, like a creature figure.
// Opaque pixels are never the key.
std::vector<uint8_t> SpritePixels() {
  std::vector<uint8_t> pixels(kSprite * kSprite, kSpriteKey);
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x) {
      const int dx = x - 32;
      const int dy = y - 32;
      const int d = dx * dx + dy * dy;
      const bool opaque = d < 31 * 31 && d > 8 * 8 && !(x > 40 && y > 20 && y < 28);
      if (opaque) pixels[static_cast<size_t>(y * kSprite + x)] = static_cast<uint8_t>(1 + (x * 3 + y) % 250);
    }
  }
  return pixels;
}

// The same sprite encoded as a shape frame, the key colour transparent.
std::vector<uint8_t> EncodeFrame(const std::vector<uint8_t>& pixels) {
  std::vector<int16_t> keyed(pixels.begin(), pixels.end());
  for (int16_t& pixel : keyed) {
    if (pixel == kSpriteKey) pixel = kShapeClear;
  }
  return EncodeShapeFrame(kSprite, kSprite, 0, 0, keyed.data());
}

SDL_Surface* Surface8(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
  if (surface != nullptr) SDL_FillRect(surface, nullptr, 7);
  return surface;
}

SDL_Surface* SurfaceFrom(const uint8_t* pixels, int width, int height) {
  SDL_Surface* surface = Surface8(width, height);
  if (surface == nullptr) return nullptr;
  for (int y = 0; y < height; ++y) {
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, pixels + y * width,
                static_cast<size_t>(width));
  }
  return surface;
}

// Points our frame buffer globals at an SDL surface, so both sides write the same memory.
void UseAsFrame(SDL_Surface* surface) {
  SetFrameSize(surface->w, surface->h);
  SetFrameBuffer(static_cast<uint8_t*>(surface->pixels), surface->pitch);
  gClip = WholeFrame();
  ResetShapeClip();
}

void BM_Shape64_Ours(benchmark::State& state) {
  const std::vector<uint8_t> frame = EncodeFrame(SpritePixels());
  if (!IsSoundFrame(frame.data(), frame.size(), 0)) {
    state.SkipWithError("sprite frame does not decode");
    return;
  }
  SDL_Surface* target = Surface8(kFrameWidth, kFrameHeight);
  UseAsFrame(target);
  for (auto _ : state) {
    DrawShape(frame.data(), 100, 100);
    benchmark::ClobberMemory();
  }
  SetFrameBuffer(nullptr, 0);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_Shape64_Ours);

void BM_Shape64_SdlRle(benchmark::State& state) {
  const std::vector<uint8_t> pixels = SpritePixels();
  SDL_Surface* sprite = SurfaceFrom(pixels.data(), kSprite, kSprite);
  SDL_Surface* target = Surface8(kFrameWidth, kFrameHeight);
  SDL_SetColorKey(sprite, SDL_TRUE, kSpriteKey);
  SDL_SetSurfaceRLE(sprite, 1);
  SDL_Rect at{100, 100, kSprite, kSprite};
  SDL_BlitSurface(sprite, nullptr, target, &at);  // the first blit builds the run-length form
  for (auto _ : state) {
    at = SDL_Rect{100, 100, kSprite, kSprite};
    SDL_BlitSurface(sprite, nullptr, target, &at);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_Shape64_SdlRle);

// A tile with a transparent border and a transparent checker inside, like an object drawn on
// the ground.
std::array<uint8_t, kTilePixels> ObjectTile() {
  std::array<uint8_t, kTilePixels> tile{};
  for (int i = 0; i < kTilePixels; ++i) {
    const int x = i % kTileSide;
    const int y = i / kTileSide;
    const bool clear = x < 2 || x > 13 || y < 1 || ((x + y) % 5 == 0);
    tile[static_cast<size_t>(i)] = clear ? kTileTransparent : static_cast<uint8_t>(20 + (x * 7 + y) % 200);
  }
  return tile;
}

void BM_ViewOfTransparentTiles_Ours(benchmark::State& state) {
  const auto tile = ObjectTile();
  SDL_Surface* target = Surface8(kFrameWidth, kFrameHeight);
  UseAsFrame(target);
  RefreshTileTarget();
  for (auto _ : state) {
    for (int r = 0; r < kViewTiles; ++r) {
      for (int c = 0; c < kViewTiles; ++c)
        DrawTileTransparentPixels(gTileTarget, tile.data(), 8 + 16 * c, 8 + 16 * r, 0);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kViewTiles * kViewTiles);
  SetFrameBuffer(nullptr, 0);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_ViewOfTransparentTiles_Ours);

void BM_ViewOfTransparentTiles_SdlKey(benchmark::State& state) {
  const auto tile = ObjectTile();
  SDL_Surface* sprite = SurfaceFrom(tile.data(), kTileSide, kTileSide);
  SDL_Surface* target = Surface8(kFrameWidth, kFrameHeight);
  SDL_SetColorKey(sprite, SDL_TRUE, kTileTransparent);
  for (auto _ : state) {
    for (int r = 0; r < kViewTiles; ++r) {
      for (int c = 0; c < kViewTiles; ++c) {
        SDL_Rect at{8 + 16 * c, 8 + 16 * r, kTileSide, kTileSide};
        SDL_BlitSurface(sprite, nullptr, target, &at);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kViewTiles * kViewTiles);
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_ViewOfTransparentTiles_SdlKey);

// The bare traffic of the transparent view: the same 21 x 21 tiles' rows copied with memcpy.
void BM_ViewOfTransparentTiles_MemcpyRows(benchmark::State& state) {
  const auto tile = ObjectTile();
  SDL_Surface* target = Surface8(kFrameWidth, kFrameHeight);
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  for (auto _ : state) {
    for (int r = 0; r < kViewTiles; ++r) {
      for (int c = 0; c < kViewTiles; ++c) {
        uint8_t* dst = pixels + (8 + 16 * r) * target->pitch + 8 + 16 * c;
        for (int row = 0; row < kTileSide; ++row)
          std::memcpy(dst + row * target->pitch, &tile[row * kTileSide], kTileSide);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kViewTiles * kViewTiles);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_ViewOfTransparentTiles_MemcpyRows);

// Shade tables of a plausible palette: level l maps c to c scaled toward 0.
void FillShadeTables() {
  for (int level = 0; level < kShadeLevels; ++level) {
    for (int c = 0; c < 256; ++c)
      ShadeTables[static_cast<size_t>(level)][static_cast<size_t>(c)] = static_cast<uint8_t>(c * (level + 1) / 64);
  }
}

// The four corners of a lit tile, different per tile so no two neighbours share a gradient.
struct Corners {
  int topLeft, topRight, bottomLeft, bottomRight;
};
Corners CornersAt(int r, int c) {
  auto level = [](int a, int b) { return ((a * 13 + b * 29) % 60 + 2) << 16 | ((a * 7 + b) % 16) << 12; };
  return Corners{level(r, c), level(r, c + 1), level(r + 1, c), level(r + 1, c + 1)};
}

// The lit blit as one writes it first: each pixel's level worked out from the corners on its own.
void LitReference(const TileTarget& target, const uint8_t* pixels, int x, int y, const Corners& k) {
  for (int r = 0; r < kTileSide; ++r) {
    const int left = k.topLeft + (r + 1) * ((k.bottomLeft - k.topLeft) / kTileSide);
    const int right = k.topRight + (r + 1) * ((k.bottomRight - k.topRight) / kTileSide);
    for (int c = 0; c < kTileSide; ++c) {
      const int v = left + c * ((right - left) / kTileSide);
      const int level = std::clamp(v >> 16, 0, kShadeLevels - 1);
      target.pixels[(y + r) * target.pitch + x + c] =
          ShadeTables[static_cast<size_t>(level)][pixels[r * kTileSide + c]];
    }
  }
}

// The floor of any lit blit: one shade lookup per pixel, at one level for the whole tile.
void LitFloor(const TileTarget& target, const uint8_t* pixels, int x, int y, const Corners& k) {
  const ShadeTable& shade = ShadeTables[static_cast<size_t>(std::clamp(k.topLeft >> 16, 0, kShadeLevels - 1))];
  for (int r = 0; r < kTileSide; ++r) {
    uint8_t* dst = target.pixels + (y + r) * target.pitch + x;
    for (int c = 0; c < kTileSide; ++c) dst[c] = shade[pixels[r * kTileSide + c]];
  }
}

enum class LitKind { kOurs, kReference, kFloor };

template <LitKind kKind>
void LitView(benchmark::State& state) {
  FillShadeTables();
  std::array<uint8_t, kTilePixels> tile{};
  for (int i = 0; i < kTilePixels; ++i) tile[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 37 % 254);
  SDL_Surface* target = Surface8(kFrameWidth, kFrameHeight);
  UseAsFrame(target);
  RefreshTileTarget();
  std::vector<Corners> corners;
  for (int r = 0; r < kViewTiles; ++r) {
    for (int c = 0; c < kViewTiles; ++c) corners.push_back(CornersAt(r, c));
  }
  for (auto _ : state) {
    for (int r = 0; r < kViewTiles; ++r) {
      for (int c = 0; c < kViewTiles; ++c) {
        const Corners& k = corners[static_cast<size_t>(r * kViewTiles + c)];
        if constexpr (kKind == LitKind::kOurs) {
          DrawTileLit(gTileTarget, tile.data(), k.topLeft, 8 + 16 * c, 8 + 16 * r, k.topRight, k.bottomLeft,
                      k.bottomRight);
        } else if constexpr (kKind == LitKind::kReference) {
          LitReference(gTileTarget, tile.data(), 8 + 16 * c, 8 + 16 * r, k);
        } else {
          LitFloor(gTileTarget, tile.data(), 8 + 16 * c, 8 + 16 * r, k);
        }
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kViewTiles * kViewTiles);
  SetFrameBuffer(nullptr, 0);
  SDL_FreeSurface(target);
}

void BM_ViewOfLitTiles_Ours(benchmark::State& state) {
  LitView<LitKind::kOurs>(state);
}
void BM_ViewOfLitTiles_Reference(benchmark::State& state) {
  LitView<LitKind::kReference>(state);
}
void BM_ViewOfLitTiles_Floor(benchmark::State& state) {
  LitView<LitKind::kFloor>(state);
}
BENCHMARK(BM_ViewOfLitTiles_Ours);
BENCHMARK(BM_ViewOfLitTiles_Reference);
BENCHMARK(BM_ViewOfLitTiles_Floor);

std::array<uint8_t, 768> BenchPalette() {
  std::array<uint8_t, 768> palette{};
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>((i * 11) % 64);
  return palette;
}

std::vector<uint8_t> BusyFrame() {
  std::vector<uint8_t> frame(kFrameWidth * kFrameHeight);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  return frame;
}

void BM_PresentExpand_Ours(benchmark::State& state) {
  const auto palette = BenchPalette();
  const std::vector<uint8_t> frame = BusyFrame();
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  uint32_t lut[256];
  for (auto _ : state) {
    // The palette can change between frames, so the table is part of each frame's work.
    BuildExpandTable(palette.data(), lut);
    ExpandFrame(frame.data(), kFrameWidth, kFrameWidth, kFrameHeight, lut, static_cast<uint32_t*>(screen->pixels),
                screen->pitch / 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_PresentExpand_Ours);

void BM_PresentExpand_Sdl(benchmark::State& state) {
  const auto palette = BenchPalette();
  const std::vector<uint8_t> frame = BusyFrame();
  SDL_Surface* source = SurfaceFrom(frame.data(), kFrameWidth, kFrameHeight);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  std::array<SDL_Color, 256> colours{};
  for (int i = 0; i < 256; ++i) {
    colours[static_cast<size_t>(i)] = SDL_Color{static_cast<Uint8>(palette[static_cast<size_t>(i) * 3] * 4),
                                                static_cast<Uint8>(palette[static_cast<size_t>(i) * 3 + 1] * 4),
                                                static_cast<Uint8>(palette[static_cast<size_t>(i) * 3 + 2] * 4), 255};
  }
  for (auto _ : state) {
    SDL_SetPaletteColors(source->format->palette, colours.data(), 0, 256);
    SDL_BlitSurface(source, nullptr, screen, nullptr);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight);
  SDL_FreeSurface(source);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_PresentExpand_Sdl);

// The bare traffic of the expansion: the 32-bit frame's bytes copied with memcpy.
void BM_PresentExpand_MemcpyOutput(benchmark::State& state) {
  std::vector<uint32_t> expanded(kFrameWidth * kFrameHeight, 0xFF102030u);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  for (auto _ : state) {
    std::memcpy(screen->pixels, expanded.data(), expanded.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kFrameWidth * kFrameHeight);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_PresentExpand_MemcpyOutput);

}  // namespace
