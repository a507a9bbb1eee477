/*
 * Shows the player's skills as an indented, scrolling list and lets a double click spend pooled
 * experience on one. RebuildSkillRows flattens the skill tree into rows of skill id and depth;
 * drawing, hit tests and selection then work on row indexes, with firstShown as the top row. Skill
 * values are read from the skill manager at each draw, so a rebuild is needed only when the set of
 * rows changes. Window place and scroll position live in the global settings, from which the
 * constructor restores them.
 */
#include "screens/skill_box_gump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/settings.h"
#include "files/shape_frame.h"
#include "gui/components.h"
#include "gui/ep_scroll_bar.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/range_box_gump.h"
#include "gui/shape_rect.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/components.h"
#include "render/font.h"
#include "render/primitives.h"
#include "render/shape_manager.h"
#include "render/tiny_font.h"
#include "screens/game_gui.h"
#include "world/components.h"
#include "world/experience_tables.h"
#include "world/skill_manager.h"

SkillBoxGump* SkillBoxGump::current = nullptr;

namespace {

constexpr int kNameColour = 24;
constexpr uint8_t kFrameColour = 227;
constexpr uint8_t kUnderlineColour = 34;
constexpr uint8_t kSelectedLevelColour = 243;
constexpr uint8_t kLevelColour = 230;
constexpr int kDetailColour = 18;
constexpr int32_t kNameLeft = 12;
constexpr int32_t kDepthIndent = 10;
constexpr int32_t kListRight = 262;
constexpr int32_t kLevelRight = 258;
constexpr int32_t kExperienceRight = 212;
constexpr int32_t kScrollLeft = 266;
constexpr int32_t kScrollTop = 40;
constexpr int32_t kScrollHeight = 304;
constexpr int32_t kDetailLeft = 12;
constexpr int32_t kDetailTop = 354;
constexpr int32_t kBarTop = 382;
constexpr int32_t kMaxSkillValue = 100;
constexpr const char* kSpendPrompt = "How much do you wish to use:";

// Value and cap are tested as a sum, so either one is enough, and so is experience without a
// level.
bool HasValues(const SkillRecord& skill) {
  return skill.value + skill.cap != 0 || skill.experience != 0;
}

// The tiny font in one colour for a line, its colours put back for the names over the world.
void TinyLine(int32_t right, int32_t y, uint8_t colour, const char* text) {
  if (gTinyFont == nullptr) return;
  const uint8_t ink = gTinyFont->ink;
  const uint8_t background = gTinyFont->background;
  gTinyFont->ink = colour;
  gTinyFont->background = 0;
  // The text is placed by its right end. The tiny font has one width for each glyph, so length
  // times that width gives the left edge.
  const auto width = static_cast<int32_t>(std::strlen(text)) * TinyFont::kGlyphWidth;
  gTinyFont->TinyPrintAt(right - width, y, "%s", text);
  gTinyFont->ink = ink;
  gTinyFont->background = background;
}

}  // namespace

SkillBoxGump::SkillBoxGump(BaseGump* parentGump)
    : PanelGump(parentGump, kId, EventLeftButton | EventRightButton | EventMouseMove | EventCommand) {
  // An open box is closed before the settings are read below, because its OnClose stores its place
  // and scroll position there.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  background = FindShape("SkillBox");
  barShape = FindShape("exp_bar");
  redBarShape = FindShape("exp_rbar");
  yellowBarShape = FindShape("exp_ybar");
  rect = ShapeRect(background, GumpRect{0, 0, 285, 399});
  MoveTo(gSettings.skillBoxX, gSettings.skillBoxY);
  KeepWhollyOnScreen();
  scrollBar = new EPScrollBar(this, kScrollBarId, 0, kScrollHeight);
  scrollBar->MoveTo(kScrollLeft, kScrollTop);
  // The rows come before the scroll position: they set the bar's range, which the saved position
  // has to fit. The list may be shorter than when it was saved, so firstShown is read back from
  // the bar.
  RebuildSkillRows();
  SetScrollPosition(scrollBar, gSettings.skillBoxTop);
  firstShown = scrollBar->position;
  gSettings.skillBoxOn = 1;
}

