#pragma once
// Creating and removing the world's game components one by one, in the order the application's
// install sequence names them, and the per-frame steps the main loop and the modal loops drive.
#include <cstdint>

enum class GameComponent : int32_t {
  kParticleManager,
  kProjectileManager,
  kTileManager,
  kSkillManager,
  kChunkDatabase,
  kWorldMaps,
  kAnimationSystem,
  kEffectsSystem,
  // The type table together with the object database it prepares.
  kObjectTypeManager,
  kNameCache,
};

// Creates the component and loads its data (a component already installed is replaced). A
// missing or damaged data file is traced and leaves the component installed with what it read.
void InstallGameComponent(GameComponent component);
// Destroys the component and clears its pointer; kObjectTypeManager removes the object database too.
void UninstallGameComponent(GameComponent component);

// The animation step (every 0.1 s of gathered time) while the animation system is installed.
void StepWorldAnimations(float delta);
// The particles and effects of one frame.
void StepWorldEffects(float delta);
