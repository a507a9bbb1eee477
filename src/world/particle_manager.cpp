/*
 * Runs a fixed pool of one-pixel particles in fixed ticks, whatever the frame rate. ParticleStep
 * turns frame time into ticks; each tick moves the live particles, then lets the emitters fill
 * free slots. A life of 0 or less marks a slot free, and drawing only reads the pool.
 */
#include "world/particle_manager.h"

#include "shell/system_services.h"

namespace {

constexpr int32_t kFirstParticleColour = 232;
constexpr int32_t kViewFirst = 8, kViewLast = 336;

int32_t RandomBelow(int32_t n) {
  return static_cast<int32_t>(Random(static_cast<uint32_t>(n < 1 ? 1 : n)));
}

}  // namespace

void ParticleManager::ParticleStep(float delta) {
  stepTimer_ += delta;
  // A long stall catches up by at most one second of ticks.
  if (!(stepTimer_ < 1.0f)) stepTimer_ = 1.0f;
  // The remainder carries over: 0.06 s runs two ticks and keeps about 0.01 s.
  while (stepTimer_ >= kTickSeconds) {
    stepTimer_ -= kTickSeconds;
    Tick();
  }
}

void ParticleManager::Tick() {
  for (Particle& p : particles_) {
    if (p.life <= 0) continue;
    p.x += p.vx;
    p.y += p.vy;
    --p.life;
  }
  for (ParticleEmitter& emitter : emitters_) {
    if (emitter.count > 0 && RandomBelow(100) < emitter.chance) Emit(emitter);
  }
}

void ParticleManager::Emit(ParticleEmitter& emitter) {
  for (Particle& p : particles_) {
    if (p.life > 0) continue;
    p.colour = RandomBelow(8) + kFirstParticleColour;
    p.x = emitter.x << 16;
    p.y = emitter.y << 16;
    p.life = emitter.life + RandomBelow(emitter.life / 3 + 1);
    do {
      p.vx = (RandomBelow(512) - 256) * (emitter.speed + RandomBelow(emitter.speed / 3 + 1));
      // A particle with no motion is drawn again, but at speed 0 every draw is zero, so the loop
      // must accept it to end.
      p.vy = (RandomBelow(512) - 256) * (emitter.speed + RandomBelow(emitter.speed / 3 + 1));
    } while (p.vx == 0 && p.vy == 0 && emitter.speed != 0);
    break;
  }
  // The count falls even when no slot was free.
  --emitter.count;
}

void ParticleManager::DrawParticles(const TileTarget& target, int32_t playerX, int32_t playerY) const {
  if (target.pixels == nullptr) return;
  for (const Particle& p : particles_) {
    if (p.life <= 0) continue;
    // Puts the player's tile at column and row 10 of the view.
    const int32_t x = (p.x >> 16) - (playerX - 10) * kTileSide;
    const int32_t y = (p.y >> 16) - (playerY - 10) * kTileSide;
    if (x < kViewFirst || x > kViewLast || y < kViewFirst || y > kViewLast) continue;
    if (x < target.clipLeft || x > target.clipRight || y < target.clipTop || y > target.clipBottom) continue;
    target.pixels[static_cast<ptrdiff_t>(y) * target.pitch + x] = static_cast<uint8_t>(p.colour);
  }
}
