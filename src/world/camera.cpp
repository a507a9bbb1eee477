/*
 * Draws the square of world tiles around the player and keeps what later queries need. Each frame
 * passes through shared grids: ground tiles fill sight_, objects overwrite their cells in it, line
 * of sight turns it into visibility_, light may hide further cells, and the drawing steps read the
 * results, so their order is fixed. In visibility_ a tile number means visible and 0 means hidden.
 * The draw lists outlive the frame: ObjectAtCell searches them, and their ids tell the next frame
 * which objects have left and must give back their animation instance.
 */
#include "world/camera.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "files/settings.h"
#include "render/components.h"
#include "render/frame_buffer.h"
#include "render/tiny_font.h"
#include "shell/components.h"
#include "shell/secure_data_manager.h"
#include "shell/system_services.h"
#include "world/animation_system.h"
#include "world/chunk_database.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/object_iterators.h"
#include "world/object_type_manager.h"
#include "world/tile_manager.h"
#include "world/world_maps.h"

namespace {

// Light is held at tile corners, and a row of n tiles has n + 1 of them.
constexpr int32_t kVertexSide = Camera::kViewSide + 1;
// Light levels at the corners are 16.16 fixed point, so averages keep their fraction.
constexpr int32_t kFixedOne = 65536;
constexpr int32_t kTitleColour = 58;
constexpr int32_t kOutlineColour = 0;
constexpr int32_t kOutlineForBlack = 253;
constexpr int32_t kHealthColour = 224;
constexpr float kHighlightSeconds = 0.05f;
constexpr int32_t kPlayerLight = 30;
constexpr int32_t kPlayerDiagonalLight = 20;
constexpr int32_t kRampEvery = 5;
// Both ends belong to the range; new flakes appear only while the ground under the player lies in
// it.
constexpr int32_t kFirstSnowTile = 3184;
constexpr int32_t kLastSnowTile = 3236;
constexpr uint8_t kFlakeColour = 18;
constexpr float kSpawnSeconds = 0.001f;
constexpr int32_t kFlakeLimit = 0x15000;

struct TileEffectKind {
  int32_t tile;
  float duration;
};
// Indexed by the kind passed to AddTileEffect; durations are in seconds.
constexpr std::array<TileEffectKind, Camera::kTileEffectKinds> kTileEffectTable = {{
    {319, 0.2f},
    {525, 0.6f},
    {245, 0.2f},
    {279, 0.2f},
    {278, 0.2f},
}};

// Row by row numbering shared by all the cell grids; cell % kViewSide gives back the column and
// cell / kViewSide the row.
constexpr int32_t Cell(int32_t column, int32_t row) {
  return row * Camera::kViewSide + column;
}

constexpr bool InView(int32_t column, int32_t row) {
  return column >= 0 && column < Camera::kViewSide && row >= 0 && row < Camera::kViewSide;
}

// Plots one pixel of the target inside its clip.
void Plot(const TileTarget& target, int32_t x, int32_t y, uint8_t colour) {
  // The clip's right and bottom edges are inclusive, while width and height are exclusive. Testing
  // both keeps a clip larger than the surface from writing outside it.
  if (target.pixels == nullptr || x < target.clipLeft || x > target.clipRight || y < target.clipTop ||
      y > target.clipBottom || x < 0 || y < 0 || x >= target.width || y >= target.height) {
    return;
  }
  target.pixels[static_cast<ptrdiff_t>(y) * target.pitch + x] = colour;
}

// Both ends are drawn, and x1 > x2 draws nothing; the health bar relies on that when one of its
// parts is empty.
void Row(const TileTarget& target, int32_t x1, int32_t x2, int32_t y, uint8_t colour) {
  for (int32_t x = x1; x <= x2; ++x) Plot(target, x, y, colour);
}

void Outline(const TileTarget& target, int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
  Row(target, left, right, top, colour);
  Row(target, left, right, bottom, colour);
  for (int32_t y = top + 1; y < bottom; ++y) {
    Plot(target, left, y, colour);
    Plot(target, right, y, colour);
  }
}

// The last pixel of a tile is at x + kTileSide - 1, which is what the inclusive clip edge is
// compared with.
bool WhollyInside(const TileTarget& target, int32_t x, int32_t y) {
  return x >= target.clipLeft && y >= target.clipTop && x + kTileSide - 1 <= target.clipRight &&
         y + kTileSide - 1 <= target.clipBottom && x >= 0 && y >= 0 && x + kTileSide <= target.width &&
         y + kTileSide <= target.height;
}

// Tiny-font text drawn literally at (x, y) in one colour.
void PrintAt(int32_t x, int32_t y, const char* text, uint8_t colour) {
  if (gTinyFont == nullptr || text == nullptr) return;
  // Pen and ink belong to the font all callers share, so they are put back afterwards.
  const int savedX = gTinyFont->penX;
  const int savedY = gTinyFont->penY;
  const uint8_t savedInk = gTinyFont->ink;
  gTinyFont->ink = colour;
  gTinyFont->penX = x;
  gTinyFont->penY = y;
  gTinyFont->PrintText(text);
  gTinyFont->penX = savedX;
  gTinyFont->penY = savedY;
  gTinyFont->ink = savedInk;
}

// The text first in the outline colour one pixel left, right, up and down, then itself.
void PrintOutlined(int32_t x, int32_t y, const char* text, uint8_t colour, uint8_t outline) {
  PrintAt(x - 1, y, text, outline);
  PrintAt(x + 1, y, text, outline);
  PrintAt(x, y - 1, text, outline);
  PrintAt(x, y + 1, text, outline);
  PrintAt(x, y, text, colour);
}

}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
  // Gives the animation instances back while the draw list still names the objects that hold them.
  ForgetDrawnObjects();
  if (gSecureDataManager != nullptr) {
    for (int32_t* handle : {&xHandle_, &yHandle_, &mapHandle_}) {
      if (*handle != 0) gSecureDataManager->Release(*handle);
      *handle = 0;
    }
  }
}

