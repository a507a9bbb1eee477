/*
 * Draws one listed player as a line of text and turns a press on it into a look request for that
 * player. The row keeps the numbers it was built with and takes its rectangle at 0, 0; the box
 * that owns it then moves it into place.
 */
#include "screens/other_player_stat_gump.h"

#include "gui/gui_font.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/font.h"
#include "world/components.h"
#include "world/object_type.h"
#include "world/object_type_manager.h"

namespace {

constexpr int kNameColour = 24;
constexpr int kFigureColour = 18;
constexpr int32_t kTextTop = 4;
constexpr int32_t kKillsLeft = 106;
constexpr int32_t kDeathsLeft = 158;

}  // namespace

OtherPlayerStatGump::OtherPlayerStatGump(BaseGump* parentGump, int32_t who, int32_t figure, int32_t killCount,
                                         int32_t deathCount)
    : BaseGump(parentGump, kId, EventLeftButton), player(who), type(figure), kills(killCount), deaths(deathCount) {
  rect = GumpRect{0, 0, kWidth, kHeight};
}

void OtherPlayerStatGump::OnLeftButton(const GuiEvent& event) {
  // Only the press sends, so one click makes one request and not a second on release.
  if (event.pressed == 0 || gClientServices == nullptr) return;
  WriteLookAtPlayer(gClientServices->Link(), static_cast<uint32_t>(player));
}

void OtherPlayerStatGump::Draw(int32_t x, int32_t y) {
  // Looked up at each draw; an unknown type leaves the name blank, while the kills and deaths
  // still show.
  const ObjectType* figure = gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(type) : nullptr;
  FontHandle name = WindowFont(kNameColour);
  DrawString(name, figure != nullptr ? figure->name.data() : "", x + 4, y + kTextTop);
  FontHandle font = WindowFont(kFigureColour);
  DrawFormatted(font, x + kKillsLeft, y + kTextTop, "Kills: %d", kills);
  DrawFormatted(font, x + kDeathsLeft, y + kTextTop, "Deaths: %d", deaths);
}
