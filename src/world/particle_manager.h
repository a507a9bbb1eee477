#pragma once
// The component "Particle Manager": particles moved in ticks of 0.025 s and plotted over the world
// view. Nothing in the game fills an emitter, so no particle is emitted in play; the component is
// still installed, stepped and drawn.
#include <array>
#include <cstdint>

#include "render/tile_blit.h"

struct Particle {
  int32_t life = 0;
  int32_t colour = 0;
  int32_t x = 0, y = 0;    // 16.16 world pixels
  int32_t vx = 0, vy = 0;  // 16.16 per tick
};

struct ParticleEmitter {
  int32_t count = 0;  // particles still to emit
  int32_t speed = 0;
  int32_t chance = 0;    // percent per tick
  int32_t x = 0, y = 0;  // world pixels
  int32_t life = 0;
};

class ParticleManager {
public:
  static constexpr int32_t kParticleCount = 512;
  static constexpr int32_t kEmitterCount = 32;
  static constexpr float kTickSeconds = 0.025f;

  void ParticleStep(float delta);
  // Live particles inside the view, relative to the player's tile, into the caller's target.
  void DrawParticles(const TileTarget& target, int32_t playerX, int32_t playerY) const;

  std::array<Particle, kParticleCount>& Particles() { return particles_; }
  std::array<ParticleEmitter, kEmitterCount>& Emitters() { return emitters_; }

private:
  void Tick();
  void Emit(ParticleEmitter& emitter);

  float stepTimer_ = 0.0f;
  std::array<Particle, kParticleCount> particles_{};
  std::array<ParticleEmitter, kEmitterCount> emitters_{};
};