// ---- position

int32_t Camera::PositionHandle(int32_t& handle) const {
  return handle != 0 && gSecureDataManager != nullptr ? gSecureDataManager->GetInt(handle) : 0;
}

// The slot is taken on the first write and kept until the destructor. When no slot is free the
// handle stays 0, the value is dropped and the next write tries again.
void Camera::StorePosition(int32_t& handle, int32_t value) {
  if (gSecureDataManager == nullptr) return;
  if (handle == 0) handle = gSecureDataManager->Allocate();
  if (handle != 0) gSecureDataManager->SetInt(handle, value);
}

void Camera::SetPlayerX(int32_t value) {
  StorePosition(xHandle_, value);
}

void Camera::SetPlayerY(int32_t value) {
  StorePosition(yHandle_, value);
}

void Camera::SetPlayerMap(int32_t value) {
  StorePosition(mapHandle_, value);
}

int32_t Camera::PlayerX() const {
  return PositionHandle(xHandle_);
}

int32_t Camera::PlayerY() const {
  return PositionHandle(yHandle_);
}

int32_t Camera::PlayerMap() const {
  // An unset map must read as -1, not 0, because map 0 is a real one: it is the map that follows
  // the hour of day. DrawWorldViewInto draws nothing for -1.
  return mapHandle_ != 0 ? PositionHandle(mapHandle_) : -1;
}

// Nine chunk ids, three to a row from the top left; index 4 is the player's own chunk.
void Camera::SetChunkBlock(const std::array<int32_t, 9>& ids) {
  chunkBlock_ = ids;
}

// ---- effects and queries

void Camera::AddTileEffect(int32_t kind, int32_t columnOffset, int32_t rowOffset) {
  // An unknown kind is ignored, and so is an effect that finds all slots busy. Offsets count from
  // the player's cell, so a running effect moves along with the player.
  if (kind < 0 || kind >= kTileEffectKinds) return;
  for (TileEffect& effect : effects_) {
    if (effect.tile != 0) continue;
    effect.tile = kTileEffectTable[static_cast<size_t>(kind)].tile;
    effect.duration = kTileEffectTable[static_cast<size_t>(kind)].duration;
    effect.columnOffset = columnOffset;
    effect.rowOffset = rowOffset;
    effect.elapsed = 0.0f;
    return;
  }
}

bool Camera::IsCellVisible(int32_t column, int32_t row) const {
  // InView comes first because it guards the array index.
  return InView(column, row) && visibility_[static_cast<size_t>(Cell(column, row))] != 0;
}

int32_t Camera::ObjectAtCell(int32_t column, int32_t row) const {
  if (!IsCellVisible(column, row)) return 0;
  const int32_t cell = Cell(column, row);
  // Searched backwards, mobiles before items, because later entries are drawn over earlier ones:
  // the answer is the object seen on top.
  for (int32_t i = mobileCount_ - 1; i >= 0; --i) {
    if (mobiles_[static_cast<size_t>(i)].cell == cell) return mobiles_[static_cast<size_t>(i)].id;
  }
  for (int32_t i = itemCount_ - 1; i >= 0; --i) {
    if (items_[static_cast<size_t>(i)].cell == cell) return items_[static_cast<size_t>(i)].id;
  }
  return 0;
}

// ---- day and night

