#pragma once
// The current 16 x 16 figure of an object type: an animation instance for animated types, else
// the type's icon as a still tile.
#include <cstdint>

class Image {
public:
  static constexpr int32_t kTypeCount = 2048;

  Image() = default;
  // Releases a held animation instance.
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Releases the instance held before, then holds the figure of the new type.
  virtual void SetType(int32_t newType);
  // The instance's current tile when animated (0 when it has none), else the still tile.
  virtual int32_t CurrentTile();
  // Draws the current tile (254 transparent) when it is not 0 and lies wholly on the frame.
  virtual void Draw(int32_t x, int32_t y);

  int32_t animated = 0;
  int32_t figure = 0;
  int32_t type = -1;

private:
  void Release();
};
