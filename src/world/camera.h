#pragma once
// The component "Camera": the player's position and chunk block, and the 21 x 21 world view that
// is rebuilt from scratch every frame: ground from the chunks, objects from the object database,
// line of sight, light, then the drawing of ground, objects, snow, name labels, the target frame
// and the short-lived tile effects. Every buffer is a fixed array allocated with the camera, so a
// frame never allocates.
#include <array>
#include <cstddef>
#include <cstdint>

#include "render/tile_blit.h"

struct LightMap;
struct WorldObject;

class ObjectDatabaseManager;

class Camera {
public:
  static constexpr int32_t kViewSide = 21;
  static constexpr int32_t kCells = kViewSide * kViewSide;
  static constexpr int32_t kCentre = 10;
  static constexpr int32_t kViewPixels = kViewSide * kTileSide;
  static constexpr int32_t kDrawListSize = 1024;
  static constexpr int32_t kPreviousSize = 2 * kDrawListSize;
  static constexpr int32_t kMaxLabels = 128;
  static constexpr int32_t kTileEffectCount = 16;
  static constexpr int32_t kTileEffectKinds = 5;
  static constexpr int32_t kSnowSlots = 2000;
  static constexpr int32_t kBrightAmbient = 63;
  static constexpr int32_t kDarkAmbient = 20;

  // One object drawn this frame. Name and title point into the object database, which does not
  // change while a frame is drawn.
  struct DrawEntry {
    int32_t tile = 0;
    int32_t cell = 0;
    int32_t column = 0;
    int32_t row = 0;
    int32_t id = 0;
    const char* name = nullptr;
    const char* title = nullptr;
    int32_t alignment = 0;
    // The type's light map when it is a light source (items only), so the light pass needs no
    // second lookup of the object and its type.
    const LightMap* light = nullptr;
  };

  struct TileEffect {
    int32_t tile = 0;  // 0: free
    int32_t columnOffset = 0;
    int32_t rowOffset = 0;
    float elapsed = 0.0f;
    float duration = 0.0f;
  };

  struct Flake {
    uint8_t colour = 0;  // 0: free
    int32_t speed = 0;
    int32_t x = 0;  // view pixels, 8.8 fixed point
    int32_t y = 0;
  };

  struct Label {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t colour = 0;
    const char* name = nullptr;
    const char* title = nullptr;
  };

  using Grid = std::array<int32_t, kCells>;

  Camera();
  virtual ~Camera();
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // Builds and draws one frame of the view with its top-left corner at screen (x, y), into the
  // tile manager's target refreshed from the frame, with the system timer's frame time.
  void DrawWorldView(int32_t x, int32_t y);
  // The same into a target of the caller's with a frame time of the caller's (labels go through
  // the tiny font, which draws into the frame).
  void DrawWorldViewInto(const TileTarget& target, int32_t x, int32_t y, float frameTime);

  // The player's position lives in the protected value store; each handle is made on first use.
  void SetPlayerX(int32_t value);
  void SetPlayerY(int32_t value);
  void SetPlayerMap(int32_t value);
  int32_t PlayerX() const;
  int32_t PlayerY() const;
  // -1 before world entry.
  int32_t PlayerMap() const;

  void SetChunkBlock(const std::array<int32_t, 9>& ids);
  const std::array<int32_t, 9>& ChunkBlock() const { return chunkBlock_; }

  // Takes the first free entry; dropped when all are busy or the kind is unknown.
  void AddTileEffect(int32_t kind, int32_t columnOffset, int32_t rowOffset);
  bool IsCellVisible(int32_t column, int32_t row) const;
  // 0 when the cell is not visible; else the mobile drawn last there, or failing that the item.
  int32_t ObjectAtCell(int32_t column, int32_t row) const;

  // Day and night: the hour sets the ambient light and starts a dawn or dusk ramp.
  void SetAmbientFromHour(int32_t hour);
  // The in-game screen's step (five times a second): every fifth step moves a ramp by one level.
  void StepDayLight();
  // The ambient light of the current frame: the saved ambient on map 0, dark elsewhere.
  int32_t AmbientForMap() const;
  int32_t Hour() const { return hour_; }
  int32_t SavedAmbient() const { return savedAmbient_; }
  bool DawnRamp() const { return dawn_; }
  bool DuskRamp() const { return dusk_; }

