#pragma once
// The box the server opens when the player looks at another: that player's name and second line,
// and a row for each of up to six listed players that leads to a look at them. One box per name;
// a few at most, the oldest giving way.
#include <array>
#include <cstdint>
#include <string_view>

#include "gui/panel_gump.h"

class OtherPlayerBox : public PanelGump {
public:
  static constexpr int32_t kId = 274;
  static constexpr int32_t kRows = 6;
  static constexpr int32_t kNameSize = 32;
  static constexpr int32_t kMostOpen = 4;

  struct Listed {
    int32_t player = 0;
    int32_t type = 0;
  };

  OtherPlayerBox(BaseGump* parent, std::string_view name, std::string_view text, int32_t kills, int32_t deaths,
                 const std::array<Listed, kRows>& listed);

  void OnRightButton(const GuiEvent& event) override;
  void Draw(int32_t x, int32_t y) override;

  // The open box of that name among parent's children, or null.
  static OtherPlayerBox* Find(BaseGump* parent, std::string_view name);
  // How many boxes parent holds open.
  static int32_t CountOpen(BaseGump* parent);
  std::string_view Name() const { return name.data(); }
  int32_t RowCount() const { return rowCount; }

private:
  std::array<char, kNameSize> name{};
  std::array<char, kNameSize> text{};
  int32_t rowCount = 0;
  int32_t background = -1;
};
