#pragma once
// The component "Projectile Manager": arrows flown from one tile to another in 0.2 s. An arrow
// ends early on a tile that holds a placed piece of scenery that blocks projectiles.
#include <array>
#include <cstddef>
#include <cstdint>

struct Projectile {
  int32_t shape = 0;  // 0: free slot
  int32_t screenX = 0, screenY = 0;
  double x = 0, y = 0;
  double startX = 0, startY = 0;
  double targetX = 0, targetY = 0;
  double directionX = 0, directionY = 0;
  double speed = 0;  // pixels per second
  float timeLeft = 0;
};

class ProjectileManager {
public:
  static constexpr int32_t kSlotCount = 128;
  static constexpr float kFlightSeconds = 0.2f;

  // Looks up the eight arrow shapes ("Arrow N" ... "Arrow NW") and "Test" in the installed shapes.
  ProjectileManager();
  virtual ~ProjectileManager() = default;

  // Nothing for equal tiles or when every slot is busy.
  void AddProjectile(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  // Moves every arrow by the frame time and draws it relative to the player's tile; an arrow on a
  // blocking tile or at the end of its time is freed.
  void UpdateAndDrawProjectiles(float delta, int32_t playerX, int32_t playerY);

  const Projectile& Slot(int32_t slot) const { return slots_[static_cast<size_t>(slot)]; }
  int32_t ArrowShape(int32_t direction) const { return arrows_[static_cast<size_t>(direction & 7)]; }

private:
  std::array<int32_t, 8> arrows_{};
  int32_t testShape_ = 0;
  std::array<Projectile, kSlotCount> slots_{};
};

// A placed object of a projectile-blocking scenery type lies on the tile.
bool TileBlocksProjectiles(int32_t x, int32_t y);
