#include "gui/image.h"

#include "gui/gui_host.h"
#include "render/frame_buffer.h"
#include "render/tile_blit.h"

Image::~Image() {
  Release();
}

void Image::Release() {
  if (animated && figure != 0 && gGuiHost) gGuiHost->ReleaseAnimationInstance(figure);
  animated = 0;
  figure = 0;
}

void Image::SetType(int32_t newType) {
  Release();
  type = newType;
  if (newType < 0 || newType >= kTypeCount || !gGuiHost) return;
  bool isAnimated = false;
  int32_t icon = 0;
  if (!gGuiHost->TypeFigure(newType, isAnimated, icon)) return;
  if (isAnimated) {
    animated = 1;
    figure = gGuiHost->CreateAnimationInstance(icon);
  } else {
    figure = icon;
  }
}

int32_t Image::CurrentTile() {
  if (!animated) return figure;
  return figure != 0 && gGuiHost ? gGuiHost->AnimationInstanceTile(figure) : 0;
}

void Image::Draw(int32_t x, int32_t y) {
  // TilePixels finds nothing while the tile manager has not published its table.
  if (!gFrameBuffer) return;
  const int32_t tile = CurrentTile();
  if (tile == 0) return;
  const uint8_t* pixels = TilePixels(tile);
  if (!pixels) return;
  // Straight into the frame, leaving the tile manager's own target to the world view.
  TileTarget frame;
  frame.pixels = gFrameBuffer;
  frame.pitch = gFramePitch;
  frame.width = gFrameWidth;
  frame.height = gFrameHeight;
  frame.clipRight = gFrameWidth - 1;
  frame.clipBottom = gFrameHeight - 1;
  DrawTileTransparentPixels(frame, pixels, x, y, 0);
}
