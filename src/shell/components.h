#pragma once
// The component registry: every component is one object in a global pointer of its own.
// A null pointer means "not installed"; every user tests it before use.

class Platform;
class CMorvaneClient;
// system components
class FileManager;
class SystemTimer;
class VideoSystem;
class TinyFont;
class FileCrcChecker;
class MusicManager;
class SecureDataManager;
class ShapeManager;
class MouseDevice;
class GuiEventDispatcher;
// client components
struct TcpIpHandler;
class Camera;
class ChatLog;
class ClientServices;
// game components
class ParticleManager;
class ProjectileManager;
class TileManager;
class SkillManager;
class ChunkDatabase;
class WorldMaps;
class AnimationSystem;
class EffectsSystem;
class ObjectTypeManager;
class NameCache;

extern CMorvaneClient* gApp;

extern FileManager* gFileManager;
extern SystemTimer* gSystemTimer;
extern VideoSystem* gVideoSystem;
extern TinyFont* gTinyFont;
extern FileCrcChecker* gFileCrcChecker;
extern MusicManager* gMusicManager;
extern SecureDataManager* gSecureDataManager;
extern ShapeManager* gShapeManager;
extern MouseDevice* gMouseDevice;
extern GuiEventDispatcher* gGuiEventDispatcher;

extern TcpIpHandler* gTcpIpHandler;
extern Camera* gCamera;
extern ChatLog* gChatLog;
extern ClientServices* gClientServices;

extern ParticleManager* gParticleManager;
extern ProjectileManager* gProjectileManager;
extern TileManager* gTileManager;
extern SkillManager* gSkillManager;
extern ChunkDatabase* gChunkDatabase;
extern WorldMaps* gWorldMaps;
extern AnimationSystem* gAnimationSystem;
extern EffectsSystem* gEffectsSystem;
extern ObjectTypeManager* gObjectTypeManager;
extern NameCache* gNameCache;