void Camera::SetAmbientFromHour(int32_t hour) {
  hour_ = hour;
  dawn_ = false;
  dusk_ = false;
  const std::time_t now = std::time(nullptr);
  char stamp[32] = "";
  if (const std::tm* local = std::localtime(&now)) std::strftime(stamp, sizeof(stamp), "%H:%M:%S", local);
  Trace("Time of day %d (local time %s)", static_cast<int>(hour), stamp);
  int32_t ambient = kDarkAmbient;
  // Hour 23 starts bright and hour 4 starts dark, and StepDayLight then moves the level towards
  // the other end. Hours 5 to 22 are fully bright and 0 to 3 fully dark, with no ramp.
  if (hour >= 5 && hour <= 22) {
    ambient = kBrightAmbient;
  } else if (hour == 23) {
    dusk_ = true;
    ambient = kBrightAmbient;
  } else if (hour == 4) {
    dawn_ = true;
  }
  savedAmbient_ = ambient;
}

// Moves the light by one level on each fifth call during a ramp, and ends the ramp when the limit
// is reached. A whole ramp takes five calls for each level between kDarkAmbient and
// kBrightAmbient.
void Camera::StepDayLight() {
  if (!dawn_ && !dusk_) return;
  if (++rampSteps_ < kRampEvery) return;
  rampSteps_ = 0;
  if (dawn_) {
    savedAmbient_ = std::min(savedAmbient_ + 1, kBrightAmbient);
    if (savedAmbient_ == kBrightAmbient) dawn_ = false;
  } else {
    savedAmbient_ = std::max(savedAmbient_ - 1, kDarkAmbient);
    if (savedAmbient_ == kDarkAmbient) dusk_ = false;
  }
}

// Only map 0 follows the day; other maps stay at the dark level whatever the hour.
int32_t Camera::AmbientForMap() const {
  return PlayerMap() == 0 ? savedAmbient_ : kDarkAmbient;
}

// ---- the frame

void Camera::DrawWorldView(int32_t x, int32_t y) {
  RefreshTileTarget();
  const float frameTime = gSystemTimer != nullptr ? gSystemTimer->delta : 0.0f;
  DrawWorldViewInto(gTileTarget, x, y, frameTime);
}

void Camera::DrawWorldViewInto(const TileTarget& target, int32_t x, int32_t y, float frameTime) {
  // Returns before the lists are emptied, so ObjectAtCell goes on answering from the last frame
  // drawn.
  if (viewBlocked || PlayerMap() == -1) return;
  itemCount_ = 0;
  mobileCount_ = 0;
  labelCount_ = 0;
  // Set again only if the target turns up among the collected objects, so a target out of view
  // gets no frame.
  targetCell_ = -1;
  sight_.fill(0);
  // World position of the view's top left cell, which puts the player in the centre cell.
  const int32_t originX = PlayerX() - kCentre;
  const int32_t originY = PlayerY() - kCentre;
  BuildGround(originX, originY);
  CollectObjects(originX, originY);
  ComputeLineOfSight();
  ComputeLight();
  DrawGround(target, x, y);
  DrawObjects(target, x, y);
  DrawSnow(target, x, y, frameTime);
  DrawLabels();
  DrawTargetFrame(target, x, y, frameTime);
  DrawTileEffects(target, x, y, frameTime);
}

void Camera::BuildGround(int32_t originX, int32_t originY) {
  const int32_t playerX = originX + kCentre;
  const int32_t playerY = originY + kCentre;
  if (gWorldMaps != nullptr) gWorldMaps->RecordBlock(PlayerMap(), playerX, playerY, chunkBlock_);
  // The view's tiles lie in the 48 x 48 block of the nine chunks; the player's chunk is the
  // middle one, so a cell's place in the block is its view place shifted by the player's place
  // inside that chunk.
  const int32_t shiftX = ((playerX % 16) + 16) % 16 + 6;
  // For a player at y 35 the place in the chunk is 3 and the shift 9, so view row 10 is block row
  // 19: chunk row 1, tile row 3. The added 16 keeps negative positions in range: -1 gives place
  // 15, where % alone would give -1.
  const int32_t shiftY = ((playerY % 16) + 16) % 16 + 6;
  for (int32_t row = 0; row < kViewSide; ++row) {
    for (int32_t column = 0; column < kViewSide; ++column) {
      const int32_t localX = column + shiftX;
      const int32_t localY = row + shiftY;
      const int32_t chunk = chunkBlock_[static_cast<size_t>((localY / 16) * 3 + localX / 16)];
      const ChunkDatabase::Chunk* cells = gChunkDatabase != nullptr ? gChunkDatabase->GetChunk(chunk) : nullptr;
      // A chunk that is not available gives tile 0, which counts as hidden later on.
      const int32_t tile =
          cells != nullptr ? static_cast<int32_t>((*cells)[static_cast<size_t>((localY % 16) * 16 + localX % 16)]) : 0;
      sight_[static_cast<size_t>(Cell(column, row))] = tile;
    }
  }
  // Copied before objects overwrite sight_. DrawGround and the snow need the bare ground, while
  // line of sight needs the objects too.
  ground_ = sight_;
}

