#include "world/projectile_manager.h"

#include <array>
#include <cmath>

#include "files/tile_record.h"
#include "files/world_geometry.h"
#include "render/shape_manager.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/object_iterators.h"
#include "world/object_type_manager.h"
#include "world/step_direction.h"

namespace {

constexpr double kTileCentre = 4;
// The speed is figured in double so every arrow covers its way in 0.2 s to the pixel.
constexpr double kFlightSecondsExact = 0.2;

double WorldPixel(int32_t tile) {
  return static_cast<double>(tile) * kTileSide + kTileCentre;
}

// The tile under a world pixel position, rounded toward zero; false when it lies off the world.
bool TileOf(double x, double y, int32_t& tileX, int32_t& tileY) {
  const double tx = std::trunc(x / kTileSide);
  const double ty = std::trunc(y / kTileSide);
  if (!(tx >= 0 && tx < kMapTiles && ty >= 0 && ty < kMapTiles)) return false;
  tileX = static_cast<int32_t>(tx);
  tileY = static_cast<int32_t>(ty);
  return true;
}

}  // namespace

bool TileBlocksProjectiles(int32_t x, int32_t y) {
  if (gObjectDatabaseManager == nullptr || gObjectTypeManager == nullptr) return false;
  // Every placed object on the tile counts, whatever map it is on (the lookup does not test it).
  RegionIterator objects(gObjectDatabaseManager, x, x, y, y, 0);
  while (const WorldObject* object = objects.Next()) {
    const ObjectType* type = gObjectTypeManager->GetType(object->type);
    if (type != nullptr && type->fam == kFamilyScenery && (type->flags & kTypeBlocksProjectiles)) return true;
  }
  return false;
}

ProjectileManager::ProjectileManager() {
  static constexpr std::array<const char*, 8> kArrowNames = {"Arrow N", "Arrow NE", "Arrow E", "Arrow SE",
                                                             "Arrow S", "Arrow SW", "Arrow W", "Arrow NW"};
  for (size_t i = 0; i < kArrowNames.size(); ++i) arrows_[i] = FindShape(kArrowNames[i]);
  testShape_ = FindShape("Test");
}

void ProjectileManager::AddProjectile(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (x0 == x1 && y0 == y1) return;
  for (Projectile& p : slots_) {
    if (p.shape != 0) continue;
    p = Projectile{};
    // The arrow is in flight even when its shape is missing (FindShape's -1 is not the free mark).
    p.shape = ArrowShape(StepDirection(x1 - x0, y1 - y0));
    if (p.shape == 0) p.shape = -1;
    p.startX = p.x = WorldPixel(x0);
    p.startY = p.y = WorldPixel(y0);
    p.targetX = WorldPixel(x1);
    p.targetY = WorldPixel(y1);
    const double dx = p.targetX - p.startX, dy = p.targetY - p.startY;
    const double length = std::sqrt(dx * dx + dy * dy);
    p.directionX = dx / length;
    p.directionY = dy / length;
    p.timeLeft = kFlightSeconds;
    p.speed = length / kFlightSecondsExact;
    return;
  }
}

void ProjectileManager::UpdateAndDrawProjectiles(float delta, int32_t playerX, int32_t playerY) {
  for (Projectile& p : slots_) {
    if (p.shape == 0) continue;
    const double step = static_cast<double>(delta) * p.speed;
    p.timeLeft -= delta;
    if (!(p.timeLeft > 0)) {
      p = Projectile{};
      continue;
    }
    p.x += step * p.directionX;
    p.y += step * p.directionY;
    int32_t tileX = 0, tileY = 0;
    if (!TileOf(p.x, p.y, tileX, tileY) || TileBlocksProjectiles(tileX, tileY)) {
      p = Projectile{};
      continue;
    }
    p.screenX = (10 - playerX) * kTileSide + static_cast<int32_t>(p.x) + 8;
    p.screenY = (10 - playerY) * kTileSide + static_cast<int32_t>(p.y) + 8;
    DrawShapeNumber(p.shape, p.screenX, p.screenY);
  }
}
