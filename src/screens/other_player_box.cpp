/*
 * Fills in one other-player box and answers lookups for the boxes a parent holds. The constructor
 * copies the name and line into fixed buffers, places the box, and makes a row gump for each
 * listed player. Find and CountOpen walk the parent's children by id and skip those no longer
 * alive; drawing the rows is left to the row gumps.
 */
#include "screens/other_player_box.h"

#include <algorithm>
#include <cstdio>

#include "gui/gui_font.h"
#include "gui/shape_rect.h"
#include "render/font.h"
#include "render/shape_manager.h"
#include "screens/other_player_stat_gump.h"

namespace {

constexpr int kNameColour = 70;
constexpr int kTextColour = 18;
constexpr int32_t kHeaderTop = 32;
constexpr int32_t kFirstRowTop = 52;
constexpr int32_t kRowPitch = 22;
constexpr int32_t kRowLeft = 7;
constexpr int32_t kBoxLeft = 360;
constexpr int32_t kBoxTop = 60;
constexpr int32_t kCascade = 16;

// Text longer than 31 characters is cut so that the terminating zero still fits.
void CopyName(std::array<char, OtherPlayerBox::kNameSize>& into, std::string_view from) {
  const size_t length = std::min(from.size(), into.size() - 1);
  std::copy_n(from.data(), length, into.data());
  into[length] = '\0';
}

}  // namespace

OtherPlayerBox::OtherPlayerBox(BaseGump* parentGump, std::string_view who, std::string_view line, int32_t kills,
                               int32_t deaths, const std::array<Listed, kRows>& listed)
    : PanelGump(parentGump, kId, EventLeftButton | EventRightButton) {
  CopyName(name, who);
  CopyName(text, line);
  background = FindShape("OtherPlayerBox");
  rect = ShapeRect(background, GumpRect{0, 0, 239, 219});
  // One is taken off for this box itself, so boxes step down and right: with two others open, it
  // goes to 392, 92.
  const int32_t open = parentGump != nullptr ? CountOpen(parentGump) - 1 : 0;
  MoveTo(kBoxLeft + kCascade * open, kBoxTop + kCascade * open);
  for (const Listed& row : listed) {
    // Empty entries take no row: with only entries 0 and 2 filled, the rows sit at 52 and 74.
    if (row.player == 0) continue;
    auto* gump = new OtherPlayerStatGump(this, row.player, row.type, kills, deaths);
    gump->MoveTo(kRowLeft, kFirstRowTop + kRowPitch * rowCount);
    ++rowCount;
  }
}

OtherPlayerBox* OtherPlayerBox::Find(BaseGump* parent, std::string_view who) {
  for (BaseGump* child = parent != nullptr ? parent->FirstChild() : nullptr; child != nullptr;
       child = child->NextSibling()) {
    // The name sought is cut to the stored length, otherwise a longer one would never match its
    // own box.
    if (child->id == kId && child->alive != 0 &&
        static_cast<OtherPlayerBox*>(child)->Name() == who.substr(0, kNameSize - 1))
      return static_cast<OtherPlayerBox*>(child);
  }
  return nullptr;
}

int32_t OtherPlayerBox::CountOpen(BaseGump* parent) {
  int32_t open = 0;
  for (BaseGump* child = parent != nullptr ? parent->FirstChild() : nullptr; child != nullptr;
       child = child->NextSibling())
    if (child->id == kId && child->alive != 0) ++open;
  return open;
}

void OtherPlayerBox::OnRightButton(const GuiEvent& event) {
  if (event.pressed != 0) CloseGump();
}

void OtherPlayerBox::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(background, x, y);
  FontHandle font = WindowFont(kNameColour);
  DrawString(font, name.data(), x + 12, y + kHeaderTop);
  FontHandle second = WindowFont(kTextColour);
  // Passed through "%s" so that a percent sign in the text is printed as it is.
  DrawAligned(second, 1, x + (rect.right - rect.left) - 12, y + kHeaderTop, "%s", text.data());
}
