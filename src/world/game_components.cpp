/*
 * Maps each component name to the global pointer that holds it, and creates or destroys the object
 * behind that pointer. Create and Destroy do the pointer work; the switches add what differs, such
 * as the Install call that loads data or the save before the world maps go. The step functions
 * forward frame time to the components that are present, so they may be called before installation
 * and after removal.
 */
#include "world/game_components.h"

#include <memory>

#include "world/animation_system.h"
#include "world/chunk_database.h"
#include "world/components.h"
#include "world/effects_system.h"
#include "world/name_cache.h"
#include "world/object_database_manager.h"
#include "world/object_type_manager.h"
#include "world/particle_manager.h"
#include "world/projectile_manager.h"
#include "world/reveal_file.h"
#include "world/skill_manager.h"
#include "world/tile_manager.h"
#include "world/world_maps.h"

namespace {

// Deleting a null pointer does nothing, so removing a component that is not installed is harmless.
// The pointer is cleared afterwards, which is what the null checks in the step functions rely on.
template <typename T>
void Destroy(T*& component) {
  delete component;
  component = nullptr;
}

// Replaces a component with a fresh one, then lets it load (the pointer is set first so that a
// component's load can reach the ones installed before it).
template <typename T>
T* Create(T*& component) {
  // The old component goes before the new one is constructed, so the two never exist side by side.
  Destroy(component);
  component = new T();
  return component;
}

}  // namespace

void InstallGameComponent(GameComponent component) {
  switch (component) {
    case GameComponent::kParticleManager:
      Create(gParticleManager);
      break;
    case GameComponent::kProjectileManager:
      Create(gProjectileManager);
      break;
    case GameComponent::kTileManager:
      Create(gTileManager)->Install();
      break;
    case GameComponent::kSkillManager:
      Create(gSkillManager)->Install();
      break;
    case GameComponent::kChunkDatabase:
      Create(gChunkDatabase)->Install();
      break;
    case GameComponent::kWorldMaps:
      Create(gWorldMaps);
      break;
    case GameComponent::kAnimationSystem:
      Create(gAnimationSystem)->Install();
      break;
    case GameComponent::kEffectsSystem:
      Create(gEffectsSystem);
      break;
    case GameComponent::kObjectTypeManager:
      // The type table is loaded before the database is created, because objects look their types
      // up through it. Removal runs the other way round.
      Create(gObjectTypeManager)->Install();
      Create(gObjectDatabaseManager);
      break;
    case GameComponent::kNameCache:
      Create(gNameCache);
      break;
  }
}

void UninstallGameComponent(GameComponent component) {
  switch (component) {
    case GameComponent::kParticleManager:
      Destroy(gParticleManager);
      break;
    case GameComponent::kProjectileManager:
      Destroy(gProjectileManager);
      break;
    case GameComponent::kTileManager:
      Destroy(gTileManager);
      break;
    case GameComponent::kSkillManager:
      Destroy(gSkillManager);
      break;
    case GameComponent::kChunkDatabase:
      Destroy(gChunkDatabase);
      break;
    case GameComponent::kWorldMaps:
      // What the player saw this stay is kept for the next one.
      if (gWorldMaps != nullptr) SaveReveal(*gWorldMaps);
      // Must follow the save, which reads the maps through this pointer.
      Destroy(gWorldMaps);
      break;
    case GameComponent::kAnimationSystem:
      Destroy(gAnimationSystem);
      break;
    case GameComponent::kEffectsSystem:
      Destroy(gEffectsSystem);
      break;
    case GameComponent::kObjectTypeManager:
      // The objects first: they release their figures through the type table.
      Destroy(gObjectDatabaseManager);
      Destroy(gObjectTypeManager);
      break;
    case GameComponent::kNameCache:
      Destroy(gNameCache);
      break;
  }
}

void StepWorldAnimations(float delta) {
  if (gAnimationSystem != nullptr) gAnimationSystem->AnimationStep(delta);
}

// Each component is tested on its own, so either can run while the other is absent.
void StepWorldEffects(float delta) {
  if (gParticleManager != nullptr) gParticleManager->ParticleStep(delta);
  if (gEffectsSystem != nullptr) gEffectsSystem->EffectsStep(delta);
}
