#pragma once
// The automap: a panel of the in-game screen showing the player's surroundings at one pixel per
// tile, drawn from the chunks the client has learned of map 0, with the server's marker as a cross
// and the player as one flickering pixel. Small (128 x 128) or large (240 x 240, a right click
// switches); the player drags it with the left button, and the small panel's place is kept in the
// settings. It is created hidden with the in-game screen; a key of both schemes shows and hides it.
#include <cstdint>

#include "gui/panel_gump.h"

struct PlayerRecord;

class AutoMap : public PanelGump {
public:
  static constexpr int32_t kId = 28674;
  static constexpr int32_t kSmallSide = 128;
  static constexpr int32_t kLargeSide = 240;
  // The frame's border: the map is drawn inside it.
  static constexpr int32_t kInset = 8;
  static constexpr int32_t kSmallChunks = 9;
  static constexpr int32_t kLargeChunks = 19;
  // The large panel grows out of the small one this far up and left.
  static constexpr int32_t kGrowth = 64;
  static constexpr uint8_t kMarkerColour = 120;
  static constexpr int32_t kMarkerArm = 3;

  // Placed at the settings' small position, hidden. marker is the in-game screen's record.
  AutoMap(BaseGump* screen, const PlayerRecord& marker);

  void Draw(int32_t x, int32_t y) override;
  void OnRightButton(const GuiEvent& event) override;
  // Keeps the small panel's place in the settings.
  void OnClose() override;

  // Small to large (growing up and left, pushed back on screen) and back.
  void ToggleSize();
  // The player's key: shown or hidden, kept apart from the world being hidden.
  void ToggleShown();
  bool Shown() const { return shown; }
  bool Large() const { return large != 0; }
  // The map tile at the panel's top left for a player at (playerX, playerY).
  int32_t OriginX(int32_t playerX) const { return playerX - Side() / 2; }
  int32_t OriginY(int32_t playerY) const { return playerY - Side() / 2; }

  int32_t large = 0;
  int32_t smallX = 0;
  int32_t smallY = 0;
  int32_t smallShape = -1;
  int32_t largeShape = -1;

private:
  int32_t Side() const { return large != 0 ? kLargeSide : kSmallSide; }
  // The learned chunks under the panel; false when the grid failed its check (it is then gone).
  bool DrawChunks(int32_t x, int32_t y, int32_t map, int32_t originX, int32_t originY);
  void DrawMarker(int32_t x, int32_t y, int32_t map, int32_t originX, int32_t originY) const;
  void Resize(int32_t left, int32_t top, int32_t side);

  const PlayerRecord& record;
  bool shown = false;
};

// Division and remainder that round toward minus infinity, so tile -1 lies in chunk -1 at 15.
int32_t FloorDivide(int32_t value, int32_t divisor);
int32_t FloorModulo(int32_t value, int32_t divisor);
