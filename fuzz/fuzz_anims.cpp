// Hostile bytes as the Anims file: definitions keep at most eight frames, and stepping every
// instance (tile effects included) stays inside the tile table.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "world/animation_system.h"
#include "world/tile_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("anims");
  static TileManager tiles;
  setup.NextRun();
  WriteFuzzInput("File07", data, size);
  AnimationSystem animations;
  animations.LoadAnimations("File07");
  for (int32_t d = 0; d < AnimationSystem::kDefinitionCount; ++d) {
    const AnimationDefinition* definition = animations.GetDefinition(d);
    if (definition->nframes < 0 || definition->nframes > AnimationDefinition::kMaxFrames) abort();
    if (definition->name[16] != '\0') abort();
    animations.CreateInstance(d);
  }
  for (int step = 0; step < 3; ++step) animations.StepInstances(&tiles);
  for (int32_t slot = 0; slot < AnimationSystem::kInstanceCount; ++slot) animations.InstanceTile(slot);
  return 0;
}