void Camera::CollectObjects(int32_t originX, int32_t originY) {
  ObjectDatabaseManager* database = gObjectDatabaseManager;
  if (database != nullptr) {
    // Only the objects drawn last frame carry the flag, and they are last frame's draw list: a
    // lookup each (the pool's index answers at once) instead of a walk over the whole pool.
    ClearDrawnFlags(*database);
    RegionIterator walk(database, originX, originX + kViewSide - 1, originY, originY + kViewSide - 1, 1);
    while (const WorldObject* found = walk.Next()) {
      // The walk only reads the list; the object's own drawing state is the camera's to change.
      CollectObject(const_cast<WorldObject&>(*found), originX, originY);
    }
  }
  // Must stand between the walk, which marks the objects still in view, and the rebuilding of
  // previous_, which still names last frame's objects here.
  ReleaseUndrawn();
  previousCount_ = 0;
  for (int32_t i = 0; i < mobileCount_; ++i)
    previous_[static_cast<size_t>(previousCount_++)] = mobiles_[static_cast<size_t>(i)].id;
  for (int32_t i = 0; i < itemCount_; ++i)
    previous_[static_cast<size_t>(previousCount_++)] = items_[static_cast<size_t>(i)].id;
}

void Camera::CollectObject(WorldObject& object, int32_t originX, int32_t originY) {
  const ObjectType* type = gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(object.type) : nullptr;
  if (type == nullptr) {
    Trace("Invalid Object Type: %d", static_cast<int>(object.id));
    return;
  }
  // An object of type 0 is not drawn, and it stops being the target if it was.
  if (object.type == 0) {
    if (object.id == targetId) targetId = 0;
    return;
  }
  const bool mobile = (object.flags & kObjectMobile) != 0;
  const int32_t count = mobile ? mobileCount_ : itemCount_;
  if (count >= kDrawListSize) {
    // A full list leaves the rest of this frame's objects undrawn (and unprepared, so no
    // animation instance is held for an object that is never shown).
    if (!listFullTraced_)
      Trace("Camera - more than %d objects in view; the rest are not drawn", static_cast<int>(kDrawListSize));
    // Keeps a crowded view from tracing the same line on each frame.
    listFullTraced_ = true;
    return;
  }
  // Done once when an object comes into view and kept until ReleasePrepared. For an animated type,
  // icon is a definition number and display becomes the instance slot, or -1 if none was free;
  // otherwise both are the tile itself.
  if ((object.flags & kObjectPrepared) == 0) {
    object.flags |= kObjectPrepared | kObjectDrawn;
    object.display = type->anim != 0 && gAnimationSystem != nullptr ? gAnimationSystem->CreateInstance(type->icon)
                     : type->anim != 0                              ? -1
                                                                    : type->icon;
  }
  int32_t tile = type->icon;
  if (type->anim != 0) tile = gAnimationSystem != nullptr ? gAnimationSystem->InstanceTile(object.display) : 0;
  const int32_t column = object.x - originX;
  const int32_t row = object.y - originY;
  const int32_t cell = Cell(column, row);
  // The object's tile replaces the ground for line of sight, so a door or wall object can block
  // the view. Where several share a cell, the last one collected decides.
  sight_[static_cast<size_t>(cell)] = tile;
  if (object.id == targetId) targetCell_ = cell;
  DrawEntry& entry = mobile ? mobiles_[static_cast<size_t>(mobileCount_++)] : items_[static_cast<size_t>(itemCount_++)];
  entry = DrawEntry{tile, cell, column, row, object.id, nullptr, nullptr, object.alignment};
  // Only items carry a light map into the list, and ComputeLight walks only the items.
  if (!mobile && (type->flags & kTypeLightSource) != 0) entry.light = type->lightMap.get();
  if (mobile) {
    entry.name = ObjectDatabaseManager::ObjectName(object);
    // Points into the object and is not a copy, so it holds only while the object does. The labels
    // that use it are printed within the same frame.
    entry.title = object.title.data();
  }
  object.flags |= kObjectDrawn;
}

void Camera::ClearDrawnFlags(ObjectDatabaseManager& database) const {
  for (int32_t i = 0; i < previousCount_; ++i) {
    // An object removed since last frame is no longer found and is passed over.
    if (WorldObject* object = database.FindObject(previous_[static_cast<size_t>(i)]))
      object->flags &= ~static_cast<uint32_t>(kObjectDrawn);
  }
}

void Camera::ReleaseUndrawn() {
  ReleasePrepared(true);
}

