// Animation definitions, instances and the six kinds of step.
#include <array>
#include <vector>

#include "files/keyed_record.h"
#include "world/animation_system.h"
#include "world/tile_effects.h"
#include "world/tile_manager.h"
#include "world_fixture.h"

namespace {

// One definition to write to the test table. The length of frames is what gets stored as nframes.
struct Design {
  int number;
  int32_t type, speed, random;
  std::vector<int32_t> frames;
};

class AnimationTest : public WorldTest {
protected:
  // The callback gets a record number and fills the record only if a design carries that number;
  // other records get no values from here.
  bool WriteAnims(const std::vector<Design>& designs) {
    return WriteTable("Anims", AnimationSystem::kDefinitionCount, [&](int n, KeyedRecord& record) {
      for (const Design& d : designs) {
        if (d.number != n) continue;
        // The name takes up all 16 bytes with no terminator, so the string comparison after
        // loading also checks that the loader ends it.
        record.AddValue("name", "sixteen byte nam", 16);
        record.AddInt("speed", d.speed);
        record.AddInt("random", d.random);
        record.AddInt("nframes", static_cast<int32_t>(d.frames.size()));
        record.AddValue("frames", d.frames.data(), static_cast<uint32_t>(d.frames.size() * 4));
        record.AddInt("type", d.type);
        record.AddInt("atk_frm", 2);
      }
    });
  }
  // The frame shown after each of count steps.
  std::vector<int32_t> Frames(int32_t slot, int count) {
    // Passes no tile table, which is enough for the frame-changing kinds. StepInstances moves the
    // other live instances along too, not just this slot.
    std::vector<int32_t> shown;
    for (int i = 0; i < count; ++i) {
      animations.StepInstances(nullptr);
      shown.push_back(animations.GetInstance(slot)->frame);
    }
    return shown;
  }
  AnimationSystem animations;
};

}  // namespace

TEST_F(AnimationTest, LoopAndPingPongFrameOrders) {
  ASSERT_TRUE(WriteAnims({{1, kAnimationLoop, 1, 0, {10, 11, 12, 13}},
                          {2, kAnimationPingPong, 1, 0, {20, 21, 22}},
                          {3, kAnimationPingPong, 1, 0, {30}}}));
  ASSERT_TRUE(animations.LoadAnimations("Anims"));
  EXPECT_STREQ(animations.GetDefinition(1)->name.data(), "sixteen byte nam");
  EXPECT_EQ(animations.GetDefinition(1)->atk_frm, 2);
  const int32_t loop = animations.CreateInstance(1);
  EXPECT_EQ(loop, 1);
  EXPECT_EQ(animations.InstanceTile(loop), 10);
  // Four frames wrap from index 3 back to 0.
  EXPECT_EQ(Frames(loop, 6), (std::vector<int32_t>{1, 2, 3, 0, 1, 2}));
  // Frees the slot before the next two instances are made, so the loop no longer steps along with
  // them.
  animations.ReleaseInstance(loop);
  const int32_t pingPong = animations.CreateInstance(2);
  const int32_t single = animations.CreateInstance(3);
  // Three frames turn round at both ends without showing an end frame twice: 0, 1, 2, 1, 0.
  EXPECT_EQ(Frames(pingPong, 7), (std::vector<int32_t>{1, 2, 1, 0, 1, 2, 1}));
  // This instance was stepped seven times along with the other one; with a single frame there is
  // nowhere to turn, so it must stay on index 0.
  EXPECT_EQ(animations.InstanceTile(single), 30);
  // Slot 5 was not handed out, and an empty slot answers with tile 0.
  EXPECT_EQ(animations.InstanceTile(5), 0);
}

TEST_F(AnimationTest, SpeedThreeChangesFrameEveryThreeStepsOfATenthOfASecond) {
  ASSERT_TRUE(WriteAnims({{4, kAnimationLoop, 3, 0, {40, 41, 42, 43}}, {5, kAnimationLoop, 1, 0, {1, 2}}}));
  ASSERT_TRUE(animations.LoadAnimations("Anims"));
  const int32_t slot = animations.CreateInstance(4);
  std::vector<int> changes;
  std::vector<int32_t> tiles;
  for (int step = 1; step <= 10; ++step) {
    const int32_t before = animations.InstanceTile(slot);
    animations.StepInstances(nullptr);
    if (animations.InstanceTile(slot) != before) {
      changes.push_back(step);
      tiles.push_back(animations.InstanceTile(slot));
    }
  }
  // The first step after creation already changes the frame, then every third one does. The tenth
  // step wraps from tile 43 to tile 40.
  EXPECT_EQ(changes, (std::vector<int>{1, 4, 7, 10}));
  EXPECT_EQ(tiles, (std::vector<int32_t>{41, 42, 43, 40}));
  // The clock runs the steps: three seconds of 0.05 s frames make thirty steps (one of them may
  // fall just past the end as the float sums round).
  const int32_t counter = animations.CreateInstance(5);
  // Definition 5 has two frames at speed 1, so its tile changes on each step and the number of
  // changes is the number of steps run.
  int flips = 0;
  for (int frame = 0; frame < 60; ++frame) {
    const int32_t before = animations.InstanceTile(counter);
    animations.AnimationStep(0.05f);
    flips += animations.InstanceTile(counter) != before;
  }
  EXPECT_GE(flips, 29);
  EXPECT_LE(flips, 30);
}

