#include "screens/auto_map.h"

#include <algorithm>

#include "files/settings.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "render/shape_manager.h"
#include "render/tile_blit.h"
#include "screens/player_record.h"
#include "shell/system_services.h"
#include "world/camera.h"
#include "world/chunk_database.h"
#include "world/components.h"
#include "world/reveal_file.h"
#include "world/world_maps.h"

namespace {

constexpr uint8_t kUnexploredColour = 0;

constexpr int32_t kChunkSide = 16;
// The player's pixel takes a new colour of 0..254 every frame.
constexpr uint32_t kPlayerColours = 255;

int32_t ScreenWidth() {
  return gFrameWidth > 0 ? gFrameWidth : 640;
}
int32_t ScreenHeight() {
  return gFrameHeight > 0 ? gFrameHeight : 480;
}

// A span of side pixels starting at start, moved to lie wholly within 0..limit - 1.
int32_t PushOnScreen(int32_t start, int32_t side, int32_t limit) {
  return std::max(0, std::min(start, limit - side));
}

}  // namespace

int32_t FloorDivide(int32_t value, int32_t divisor) {
  const int32_t quotient = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

int32_t FloorModulo(int32_t value, int32_t divisor) {
  return value - FloorDivide(value, divisor) * divisor;
}

AutoMap::AutoMap(BaseGump* screen, const PlayerRecord& marker)
    : PanelGump(screen, kId, EventLeftButton | EventRightButton), record(marker) {
  smallShape = FindShape("Auto Map Box");
  largeShape = FindShape("Large Automap");
  smallX = gSettings.autoMapX;
  smallY = gSettings.autoMapY;
  Resize(PushOnScreen(smallX, kSmallSide, ScreenWidth()), PushOnScreen(smallY, kSmallSide, ScreenHeight()), kSmallSide);
  hidden = 1;
}

void AutoMap::Resize(int32_t left, int32_t top, int32_t side) {
  rect = GumpRect{left, top, left + side - 1, top + side - 1};
}

void AutoMap::OnClose() {
  if (large == 0) {
    smallX = rect.left;
    smallY = rect.top;
  }
  gSettings.autoMapX = smallX;
  gSettings.autoMapY = smallY;
}

void AutoMap::OnRightButton(const GuiEvent& event) {
  if (event.pressed == 0 || event.doubleClick != 0 || dragging != 0) return;
  ToggleSize();
}

void AutoMap::ToggleSize() {
  if (large == 0) {
    smallX = rect.left;
    smallY = rect.top;
    large = 1;
    Resize(PushOnScreen(smallX - kGrowth, kLargeSide, ScreenWidth()),
           PushOnScreen(smallY - kGrowth, kLargeSide, ScreenHeight()), kLargeSide);
    return;
  }
  large = 0;
  Resize(PushOnScreen(smallX, kSmallSide, ScreenWidth()), PushOnScreen(smallY, kSmallSide, ScreenHeight()), kSmallSide);
}

void AutoMap::ToggleShown() {
  shown = !shown;
  hidden = shown ? 0 : 1;
}

void AutoMap::Draw(int32_t x, int32_t y) {
  if (gCamera == nullptr || gCamera->viewBlocked) return;
  DrawShapeNumber(large != 0 ? largeShape : smallShape, x, y);
  const int32_t side = Side();
  // The unexplored map is dark: the frame's inside is open, and the statistics window and the
  // world under the panel must not show through it.
  FillRect(kUnexploredColour, x + kInset, y + kInset, x + side - 1 - kInset, y + side - 1 - kInset);
  const int32_t originX = OriginX(gCamera->PlayerX());
  const int32_t originY = OriginY(gCamera->PlayerY());
  const int32_t map = gCamera->PlayerMap();
  if (!DrawChunks(x, y, map, originX, originY)) return;
  DrawMarker(x, y, map, originX, originY);
  PutPixel(x + side / 2, y + side / 2, static_cast<uint8_t>(Random(kPlayerColours)));
}

bool AutoMap::DrawChunks(int32_t x, int32_t y, int32_t map, int32_t originX, int32_t originY) {
  if (gWorldMaps == nullptr || gChunkDatabase == nullptr || map < 0) return true;
  TileTarget target = FrameTileTarget();
  const int32_t side = Side();
  target.clipLeft = std::max(0, x + kInset);
  target.clipTop = std::max(0, y + kInset);
  target.clipRight = std::min(target.width - 1, x + side - 1 - kInset);
  target.clipBottom = std::min(target.height - 1, y + side - 1 - kInset);
  if (target.pixels == nullptr || target.clipLeft > target.clipRight || target.clipTop > target.clipBottom) return true;
  // Rounded toward minus infinity: near the map's top or left edge the origin is negative, and
  // the first chunk column must then be -1 (nothing) drawn 16 - (-origin mod 16) pixels left.
  const int32_t firstColumn = FloorDivide(originX, kChunkSide);
  const int32_t firstRow = FloorDivide(originY, kChunkSide);
  const int32_t shiftX = FloorModulo(originX, kChunkSide);
  const int32_t shiftY = FloorModulo(originY, kChunkSide);
  const int32_t chunks = large != 0 ? kLargeChunks : kSmallChunks;
  for (int32_t row = 0; row < chunks; ++row) {
    for (int32_t column = 0; column < chunks; ++column) {
      int32_t id = 0;
      if (!gWorldMaps->ReadCheckedChunk(map, firstColumn + column, firstRow + row, id)) {
        // The grid was changed behind the client's back: none of it can be trusted.
        Trace("AutoMap - the learned map failed its check and is discarded");
        DiscardReveal(*gWorldMaps);
        return false;
      }
      // 0 is "not learned" (chunk 0 of the first set is never drawn for it).
      if (id == 0) continue;
      const ChunkDatabase::ChunkColours* colours = gChunkDatabase->GetChunkColours(id);
      if (colours == nullptr) continue;
      DrawTileOpaque(target, colours->data(), 0, x + kChunkSide * column - shiftX, y + kChunkSide * row - shiftY);
    }
  }
  return true;
}

void AutoMap::DrawMarker(int32_t x, int32_t y, int32_t map, int32_t originX, int32_t originY) const {
  // Before the server sets a marker there is none: -1 is no place to draw a cross at.
  if (!record.markerSet || record.markerMap != map) return;
  const int32_t dx = record.markerX - originX;
  const int32_t dy = record.markerY - originY;
  const int32_t side = Side();
  if (dx < kInset || dy < kInset || dx > side - 1 - kInset || dy > side - 1 - kInset) return;
  // The cross is clipped to the map's area so that near the edge it never covers the frame.
  SetClip(x + kInset, y + kInset, x + side - 1 - kInset, y + side - 1 - kInset);
  const int32_t cx = x + dx;
  const int32_t cy = y + dy;
  Line(cx - kMarkerArm, cy - kMarkerArm, cx + kMarkerArm, cy + kMarkerArm, kMarkerColour);
  Line(cx - kMarkerArm, cy + kMarkerArm, cx + kMarkerArm, cy - kMarkerArm, kMarkerColour);
  SetClip(-1, -1, -1, -1);
}
