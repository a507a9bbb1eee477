/*
 * Gives the world's component pointers their single definition; each starts null, before any
 * constructor of a static object can run.
 */
#include "world/components.h"

ParticleManager* gParticleManager = nullptr;
ProjectileManager* gProjectileManager = nullptr;
// While this is null, ChunkDatabase::Install still loads its chunks but gives every tile automap
// colour 0.
TileManager* gTileManager = nullptr;
SkillManager* gSkillManager = nullptr;
ChunkDatabase* gChunkDatabase = nullptr;
WorldMaps* gWorldMaps = nullptr;
AnimationSystem* gAnimationSystem = nullptr;
EffectsSystem* gEffectsSystem = nullptr;
ObjectTypeManager* gObjectTypeManager = nullptr;
ObjectDatabaseManager* gObjectDatabaseManager = nullptr;
NameCache* gNameCache = nullptr;
Camera* gCamera = nullptr;