TEST_F(AnimationTest, TileEffectsStartAtLoadAndChangeTheTileTableInPlace) {
  ASSERT_TRUE(WriteAnims({{900, kAnimationScroll, 1, 0, {5}},
                          {901, kAnimationMaskedCopy, 1, 0, {6, 7, 8}},
                          {902, kAnimationLoop, 0, 0, {9}}}));
  ASSERT_TRUE(animations.LoadAnimations("Anims"));
  // The scroll and the masked copy got an instance during loading; the plain loop, number 902, did
  // not.
  EXPECT_EQ(animations.InstancesInUse(), 2);
  EXPECT_EQ(animations.GetInstance(1)->tileEffect, 1);
  TileManager tiles;
  uint8_t* scrolled = tiles.Pixels(5);
  // Fills each row of 16 pixels with its own row number, so after one step down row 0 holds the 15
  // that wrapped round from the bottom, row 1 holds 0 and row 15 holds 14.
  for (int i = 0; i < 256; ++i) scrolled[i] = static_cast<uint8_t>(i / 16);
  // The three frames of definition 901 act as target 6, mask 7 and source 8. Only pixel 3 has its
  // mask set, so 99 is copied and 98 is not.
  tiles.Pixels(7)[3] = 1;   // mask
  tiles.Pixels(8)[3] = 99;  // source
  tiles.Pixels(8)[4] = 98;  // masked out
  animations.StepInstances(&tiles);
  EXPECT_EQ(scrolled[0], 15);
  EXPECT_EQ(scrolled[16], 0);
  EXPECT_EQ(scrolled[255], 14);
  EXPECT_EQ(tiles.Pixels(6)[3], 99);
  EXPECT_EQ(tiles.Pixels(6)[4], 0);
}

TEST(TileEffectsTest, SparkleTakesTheGlintOrTheBaseByTheRowsBits) {
  std::array<uint8_t, 256> target{}, glint{}, base{};
  target.fill(1);
  glint.fill(0);
  base.fill(3);
  glint[0] = 7;   // bit 15 of row 0
  glint[1] = 7;   // bit 14
  glint[16] = 7;  // row 1
  // The fixed bits have only bit 15 set, so column 0 of a row takes the glint and column 1, which
  // looks at bit 14, takes the base. Index 16 is column 0 of the next row and gets the glint as
  // well.
  Sparkle(target.data(), glint.data(), base.data(), [] { return 0x8000u; });
  EXPECT_EQ(target[0], 7);
  EXPECT_EQ(target[1], 3);
  EXPECT_EQ(target[2], 1);  // no glint: unchanged
  EXPECT_EQ(target[16], 7);
  // Missing tiles change nothing.
  Sparkle(nullptr, glint.data(), base.data(), [] { return 0u; });
  // There is nothing to compare after these calls; getting through them with null tiles is the
  // check.
  MaskedCopy(target.data(), nullptr, base.data());
  ScrollDown(nullptr);
}

TEST_F(AnimationTest, InstancesRunOutAtTheLastSlotAndLongFramesAreCut) {
  std::vector<int32_t> many(12);
  for (int i = 0; i < 12; ++i) many[static_cast<size_t>(i)] = 100 + i;
  ASSERT_TRUE(WriteAnims({{1, kAnimationLoop, 1, 0, many}}));
  ASSERT_TRUE(animations.LoadAnimations("Anims"));
  // Twelve frames were written but a definition holds eight, so the last one kept is 107.
  EXPECT_EQ(animations.GetDefinition(1)->nframes, 8);
  EXPECT_EQ(animations.GetDefinition(1)->frames[7], 107);
  // Slots are handed out in order from 1, never 0, which leaves kInstanceCount - 1 usable slots.
  for (int i = 1; i < AnimationSystem::kInstanceCount; ++i) ASSERT_EQ(animations.CreateInstance(1), i);
  EXPECT_EQ(animations.CreateInstance(1), -1);
  animations.ReleaseInstance(500);
  // The slot just released is the only free one, so it has to come back.
  EXPECT_EQ(animations.CreateInstance(1), 500);
  // The first number past the definitions is refused.
  EXPECT_EQ(animations.CreateInstance(AnimationSystem::kDefinitionCount), -1);
  // Releases outside the slot range must be ignored, which the unchanged count of 1023 below
  // confirms.
  animations.ReleaseInstance(-1);
  animations.ReleaseInstance(AnimationSystem::kInstanceCount);
  EXPECT_EQ(animations.InstancesInUse(), 1023);
}

TEST_F(AnimationTest, AStallStepsOnceAndAMissingFileIsTraced) {
  ASSERT_TRUE(WriteAnims({{1, kAnimationLoop, 1, 0, {1, 2, 3}}}));
  ASSERT_TRUE(animations.LoadAnimations("Anims"));
  const int32_t slot = animations.CreateInstance(1);
  // A huge frame time must give one step, not a long catch-up run.
  animations.AnimationStep(1e30f);
  EXPECT_EQ(animations.GetInstance(slot)->frame, 1);
  animations.AnimationStep(0.05f);
  // Half a step's time is not enough for another step, which shows that the time left over from
  // the stall was thrown away.
  EXPECT_EQ(animations.GetInstance(slot)->frame, 1);
  EXPECT_FALSE(animations.LoadAnimations("Missing"));
  EXPECT_FALSE(platform.traces.empty());
  // The failed load still cleared the instance made earlier, so slots from before a load must not
  // be used after it.
  EXPECT_EQ(animations.InstancesInUse(), 0);
}