void SkillBoxGump::OnClose() {
  // The skillBoxOn setting is not touched here. Toggle and the right button clear it themselves,
  // so a close from elsewhere leaves the box marked as on.
  if (current == this) current = nullptr;
  SaveSettings();
}

void SkillBoxGump::Toggle(BaseGump* parent) {
  if (current != nullptr) {
    current->CloseGump();
    gSettings.skillBoxOn = 0;
    return;
  }
  new SkillBoxGump(parent);
}

void SkillBoxGump::SaveSettings() const {
  gSettings.skillBoxX = rect.left;
  gSettings.skillBoxY = rect.top;
  gSettings.skillBoxTop = firstShown;
}

// ---- rows

bool SkillBoxGump::IsPlainSkill(const SkillRecord& skill) {
  return skill.notCounted == 0 && skill.cls == 0;
}

bool SkillBoxGump::MaySpendOn(const SkillRecord& skill, int32_t pool) {
  // A skill must already stand at 1 to 99: one at 0 cannot be started with pooled experience, and
  // one at 100 has no further level.
  return IsPlainSkill(skill) && pool > 0 && skill.value >= 1 && skill.value < kMaxSkillValue;
}

void SkillBoxGump::FormatLevel(const SkillRecord& skill, char* out, size_t size) {
  // Value 7 with cap 12 gives "  7 ( 12)", and with cap 0 just "  7". The fixed widths keep the
  // columns in line.
  if (skill.cap != 0)
    std::snprintf(out, size, "%3d (%3d)", skill.value, skill.cap);
  else
    std::snprintf(out, size, "%3d", skill.value);
}

void SkillBoxGump::RebuildSkillRows() {
  rowCount = 0;
  AddRows(0, 0);
  // The selection is a row index, so it is dropped when the new list is too short to hold it.
  if (selected >= rowCount) selected = kNoRow;
  if (scrollBar != nullptr) SetScrollRange(scrollBar, std::max(0, rowCount - kShownRows), true);
}

// Depth first from a record through its children in their display order: a skill is listed when
// it is one the player has (a counted-out skill with a value), has gathered experience, or has a
// child that has either; a listed skill's children follow one level deeper.
void SkillBoxGump::AddRows(int32_t parentSkill, int32_t depth) {
  const SkillRecord* parent = gSkillManager != nullptr ? gSkillManager->GetSkill(parentSkill) : nullptr;
  // The depth limit bounds the recursion even if the skill data were to loop back on itself.
  if (parent == nullptr || depth >= kMaxRows) return;
  // The stored child count is cut to the size of the array, so a larger count cannot read past it.
  for (int32_t i = 0; i < std::min<int32_t>(parent->numc, static_cast<int32_t>(parent->kids.size())); ++i) {
    const int32_t id = parent->kids[static_cast<size_t>(i)];
    const SkillRecord* skill = gSkillManager->GetSkill(id);
    // Skill 0 is the root the walk starts from, so a 0 among the children is no skill to list; a
    // skill naming itself as its child is skipped as well.
    if (skill == nullptr || id == 0 || id == parentSkill) continue;
    // One level down is looked at, so values held only by a grandchild do not list this skill.
    bool childHasValues = false;
    for (int32_t k = 0; k < std::min<int32_t>(skill->numc, static_cast<int32_t>(skill->kids.size())); ++k) {
      const SkillRecord* child = gSkillManager->GetSkill(skill->kids[static_cast<size_t>(k)]);
      if (child != nullptr && HasValues(*child)) childHasValues = true;
    }
    const bool listed =
        (skill->notCounted != 0 && skill->value + skill->cap != 0) || skill->experience != 0 || childHasValues;
    // An unlisted skill is left with its whole branch, since the children are walked only after
    // their parent has its row.
    if (!listed || rowCount >= kMaxRows) continue;
    rows[static_cast<size_t>(rowCount++)] = Row{id, depth};
    if (skill->numc > 0) AddRows(id, depth + 1);
  }
}

