#pragma once
// The component pointers of the world (see shell/components.h for the registry's rules). They
// exist from the game-component install to its uninstall, except the camera, a client component
// (from start-up until the player leaves the server).

class ParticleManager;
class ProjectileManager;
class TileManager;
class SkillManager;
class ChunkDatabase;
class WorldMaps;
class AnimationSystem;
class EffectsSystem;
class ObjectTypeManager;
class ObjectDatabaseManager;
class NameCache;
class Camera;

extern ParticleManager* gParticleManager;
extern ProjectileManager* gProjectileManager;
extern TileManager* gTileManager;
extern SkillManager* gSkillManager;
extern ChunkDatabase* gChunkDatabase;
extern WorldMaps* gWorldMaps;
extern AnimationSystem* gAnimationSystem;
extern EffectsSystem* gEffectsSystem;
extern ObjectTypeManager* gObjectTypeManager;
extern ObjectDatabaseManager* gObjectDatabaseManager;
extern NameCache* gNameCache;
extern Camera* gCamera;