void Camera::ReleasePrepared(bool onlyUndrawn) {
  ObjectDatabaseManager* database = gObjectDatabaseManager;
  if (database == nullptr || previousCount_ == 0) return;
  // Every prepared object was drawn last frame (objects past a full draw list are never
  // prepared), so last frame's draw list holds them all and the prepared ones not drawn this frame
  // are exactly its leavers.
  for (int32_t i = 0; i < previousCount_; ++i) {
    WorldObject* object = database->FindObject(previous_[static_cast<size_t>(i)]);
    if (object == nullptr || (object->flags & kObjectPrepared) == 0) continue;
    // With onlyUndrawn set, objects the current walk has marked keep their instance, so their
    // animation runs on without a restart.
    if (onlyUndrawn && (object->flags & kObjectDrawn) != 0) continue;
    const ObjectType* type = gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(object->type) : nullptr;
    // For a type without animation, display is a tile number, so the type is checked before the
    // value is treated as a slot. Above 0 rules out the -1 of a failed CreateInstance.
    if (type != nullptr && type->anim != 0 && object->display > 0 && gAnimationSystem != nullptr) {
      gAnimationSystem->ReleaseInstance(object->display);
    }
    object->flags &= ~static_cast<uint32_t>(kObjectPrepared | kObjectDrawn);
    object->display = -1;
  }
}

// Releases first, since that step reads the list being emptied here. Objects still in view are
// prepared afresh by the next frame, with their animations back at the start.
void Camera::ForgetDrawnObjects() {
  ReleasePrepared(false);
  itemCount_ = 0;
  mobileCount_ = 0;
  previousCount_ = 0;
  targetCell_ = -1;
}

// ---- line of sight and light

bool Camera::BlocksSight(int32_t cell) const {
  // The player's own cell never blocks; otherwise something standing there could shut off the
  // whole view.
  if (cell == Cell(kCentre, kCentre)) return false;
  const TileRecord* tile = gTileManager != nullptr ? gTileManager->GetTile(sight_[static_cast<size_t>(cell)]) : nullptr;
  if (tile == nullptr) return false;
  if ((tile->flags & TileRecord::kBlocksSight) != 0) return true;
  if ((tile->flags & TileRecord::kBlocksSightUnlessAdjacent) == 0) return false;
  // Such a wall hides what lies behind it only from a step away.
  const bool nextToCentre = cell == Cell(kCentre - 1, kCentre) || cell == Cell(kCentre + 1, kCentre) ||
                            cell == Cell(kCentre, kCentre - 1) || cell == Cell(kCentre, kCentre + 1);
  return !nextToCentre;
}

void Camera::ComputeLineOfSight() {
  if (gSettings.drawShadows == 0) {
    // With shadows off, each cell that has a tile is visible.
    visibility_ = sight_;
    return;
  }
  std::array<bool, kCells> blocking{};
  for (int32_t cell = 0; cell < kCells; ++cell) blocking[static_cast<size_t>(cell)] = BlocksSight(cell);
  std::array<bool, kCells> seen{};
  std::array<int32_t, kCells> queue{};
  int32_t head = 0;
  int32_t tail = 0;
  queue[static_cast<size_t>(tail++)] = Cell(kCentre, kCentre);
  seen[static_cast<size_t>(Cell(kCentre, kCentre))] = true;
  static constexpr std::array<std::array<int32_t, 2>, 4> kSteps = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
  // Spreads from the player through open cells, up, down, left and right. This follows paths, not
  // straight lines: an open cell counts as seen if a chain of open cells within the view joins it
  // to the centre. A cell is marked when queued and so enters once, which is why kCells entries
  // are enough.
  while (head < tail) {
    const int32_t cell = queue[static_cast<size_t>(head++)];
    const int32_t column = cell % kViewSide;
    const int32_t row = cell / kViewSide;
    for (const auto& step : kSteps) {
      const int32_t c = column + step[0];
      const int32_t r = row + step[1];
      if (!InView(c, r)) continue;
      const int32_t next = Cell(c, r);
      if (seen[static_cast<size_t>(next)] || blocking[static_cast<size_t>(next)]) continue;
      seen[static_cast<size_t>(next)] = true;
      queue[static_cast<size_t>(tail++)] = next;
    }
  }
  // A wall is seen when a seen open cell touches it, diagonals included.
  std::array<bool, kCells> walls{};
  for (int32_t cell = 0; cell < kCells; ++cell) {
    if (!blocking[static_cast<size_t>(cell)]) continue;
    const int32_t column = cell % kViewSide;
    const int32_t row = cell / kViewSide;
    for (int32_t dr = -1; dr <= 1 && !walls[static_cast<size_t>(cell)]; ++dr) {
      for (int32_t dc = -1; dc <= 1; ++dc) {
        const int32_t c = column + dc;
        const int32_t r = row + dr;
        if ((dc == 0 && dr == 0) || !InView(c, r)) continue;
        const int32_t near = Cell(c, r);
        if (seen[static_cast<size_t>(near)] && !blocking[static_cast<size_t>(near)]) {
          walls[static_cast<size_t>(cell)] = true;
          break;
        }
      }
    }
  }
  // The player's eight neighbours are always shown. This comes after the wall pass on purpose: an
  // open diagonal cell behind two walls, marked earlier, would also reveal the walls around it.
  for (int32_t dr = -1; dr <= 1; ++dr) {
    for (int32_t dc = -1; dc <= 1; ++dc) seen[static_cast<size_t>(Cell(kCentre + dc, kCentre + dr))] = true;
  }
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const bool visible = seen[static_cast<size_t>(cell)] || walls[static_cast<size_t>(cell)];
    // Stores the tile number, not a flag, so a seen cell whose tile is 0 still counts as hidden.
    visibility_[static_cast<size_t>(cell)] = visible ? sight_[static_cast<size_t>(cell)] : 0;
  }
}