  // The frame's results, for the in-game screen and tests.
  const Grid& SightGrid() const { return sight_; }
  const Grid& VisibilityGrid() const { return visibility_; }
  const Grid& LightGrid() const { return light_; }
  const Grid& GroundGrid() const { return ground_; }
  int32_t VertexLight(int32_t row, int32_t column) const { return vertex_[static_cast<size_t>(row * 22 + column)]; }
  int32_t ItemCount() const { return itemCount_; }
  int32_t MobileCount() const { return mobileCount_; }
  const DrawEntry& Item(int32_t i) const { return items_[static_cast<size_t>(i)]; }
  const DrawEntry& Mobile(int32_t i) const { return mobiles_[static_cast<size_t>(i)]; }
  int32_t LabelCount() const { return labelCount_; }
  int32_t LiveFlakes() const { return liveFlakes_; }
  const TileEffect& Effect(int32_t i) const { return effects_[static_cast<size_t>(i)]; }
  // The number of snow flakes wanted at an hour (the "No Blizzards" option caps it).
  static int32_t WantedFlakes(int32_t hour, bool noBlizzards);

  // Releases the animation instances of everything drawn last frame and forgets the list (the
  // player left the world or the object pool is being emptied).
  void ForgetDrawnObjects();

  int32_t snowTarget = 0;
  float highlightTimer = 0.0f;
  int32_t highlightColour = 128;
  int32_t viewWidth = kViewSide;
  int32_t viewHeight = kViewSide;
  // The object the player has targeted, 0 for none.
  int32_t targetId = 0;
  // Set at world entry when the server's data set carries its view-block file: the world view
  // (and the automap) then draw nothing for the rest of the run. It lives here rather than with
  // the application object because only the world's drawing reads it.
  bool viewBlocked = false;

private:
  void BuildGround(int32_t originX, int32_t originY);
  void CollectObjects(int32_t originX, int32_t originY);
  void CollectObject(WorldObject& object, int32_t originX, int32_t originY);
  // Clears the drawn flag of last frame's draw list.
  void ClearDrawnFlags(ObjectDatabaseManager& database) const;
  void ReleaseUndrawn();
  void ReleasePrepared(bool onlyUndrawn);
  void ComputeLineOfSight();
  void ComputeLight();
  void ComputeVertexLight();
  void DrawGround(const TileTarget& target, int32_t x0, int32_t y0);
  void DrawObjects(const TileTarget& target, int32_t x0, int32_t y0);
  void DrawSnow(const TileTarget& target, int32_t x0, int32_t y0, float frameTime);
  void SpawnFlakes(float frameTime);
  void DrawLabels() const;
  void DrawTargetFrame(const TileTarget& target, int32_t x0, int32_t y0, float frameTime);
  void DrawTileEffects(const TileTarget& target, int32_t x0, int32_t y0, float frameTime);
  bool BlocksSight(int32_t cell) const;
  int32_t PositionHandle(int32_t& handle) const;
  void StorePosition(int32_t& handle, int32_t value);

  Grid sight_{};
  Grid visibility_{};
  Grid light_{};
  Grid ground_{};
  std::array<int32_t, 9> chunkBlock_{};
  std::array<DrawEntry, kDrawListSize> items_{};
  int32_t itemCount_ = 0;
  std::array<DrawEntry, kDrawListSize> mobiles_{};
  int32_t mobileCount_ = 0;
  std::array<int32_t, kPreviousSize> previous_{};
  int32_t previousCount_ = 0;
  std::array<int32_t, 22 * 22> vertex_{};
  std::array<Label, kMaxLabels> labels_{};
  int32_t labelCount_ = 0;
  std::array<TileEffect, kTileEffectCount> effects_{};
  std::array<Flake, kSnowSlots> flakes_{};
  int32_t liveFlakes_ = 0;
  float spawnTimer_ = 0.0f;
  // The target's cell when it was drawn this frame, else -1.
  int32_t targetCell_ = -1;
  bool listFullTraced_ = false;

  mutable int32_t xHandle_ = 0;
  mutable int32_t yHandle_ = 0;
  mutable int32_t mapHandle_ = 0;

  int32_t hour_ = 12;
  bool dawn_ = false;
  bool dusk_ = false;
  int32_t rampSteps_ = 0;
  int32_t savedAmbient_ = kBrightAmbient;
};
