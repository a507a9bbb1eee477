/*
 * Keeps a fixed pool of short-lived bolts and draws each as a jagged line. AddLightning turns the
 * tile ends into pixels once, so a bolt keeps its place on the frame even when the player moves
 * on. EffectsStep ages the pool and frees spent slots; DrawEffects picks new random bends at each
 * call, so a bolt flickers while it lives.
 */
#include "world/effects_system.h"

#include <cmath>

#include "files/tile_record.h"
#include "render/primitives.h"
#include "shell/system_services.h"

namespace {

// The world view's pixels on the frame.
constexpr int kViewLeft = 8, kViewTop = 8, kViewRight = 343, kViewBottom = 343;
constexpr uint8_t kFirstBoltColour = 128;

// The player's own tile lands at 11 * kTileSide, and the tile before it at 10 * kTileSide.
int32_t ViewPixel(int32_t tile, int32_t player) {
  return ((tile - player) + 11) * kTileSide;
}

}  // namespace

EffectsSystem::EffectsSystem() = default;

EffectsSystem::~EffectsSystem() = default;

void EffectsSystem::AddLightning(int32_t kind, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t playerX,
                                 int32_t playerY) {
  if (kind != kLightning) return;
  for (auto& slot : slots_) {
    // The first free slot is taken; with all 256 in use the new bolt is dropped.
    if (slot) continue;
    slot = std::make_unique<EffectRecord>();
    slot->kind = kLightning;
    slot->lifetime = 2;
    slot->startX = ViewPixel(x0, playerX);
    slot->startY = ViewPixel(y0, playerY);
    slot->endX = ViewPixel(x1, playerX);
    slot->endY = ViewPixel(y1, playerY);
    return;
  }
}

void EffectsSystem::EffectsStep(float delta) {
  stepTimer_ += delta;
  if (!(stepTimer_ >= kStepSeconds)) return;
  // Time beyond the step is discarded, so a frame of 0.5 s still costs a bolt one step, not two.
  stepTimer_ = 0.0f;
  for (auto& slot : slots_) {
    if (slot && --slot->lifetime <= 0) slot.reset();
  }
}

void EffectsSystem::DrawEffects() {
  SetClip(kViewLeft, kViewTop, kViewRight, kViewBottom);
  for (const auto& slot : slots_) {
    if (slot) DrawBolt(*slot);
  }
  SetClip(-1, -1, -1, -1);
}

void EffectsSystem::DrawBolt(const EffectRecord& bolt) {
  const uint8_t colour = static_cast<uint8_t>(kFirstBoltColour + Random(8));
  const double dx = bolt.endX - bolt.startX, dy = bolt.endY - bolt.startY;
  const double length = std::sqrt(dx * dx + dy * dy);
  // Both ends on one pixel give no direction, and the division below needs a length.
  if (length == 0) return;
  const double ux = dx / length, uy = dy / length;
  double t = 0;
  int previousX = bolt.startX, previousY = bolt.startY;
  for (bool last = false; !last;) {
    t += Random(9) + 18;
    int nextX = bolt.endX, nextY = bolt.endY;
    // The last piece takes the exact end point without jitter, so the bolt meets its target.
    last = t >= length;
    if (!last) {
      nextX = static_cast<int>(bolt.startX + t * ux) + static_cast<int>(Random(30)) - 15;
      nextY = static_cast<int>(bolt.startY + t * uy) + static_cast<int>(Random(30)) - 15;
    }
    Line(previousX, previousY, nextX, nextY, colour);
    previousX = nextX;
    previousY = nextY;
  }
}