// Adds up the ambient level, the player's glow (30 on the centre and its four side neighbours, 20
// on the diagonals) and the light map of each visible light item. Sums are capped only at the end,
// so overlapping lights strengthen each other up to the brightest shade.
void Camera::ComputeLight() {
  light_.fill(AmbientForMap());
  for (int32_t dr = -1; dr <= 1; ++dr) {
    for (int32_t dc = -1; dc <= 1; ++dc) {
      const int32_t add =
          dc == 0 && dr == 0 ? kPlayerLight : (dc == 0 || dr == 0 ? kPlayerLight : kPlayerDiagonalLight);
      light_[static_cast<size_t>(Cell(kCentre + dc, kCentre + dr))] += add;
    }
  }
  for (int32_t i = 0; i < itemCount_; ++i) {
    const DrawEntry& entry = items_[static_cast<size_t>(i)];
    // A light the player cannot see adds nothing, even to visible cells near it.
    if (entry.light == nullptr || visibility_[static_cast<size_t>(entry.cell)] == 0) continue;
    for (int32_t r = 0; r < LightMap::kSide; ++r) {
      for (int32_t c = 0; c < LightMap::kSide; ++c) {
        const int32_t column = entry.column + c - LightMap::kCentre;
        const int32_t row = entry.row + r - LightMap::kCentre;
        if (InView(column, row)) light_[static_cast<size_t>(Cell(column, row))] += entry.light->At(r, c);
      }
    }
  }
  for (int32_t cell = 0; cell < kCells; ++cell) {
    int32_t& level = light_[static_cast<size_t>(cell)];
    // A cell whose light sums to 0 becomes hidden, and with it the objects on it, their labels and
    // the snow there.
    if (level == 0) visibility_[static_cast<size_t>(cell)] = 0;
    level = std::clamp(level, 0, kShadeLevels - 1);
  }
  ComputeVertexLight();
}

// Each cell adds its level to its four corners, and each corner is then divided by the number of
// cells that share it. Inner cells of levels 10, 20, 30 and 40 meet at a corner of 100 / 4 = 25.
// Neighbouring tiles read the same corner value, so their shading joins without a visible edge.
void Camera::ComputeVertexLight() {
  vertex_.fill(0);
  for (int32_t row = 0; row < kViewSide; ++row) {
    for (int32_t column = 0; column < kViewSide; ++column) {
      const int32_t value = light_[static_cast<size_t>(Cell(column, row))] * kFixedOne;
      for (int32_t dr = 0; dr <= 1; ++dr) {
        for (int32_t dc = 0; dc <= 1; ++dc)
          vertex_[static_cast<size_t>((row + dr) * kVertexSide + column + dc)] += value;
      }
    }
  }
  for (int32_t row = 0; row < kVertexSide; ++row) {
    for (int32_t column = 0; column < kVertexSide; ++column) {
      const bool edgeRow = row == 0 || row == kVertexSide - 1;
      const bool edgeColumn = column == 0 || column == kVertexSide - 1;
      if (edgeRow && edgeColumn) continue;  // a grid corner belongs to one cell only
      vertex_[static_cast<size_t>(row * kVertexSide + column)] /= edgeRow || edgeColumn ? 2 : 4;
    }
  }
}

// ---- drawing

void Camera::DrawGround(const TileTarget& target, int32_t x0, int32_t y0) {
  for (int32_t row = 0; row < kViewSide; ++row) {
    for (int32_t column = 0; column < kViewSide; ++column) {
      const int32_t x = x0 + column * kTileSide;
      const int32_t y = y0 + row * kTileSide;
      if (visibility_[static_cast<size_t>(Cell(column, row))] == 0) {
        // Hidden cells are painted too, because last frame's picture would otherwise remain there.
        DrawTileOpaque(target, TilePixels(0), 0, x, y);
        continue;
      }
      // Index of the cell's top left corner; + 1 is the top right, + kVertexSide the bottom left,
      // and both together the bottom right.
      const int32_t v = row * kVertexSide + column;
      DrawTileLit(target, TilePixels(ground_[static_cast<size_t>(Cell(column, row))]), vertex_[static_cast<size_t>(v)],
                  x, y, vertex_[static_cast<size_t>(v + 1)], vertex_[static_cast<size_t>(v + kVertexSide)],
                  vertex_[static_cast<size_t>(v + kVertexSide + 1)]);
    }
  }
}

