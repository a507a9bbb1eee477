#include "gui/image.h"

#include "render/frame_buffer.h"
#include "render/tile_blit.h"
#include "world/animation_system.h"
#include "world/components.h"
#include "world/object_type_manager.h"

Image::~Image() {
  Release();
}

void Image::Release() {
  if (animated && figure > 0 && gAnimationSystem != nullptr) gAnimationSystem->ReleaseInstance(figure);
  animated = 0;
  figure = 0;
}

void Image::SetType(int32_t newType) {
  Release();
  type = newType;
  const ObjectType* found = gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(newType) : nullptr;
  if (found == nullptr) return;
  if (found->anim == 0) {
    figure = found->icon;
    return;
  }
  animated = 1;
  // No free instance (-1) shows tile 0, like no animation system at all.
  const int32_t instance = gAnimationSystem != nullptr ? gAnimationSystem->CreateInstance(found->icon) : -1;
  figure = instance > 0 ? instance : 0;
}

int32_t Image::CurrentTile() {
  if (!animated) return figure;
  return figure > 0 && gAnimationSystem != nullptr ? gAnimationSystem->InstanceTile(figure) : 0;
}

void Image::Draw(int32_t x, int32_t y) {
  // TilePixels finds nothing while the tile manager has not published its table.
  if (!gFrameBuffer) return;
  const int32_t tile = CurrentTile();
  if (tile == 0) return;
  const uint8_t* pixels = TilePixels(tile);
  if (!pixels) return;
  // Straight into the frame, leaving the tile manager's own target to the world view.
  DrawTileTransparentPixels(FrameTileTarget(), pixels, x, y, 0);
}
