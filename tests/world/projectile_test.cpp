// Arrows, their directions and their flight, the lightning bolts and the particles.
#include <algorithm>
#include <vector>

#include "files/keyed_record.h"
#include "world/components.h"
#include "world/effects_system.h"
#include "world/object_database_manager.h"
#include "world/object_type_manager.h"
#include "world/particle_manager.h"
#include "world/projectile_manager.h"
#include "world/step_direction.h"
#include "world_fixture.h"

// The cases fit one rule: a step is diagonal when the shorter leg is at least half the longer one,
// with the half truncated. For (5, -2) the half is 2, so it is diagonal, and (5, -1) is straight.
// For (1, 0) the half is 0, so it counts as diagonal, and a dy of 0 goes with the positive side,
// giving 3. INT32_MIN has no positive counterpart in 32 bits, so the lengths can't be had by plain
// negation.
TEST(StepDirectionTest, EightDirectionsWithHalvesRoundedTowardZero) {
  struct Case {
    int32_t dx, dy, direction;
  };
  const Case cases[] = {
      {0, -5, 0}, {1, -5, 0},  {3, -5, 1},  {5, -2, 1},  {5, -1, 2}, {1, 0, 3},
      {2, 0, 2},  {3, 3, 3},   {0, 4, 4},   {1, 4, 4},   {-3, 3, 5}, {-5, 1, 6},
      {-1, 0, 5}, {-4, -4, 7}, {-5, -1, 6}, {-1, -5, 0}, {0, 0, 3},  {INT32_MIN, INT32_MIN, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(StepDirection(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
}

namespace {

// These are type numbers, not object ids. Both types carry the blocking flag and differ in family,
// so a test can tell which of the two conditions stops an arrow.
constexpr int32_t kWall = 3, kGate = 4;

// The pool and a type table with a projectile-stopping wall and a gate that has the flag but is
// not scenery. No shapes are installed, so arrows fly without being drawn.
class ProjectileTest : public WorldTest {
protected:
  // The base set-up comes first because WriteTable needs its folder. The globals point at members
  // of this fixture and must be cleared in TearDown before those members die.
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_TRUE(WriteTable("Types", ObjectTypeManager::kTypeCount, [](int n, KeyedRecord& record) {
      if (n == kWall || n == kGate) {
        record.AddInt("fam", n == kWall ? kFamilyScenery : 6);
        record.AddInt("flags", kTypeBlocksProjectiles);
      }
    }));
    ASSERT_TRUE(types.Load("Types"));
    gObjectTypeManager = &types;
    gObjectDatabaseManager = &objects;
  }
  void TearDown() override {
    gObjectTypeManager = nullptr;
    gObjectDatabaseManager = nullptr;
    WorldTest::TearDown();
  }
  // The object must exist before its type, position and flags are set. A failed assertion here
  // leaves only this helper, not the test that called it.
  void Place(int32_t id, int32_t type, int32_t x, int32_t y) {
    ASSERT_TRUE(objects.EnsureObject(id));
    objects.SetObjectType(id, type);
    objects.SetObjectPosition(id, x, y);
    objects.SetObjectFlags(id, kObjectPlaced);
  }
  // Frames of 0.02 s until the first slot is free; the number of frames flown.
  int Fly(ProjectileManager& arrows) {
    int frames = 0;
    // Shape 0 marks a free slot. The limit of 100 frames, two seconds of flight, ends the loop if
    // an arrow is never freed.
    while (arrows.Slot(0).shape != 0 && frames < 100) {
      arrows.UpdateAndDrawProjectiles(0.02f, 100, 100);
      ++frames;
    }
    return frames;
  }
  ObjectTypeManager types;
  ObjectDatabaseManager objects;
};

}  // namespace

TEST_F(ProjectileTest, ArrowsStartAtTheTileAndTakeATenthOfASecondPerTenthOfTheirWay) {
  ProjectileManager arrows;
  // A shot at its own tile has no direction and takes no slot.
  arrows.AddProjectile(100, 100, 100, 100);
  EXPECT_EQ(arrows.Slot(0).shape, 0);
  arrows.AddProjectile(100, 100, 110, 100);
  const Projectile& p = arrows.Slot(0);
  EXPECT_NE(p.shape, 0);
  // Positions are world pixels, 16 to a tile plus 4: 100 * 16 + 4 = 1604, and the target is 110 *
  // 16 + 4 = 1764. At speed 800 the 160 pixels take 0.2 s, so 0.1 s brings the arrow 80 pixels on,
  // to 1684.
  EXPECT_DOUBLE_EQ(p.x, 1604);
  EXPECT_DOUBLE_EQ(p.targetX, 1764);
  EXPECT_DOUBLE_EQ(p.directionX, 1);
  EXPECT_DOUBLE_EQ(p.directionY, 0);
  EXPECT_DOUBLE_EQ(p.speed, 800);
  arrows.UpdateAndDrawProjectiles(0.1f, 100, 100);
  EXPECT_NEAR(arrows.Slot(0).x, 1684, 0.01);
  EXPECT_EQ(arrows.Slot(0).screenX, 10 * 16 - 1600 + 1684 + 8);
  EXPECT_GE(Fly(arrows), 1);
  EXPECT_EQ(arrows.Slot(0).shape, 0);
}

TEST_F(ProjectileTest, AWallOfSceneryStopsAnArrowOnItsTile) {
  Place(1, kGate, 103, 100);
  Place(2, kWall, 105, 100);
  // Freed on the wall's tile, having flown past the gate.
  ProjectileManager watched;
  watched.AddProjectile(100, 100, 110, 100);
  double lastX = 0;
  while (watched.Slot(0).shape != 0) {
    // Read before each update, so after the loop it holds the place from which the last step
    // began. A step is 800 * 0.005 = 4 pixels, hence the + 4 when comparing with the wall's left
    // edge at 1680.
    lastX = watched.Slot(0).x;
    watched.UpdateAndDrawProjectiles(0.005f, 100, 100);
  }
  EXPECT_GE(lastX, 103 * 16);
  EXPECT_LT(lastX, 106 * 16);
  EXPECT_GE(lastX + 4, 105 * 16);
}

TEST_F(ProjectileTest, TheSlotsRunOut) {
  ProjectileManager arrows;
  for (int i = 0; i < ProjectileManager::kSlotCount + 5; ++i) arrows.AddProjectile(0, 0, 1 + i, 1);
  // Shot i aims at column 1 + i, so the last slot must hold column kSlotCount. A larger target
  // would mean that one of the five surplus shots had overwritten it.
  EXPECT_EQ(arrows.Slot(ProjectileManager::kSlotCount - 1).targetX, (ProjectileManager::kSlotCount)*16 + 4);
}

TEST(EffectsTest, LightningLivesTwoStepsOfTwoTenths) {
  EffectsSystem effects;
  effects.AddLightning(2, 100, 100, 105, 105, 100, 100);
  EXPECT_EQ(effects.Slot(0), nullptr);
  effects.AddLightning(1, 100, 100, 105, 103, 100, 100);
  ASSERT_NE(effects.Slot(0), nullptr);
  // Ends are stored as view pixels relative to the last pair of arguments: no offset gives 176,
  // five tiles right gives 176 + 5 * 16 = 256, three down gives 224.
  EXPECT_EQ(effects.Slot(0)->startX, 176);
  EXPECT_EQ(effects.Slot(0)->endX, 256);
  EXPECT_EQ(effects.Slot(0)->endY, 224);
  // Time adds up between calls: 0.15 s is short of a step, and 0.25 s completes one and leaves a
  // lifetime of 1.
  effects.EffectsStep(0.15f);
  effects.EffectsStep(0.1f);
  ASSERT_NE(effects.Slot(0), nullptr);
  EXPECT_EQ(effects.Slot(0)->lifetime, 1);
  effects.EffectsStep(0.2f);
  EXPECT_EQ(effects.Slot(0), nullptr);
}

TEST(ParticlesTest, ParticlesMoveAndArePlottedInsideTheView) {
  ParticleManager particles;
  Particle& p = particles.Particles()[0];
  p.life = 2;
  p.colour = 233;
  p.x = 1610 << 16;  // world pixel 1610: view x 1610 - 90 x 16 = 170
  p.y = 1620 << 16;
  // Positions and speeds are 16.16 fixed point, so this is one pixel per particle step.
  p.vx = 1 << 16;
  particles.ParticleStep(0.03f);
  EXPECT_EQ(p.life, 1);
  EXPECT_EQ(p.x >> 16, 1611);
  std::vector<uint8_t> frame(400 * 400, 0);
  TileTarget target;
  target.pixels = frame.data();
  target.pitch = target.width = target.height = 400;
  target.clipRight = target.clipBottom = 399;
  particles.DrawParticles(target, 100, 100);
  // The view starts ten tiles before the player, at 90 * 16 = 1440. The particle at 1611, 1620
  // therefore lands in column 171 of row 180.
  EXPECT_EQ(frame[180 * 400 + 171], 233);
  // Far from the player nothing is drawn.
  std::fill(frame.begin(), frame.end(), 0);
  particles.DrawParticles(target, 200, 200);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 233), 0);
  // With no emitter filled, nothing is ever emitted.
  particles.ParticleStep(10.0f);
  // The long step also uses up the one life the first particle had left.
  for (const Particle& q : particles.Particles()) EXPECT_EQ(q.life, 0);
}