void Camera::DrawObjects(const TileTarget& target, int32_t x0, int32_t y0) {
  // Reports whether the object was visible, so a hidden mobile gets no label that would give it
  // away.
  auto draw = [&](const DrawEntry& entry) {
    if (visibility_[static_cast<size_t>(entry.cell)] == 0) return false;
    DrawTileTransparentPixels(target, TilePixels(entry.tile), x0 + entry.column * kTileSide, y0 + entry.row * kTileSide,
                              0);
    return true;
  };
  // Items go first so that mobiles stand on top of them; ObjectAtCell counts on this order.
  for (int32_t i = 0; i < itemCount_; ++i) draw(items_[static_cast<size_t>(i)]);
  for (int32_t i = 0; i < mobileCount_; ++i) {
    const DrawEntry& entry = mobiles_[static_cast<size_t>(i)];
    if (!draw(entry) || entry.name == nullptr || entry.name[0] == '\0') continue;
    if (labelCount_ >= kMaxLabels) continue;  // a crowd past the label table goes unnamed this frame
    const int32_t length = static_cast<int32_t>(std::strlen(entry.name) + std::strlen(entry.title));
    Label& label = labels_[static_cast<size_t>(labelCount_++)];
    // Centres the text on the tile, at 4 pixels a character with one blank between title and name.
    // A title of 3 and a name of 4 make 8 places, 32 pixels, so the text starts at 8 - 16 = -8 and
    // ends 8 pixels past the tile's right edge.
    label.x = x0 + kTileSide * entry.column + 8 - 2 * (length + 1);
    label.y = y0 + kTileSide * entry.row - 6;
    label.colour = NameColour(entry.alignment);
    label.name = entry.name;
    label.title = entry.title;
  }
}

int32_t Camera::WantedFlakes(int32_t hour, bool noBlizzards) {
  int32_t wanted = 100;
  // Hours 5 and 6 have no snow, whatever the setting says.
  if (hour == 5 || hour == 6) return 0;
  if (hour >= 7 && hour <= 9) wanted = 750;
  if (hour == 10 || hour == 11) wanted = 1000;
  if (hour == 12) wanted = 2000;
  if (hour == 13) wanted = 1500;
  if (hour == 14) wanted = 500;
  if (hour >= 15 && hour <= 17) wanted = 200;
  // The setting replaces the hour's number with a flat 100. Otherwise the cap keeps the count
  // within the flake table, since SpawnFlakes searches that many slots: hour 12 asks for 2000 and
  // gets at most kSnowSlots.
  return noBlizzards ? 100 : std::min(wanted, kSnowSlots);
}

void Camera::SpawnFlakes(float frameTime) {
  const int32_t underPlayer = ground_[static_cast<size_t>(Cell(kCentre, kCentre))];
  if (liveFlakes_ > snowTarget || underPlayer < kFirstSnowTile || underPlayer > kLastSnowTile) return;
  spawnTimer_ += frameTime;
  // One flake for each millisecond gathered, so a 16 ms frame starts about sixteen.
  while (spawnTimer_ >= kSpawnSeconds) {
    spawnTimer_ -= kSpawnSeconds;
    auto free =
        std::find_if(flakes_.begin(), flakes_.begin() + snowTarget, [](const Flake& f) { return f.colour == 0; });
    if (free == flakes_.begin() + snowTarget) {
      // Every wanted slot is busy: the rest of a long frame's spawn time is spent on nothing.
      spawnTimer_ = 0.0f;
      break;
    }
    // Colour 0 marks a free slot, so a live flake must have another colour.
    free->colour = kFlakeColour;
    free->x = static_cast<int32_t>(Random(kViewPixels)) * 256;
    // Positions are in 1/256 pixel. Starting up to 32 pixels above the view lets some flakes drift
    // in from the top.
    free->y = (static_cast<int32_t>(Random(kViewPixels)) - 32) * 256;
    free->speed = static_cast<int32_t>(Random(8)) - 4;
    ++liveFlakes_;
  }
}

