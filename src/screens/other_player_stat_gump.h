#pragma once
// One row of the other-player box: a listed player's kind (its object type's name) with the kills
// and deaths the box was sent; a click looks at that player.
#include <cstdint>

#include "gui/base_gump.h"

class OtherPlayerStatGump : public BaseGump {
public:
  static constexpr int32_t kId = 271;
  static constexpr int32_t kWidth = 225;
  static constexpr int32_t kHeight = 20;

  OtherPlayerStatGump(BaseGump* parent, int32_t player, int32_t type, int32_t kills, int32_t deaths);

  void OnLeftButton(const GuiEvent& event) override;
  void Draw(int32_t x, int32_t y) override;

  int32_t player = 0;
  int32_t type = 0;
  int32_t kills = 0;
  int32_t deaths = 0;
};
