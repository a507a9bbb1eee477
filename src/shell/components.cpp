#include "shell/components.h"

CMorvaneClient* gApp = nullptr;

FileManager* gFileManager = nullptr;
SystemTimer* gSystemTimer = nullptr;
VideoSystem* gVideoSystem = nullptr;
TinyFont* gTinyFont = nullptr;
FileCrcChecker* gFileCrcChecker = nullptr;
MusicManager* gMusicManager = nullptr;
SecureDataManager* gSecureDataManager = nullptr;
ShapeManager* gShapeManager = nullptr;
MouseDevice* gMouseDevice = nullptr;
GuiEventDispatcher* gGuiEventDispatcher = nullptr;

TcpIpHandler* gTcpIpHandler = nullptr;
Camera* gCamera = nullptr;
ChatLog* gChatLog = nullptr;
ClientServices* gClientServices = nullptr;

ParticleManager* gParticleManager = nullptr;
ProjectileManager* gProjectileManager = nullptr;
TileManager* gTileManager = nullptr;
SkillManager* gSkillManager = nullptr;
ChunkDatabase* gChunkDatabase = nullptr;
WorldMaps* gWorldMaps = nullptr;
AnimationSystem* gAnimationSystem = nullptr;
EffectsSystem* gEffectsSystem = nullptr;
ObjectTypeManager* gObjectTypeManager = nullptr;
NameCache* gNameCache = nullptr;