void Camera::DrawSnow(const TileTarget& target, int32_t x0, int32_t y0, float frameTime) {
  if (PlayerMap() < 0) return;
  snowTarget = WantedFlakes(hour_, gSettings.minimumSnowFlakes != 0);
  // 4096 ticks a second. Falling 3 units a tick makes 12288 / 256 = 48 pixels a second, and a
  // sideways speed of -4 drifts 64 pixels a second to the left.
  const int32_t ticks = static_cast<int32_t>(frameTime * 4096.0f);
  SpawnFlakes(frameTime);
  for (Flake& flake : flakes_) {
    if (flake.colour == 0) continue;
    // 4096 units are one 16-pixel tile. The test for y >= 0 is needed because division rounds
    // towards zero, which would place a flake just above the view in row 0. Flakes over hidden
    // cells are not drawn but keep falling.
    if (flake.y >= 0 && IsCellVisible(flake.x / 4096, flake.y / 4096))
      Plot(target, flake.x / 256 + x0, flake.y / 256 + y0, flake.colour);
    flake.y += 3 * ticks;
    flake.x += flake.speed * ticks;
    // The limit 0x15000 is 336 pixels in 1/256 units. Flakes beyond a lowered snowTarget are not
    // removed at once; they fall out here.
    if (flake.y >= kFlakeLimit || flake.x >= kFlakeLimit || flake.x < 0) {
      flake.colour = 0;
      --liveFlakes_;
    }
  }
}

void Camera::DrawLabels() const {
  for (int32_t i = 0; i < labelCount_; ++i) {
    const Label& label = labels_[static_cast<size_t>(i)];
    const size_t titleLength = std::strlen(label.title);
    if (titleLength > 0) {
      PrintOutlined(label.x, label.y, label.title, kTitleColour, kOutlineColour);
    } else {
      PrintAt(label.x, label.y, label.title, kTitleColour);
    }
    // A name in colour 0 would vanish into an outline of colour 0, so it gets another one.
    const uint8_t outline = label.colour == 0 ? kOutlineForBlack : kOutlineColour;
    // Skips the title's 4 pixels a character plus one blank, matching the width used to centre the
    // label.
    PrintOutlined(label.x + 4 + 4 * static_cast<int32_t>(titleLength), label.y, label.name, label.colour, outline);
  }
}

void Camera::DrawTargetFrame(const TileTarget& target, int32_t x0, int32_t y0, float frameTime) {
  if (targetCell_ < 0) return;
  highlightTimer += frameTime;
  // Picks a new random colour about every 0.05 s, which makes the frame flicker.
  if (highlightTimer >= kHighlightSeconds) {
    highlightTimer = 0.0f;
    highlightColour = static_cast<int32_t>(Random(255));
  }
  const int32_t x = x0 + (targetCell_ % kViewSide) * kTileSide;
  // Bottom pixel row of the target's tile. The health bar lies on this row inside a box three rows
  // high, and the larger box above shares that box's top edge.
  const int32_t b = y0 + (targetCell_ / kViewSide) * kTileSide + 15;
  const auto colour = static_cast<uint8_t>(highlightColour);
  Outline(target, x, b - 1, x + 15, b + 1, colour);
  Outline(target, x, b - 17, x + 15, b - 1, colour);
  const WorldObject* object =
      gObjectDatabaseManager != nullptr ? gObjectDatabaseManager->FindObject(targetId) : nullptr;
  // Objects without a maximum health show no bar; this also keeps the division below from dividing
  // by zero.
  if (object == nullptr || object->maxHealth == 0) return;
  // Scales health to 15 pixels, capped at the maximum: 50 of 100 gives 7.5, cut to 7, so x + 1 to
  // x + 6 are coloured and x + 7 to x + 14 are colour 0. Full health gives 15 and leaves the
  // second part empty.
  const auto w = static_cast<int32_t>(static_cast<float>(std::min(object->health, object->maxHealth)) *
                                      (15.0f / static_cast<float>(object->maxHealth)));
  if (w > 0) {
    Row(target, x + 1, x + w - 1, b, kHealthColour);
    Row(target, x + w, x + 14, b, 0);
  } else {
    Row(target, x + 1, x + 14, b, 0);
  }
}

void Camera::DrawTileEffects(const TileTarget& target, int32_t x0, int32_t y0, float frameTime) {
  for (TileEffect& effect : effects_) {
    if (effect.tile == 0) continue;
    // Time runs on even while the effect is outside the view, so it ends on schedule; tile 0 then
    // frees the slot for AddTileEffect.
    effect.elapsed += frameTime;
    if (effect.elapsed >= effect.duration) {
      effect.tile = 0;
      continue;
    }
    const int32_t column = effect.columnOffset + kCentre;
    const int32_t row = effect.rowOffset + kCentre;
    const int32_t x = x0 + column * kTileSide;
    const int32_t y = y0 + row * kTileSide;
    // An effect that crosses the clip edge is left out whole, not cut.
    if (!InView(column, row) || !WhollyInside(target, x, y)) continue;
    DrawTileTransparentPixels(target, TilePixels(effect.tile), x, y, 0);
  }
}