int32_t SkillBoxGump::RowAtPoint(int32_t x, int32_t y) const {
  const int32_t localX = x - rect.left;
  const int32_t localY = y - rect.top - kFirstRowTop;
  // A negative y must be refused before the division, which rounds towards zero and would turn a
  // point just above the list into row 0.
  if (localX < 0 || localX > kListRight || localY < 0) return kNoRow;
  const int32_t shown = localY / kRowHeight;
  if (shown >= kShownRows) return kNoRow;
  const int32_t index = firstShown + shown;
  // The place may lie below the last skill when the list does not fill the window.
  return index < rowCount ? index : kNoRow;
}

// ---- input

void SkillBoxGump::OnCommand(const GuiEvent& event) {
  if (event.id != kScrollBarId) return;
  // The bar's value is held to the last full page, so drawing starts on a valid row; a list
  // shorter than the page stays at 0.
  firstShown = std::clamp(event.x, 0, std::max(0, rowCount - kShownRows));
  gSettings.skillBoxTop = firstShown;
}

void SkillBoxGump::OnMouseMove(const GuiEvent& event) {
  const int32_t row = RowAtPoint(event.x, event.y);
  hovered = row == kNoRow ? kOutside : row;
  PanelGump::OnMouseMove(event);
}

void SkillBoxGump::OnMouseLeave() {
  hovered = kOutside;
}

void SkillBoxGump::OnRightButton(const GuiEvent& event) {
  // Acts on the press and ignores the release.
  if (event.pressed == 0) return;
  CloseGump();
  gSettings.skillBoxOn = 0;
}

void SkillBoxGump::OnLeftButton(const GuiEvent& event) {
  // A release counts as no row, so it reaches the panel and ends a drag. A press on a row is kept
  // from the panel, so the window is dragged by its other parts.
  const int32_t row = event.pressed != 0 ? RowAtPoint(event.x, event.y) : kNoRow;
  if (row == kNoRow) {
    PanelGump::OnLeftButton(event);
    // The panel stops following the pointer after a drag; the rows still want to be hovered.
    eventMask |= EventMouseMove;
    // The release ends a possible drag, so the new place is stored now and not only on closing.
    if (event.pressed == 0) SaveSettings();
    return;
  }
  selected = row;
  if (event.doubleClick != 0) SpendOn(rows[static_cast<size_t>(row)].skill);
}

void SkillBoxGump::SpendOn(int32_t skillId) {
  const SkillRecord* skill = gSkillManager != nullptr ? gSkillManager->GetSkill(skillId) : nullptr;
  GameGUI* screen = GameGUI::Current();
  if (skill == nullptr || screen == nullptr || !canSpend || gGuiEventDispatcher == nullptr) return;
  const int32_t pool = screen->player.experiencePool;
  if (!MaySpendOn(*skill, pool)) return;
  // Blocks a second amount box while this one is open, as the modal loop can still deliver clicks.
  canSpend = false;
  auto* box = new RangeBoxGump(kSpendPrompt, pool, pool);
  const intptr_t amount = gGuiEventDispatcher->RunModal(box);
  // The box is modal: this window may have been closed meanwhile.
  if (current != this) return;
  canSpend = true;
  // Zero or less means nothing was chosen, or that the box was closed.
  if (amount <= 0 || gClientServices == nullptr) return;
  // The amount is cut to the pool read before the box opened, and the skill id travels as one
  // byte. Neither the pool nor the skill is changed here.
  WriteSpendExperience(gClientServices->Link(), static_cast<uint8_t>(skillId),
                       static_cast<int32_t>(std::min<intptr_t>(amount, pool)));
}

// ---- drawing

void SkillBoxGump::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(background, x, y);
  FontHandle title = WindowFont(kNameColour);
  DrawAligned(title, 2, x + (rect.right - rect.left) / 2, y + 12, "Skills");
  const int32_t last = std::min(rowCount, firstShown + kShownRows);
  for (int32_t index = firstShown; index < last; ++index) DrawRow(x, y, index);
  DrawDetails(x, y);
}

void SkillBoxGump::DrawRow(int32_t x, int32_t y, int32_t index) {
  const Row& row = rows[static_cast<size_t>(index)];
  const SkillRecord* skill = gSkillManager != nullptr ? gSkillManager->GetSkill(row.skill) : nullptr;
  if (skill == nullptr) return;
  const int32_t top = y + kFirstRowTop + kRowHeight * (index - firstShown);
  // A selected row takes the mark for itself; hovering marks rows only while nothing is selected.
  // DrawDetails follows the same choice, so the details belong to the marked row.
  const int32_t highlighted = selected != kNoRow ? selected : hovered;
  const bool marked = index == highlighted;
  if (marked) {
    FrameRect(kFrameColour, x + 6, top - 1, x + kListRight, top + kRowHeight - 2);
  } else if (IsPlainSkill(*skill)) {
    HLine(x + kNameLeft, top + kRowHeight - 2, x + kListRight - 4, kUnderlineColour);
  }
  FontHandle font = WindowFont(kNameColour);
  DrawString(font, skill->name.data(), x + kNameLeft + kDepthIndent * row.depth, top);
  char text[48];
  if (IsPlainSkill(*skill)) {
    const uint8_t colour = index == selected ? kSelectedLevelColour : kLevelColour;
    FormatLevel(*skill, text, sizeof(text));
    TinyLine(x + kLevelRight, top + 3, colour, text);
    // The second figure is what the next level needs: a skill at 7 shows its experience against
    // the need for 8. At 100 there is no next level and the figures are left out.
    if (skill->value < kMaxSkillValue) {
      std::snprintf(text, sizeof(text), "(%d / %d)", skill->experience,
                    ExperienceForSkillLevel(skill->tbl, skill->value + 1));
      TinyLine(x + kExperienceRight, top + 3, colour, text);
    }
  } else if (skill->max != 0) {
    int32_t used = 0;
    for (int32_t k = 0; k < std::min<int32_t>(skill->numc, static_cast<int32_t>(skill->kids.size())); ++k) {
      if (const SkillRecord* child = gSkillManager->GetSkill(skill->kids[static_cast<size_t>(k)]))
        used += child->value + child->cap;
    }
    std::snprintf(text, sizeof(text), "(Remaining:%3d)", skill->max - used);
    TinyLine(x + kLevelRight, top + 3, kLevelColour, text);
  }
}

void SkillBoxGump::DrawDetails(int32_t x, int32_t y) const {
  const int32_t shown = selected != kNoRow ? selected : hovered;
  // Covers the pointer being off the rows as well as an index left over from a longer list.
  if (shown < 0 || shown >= rowCount || gSkillManager == nullptr) return;
  const SkillRecord* skill = gSkillManager->GetSkill(rows[static_cast<size_t>(shown)].skill);
  if (skill == nullptr || !IsPlainSkill(*skill)) return;
  FontHandle font = WindowFont(kDetailColour);
  DrawFormatted(font, x + kDetailLeft, y + kDetailTop, "%s: %d (%d)", skill->name.data(), skill->value, skill->cap);
  if (skill->value >= kMaxSkillValue) return;
  const int32_t current = ExperienceForSkillLevel(skill->tbl, skill->value);
  const int32_t next = ExperienceForSkillLevel(skill->tbl, skill->value + 1);
  DrawFormatted(font, x + kDetailLeft, y + kDetailTop + kRowHeight, "Experience: %d / %d", skill->experience, next);
  const uint8_t* frame = gShapeManager != nullptr ? gShapeManager->ImageFrame(barShape) : nullptr;
  if (frame == nullptr) return;
  // The bar shows only a real span; a level whose need is not above the last one shows none.
  const float done = ExperienceProgress(skill->experience, current, next);
  // The progress is a share of the bar's full width, rounded down: half of a frame 241 wide is 120
  // pixels. Under one pixel nothing is drawn.
  const int32_t width = static_cast<int32_t>(done * static_cast<float>(FrameWidth(frame)));
  if (width <= 0) return;
  const int32_t left = x + kDetailLeft;
  // The whole bar is drawn but clipped to the part earned. The clip's edges are inclusive, hence
  // the - 1, and it must be reset afterwards or later shapes would be cut to it too.
  SetShapeClip(left, y + kBarTop, left + width - 1, y + kBarTop + FrameHeight(frame) - 1);
  DrawShapeNumber(barShape, left, y + kBarTop);
  ResetShapeClip();
}
