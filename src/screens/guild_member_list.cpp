/*
 * Keeps the guild's members sorted by name, draws the rows that fit and tracks the hovered and the
 * selected one. A member's id lives in the secure data manager while the budget lasts and in the
 * record itself otherwise, and IdAt hides the difference. Records are released before they are
 * dropped, which returns the handle and keeps storedIds right. Selection and hover are indexes
 * into the whole list, not screen rows, so the scroll position is added when the mouse is read and
 * subtracted when drawing.
 */
#include "screens/guild_member_list.h"

#include <algorithm>

#include "gui/ep_scroll_bar.h"
#include "gui/gui_font.h"
#include "render/font.h"
#include "shell/components.h"
#include "shell/secure_data_manager.h"

namespace {

constexpr int32_t kTextLeft = 4;
constexpr int32_t kTextTop = 1;
constexpr int kSelectedColour = 70;
constexpr int kHoveredColour = 88;
constexpr int kPlainColour = 100;

}  // namespace

GuildMemberList::GuildMemberList(BaseGump* parentGump)
    : BaseGump(parentGump, kId, EventLeftButton | EventMouseMove | EventCommand) {
  rect = GumpRect{0, 0, kWidth, kHeight};
  bar = new EPScrollBar(this, kScrollBarId, 0, kHeight);
  bar->MoveTo(kWidth - bar->Width(), 0);
  bar->hidden = 1;
}

GuildMemberList::~GuildMemberList() {
  // After OnClose the list is empty and this does nothing. Without it, the handles are given back
  // here.
  for (Member& member : members) Release(member);
}

void GuildMemberList::OnClose() {
  for (Member& member : members) Release(member);
  members.clear();
  selected = kNone;
  hovered = kNone;
  bar = nullptr;
}

// Zeroing the handle makes a second call harmless. The count drops even when the manager is
// already gone.
void GuildMemberList::Release(Member& member) {
  if (member.handle != 0 && gSecureDataManager != nullptr) gSecureDataManager->Release(member.handle);
  if (member.handle != 0) --storedIds;
  member.handle = 0;
}

// Does not check the index: callers must pass 0 to Count() - 1, never kNone.
int32_t GuildMemberList::IdAt(int32_t index) const {
  const Member& member = members[static_cast<size_t>(index)];
  if (member.handle != 0 && gSecureDataManager != nullptr) return gSecureDataManager->GetInt(member.handle);
  return member.plainId;
}

int32_t GuildMemberList::FirstShown() const {
  return bar != nullptr ? bar->position : 0;
}

void GuildMemberList::AddGuildMember(std::string_view name, int32_t memberId, int32_t ownId) {
  if (memberId == ownId) return;
  for (int32_t i = 0; i < Count(); ++i) {
    // Ids of 0 or less are not compared, so several members with such ids can be listed as long as
    // their names differ.
    if (NameAt(i) == name || (memberId > 0 && IdAt(i) == memberId)) return;
  }
  Member member;
  member.name.assign(name);
  if (storedIds < kStoredIdBudget && gSecureDataManager != nullptr) member.handle = gSecureDataManager->Allocate();
  if (member.handle != 0) {
    ++storedIds;
    gSecureDataManager->SetInt(member.handle, memberId);
  } else {
    // Over the budget, or the store is full: the id is kept as it is rather than lost as 0.
    member.plainId = memberId;
  }
  // Byte-wise order: std::string compares as unsigned bytes, capitals before small letters.
  const auto place = std::upper_bound(members.begin(), members.end(), member.name,
                                      [](const std::string& key, const Member& m) { return key < m.name; });
  members.insert(place, std::move(member));
  UpdateScrollBar();
}

void GuildMemberList::RemoveGuildMember(int32_t memberId) {
  // Cleared even if the id is not found, because erasing shifts the later members down and the old
  // index would then mean someone else.
  selected = kNone;
  if (memberId <= 0) return;
  for (int32_t i = 0; i < Count(); ++i) {
    if (IdAt(i) != memberId) continue;
    Release(members[static_cast<size_t>(i)]);
    members.erase(members.begin() + i);
    UpdateScrollBar();
    return;
  }
}

void GuildMemberList::UpdateScrollBar() {
  if (bar == nullptr) return;
  const bool scrolls = Count() > kShownRows;
  bar->hidden = scrolls ? 0 : 1;
  // The range is the number of rows that do not fit: three members more than kShownRows give a
  // range of 3, and a list that fits gives 0.
  SetScrollRange(bar, scrolls ? Count() - kShownRows : 0, true);
}

int32_t GuildMemberList::RowAt(int32_t screenX, int32_t screenY) const {
  const int32_t lx = screenX - ScreenX();
  const int32_t ly = screenY - ScreenY() - 1;
  // The negative test has to come before the division, which rounds toward zero and would turn a
  // point just above the list into row 0.
  if (lx < 0 || ly < 0 || ly / kRowHeight >= kShownRows) return kNone;
  const int32_t row = ly / kRowHeight + FirstShown();
  return row < Count() ? row : kNone;
}

void GuildMemberList::OnMouseMove(const GuiEvent& event) {
  hovered = RowAt(event.x, event.y);
}

void GuildMemberList::OnMouseLeave() {
  hovered = kNone;
}

// A click on a member selects it, a second click on it clears the selection, and a click
// anywhere else in the list (below the last member too) selects nothing.
void GuildMemberList::OnLeftButton(const GuiEvent& event) {
  // Releases and events marked as double clicks are ignored, so they do not toggle the selection.
  if (event.pressed == 0 || event.doubleClick != 0) return;
  const int32_t old = selected;
  selected = kNone;
  const int32_t row = RowAt(event.x, event.y);
  if (row != old) selected = row;
}

void GuildMemberList::Draw(int32_t x, int32_t y) {
  const int32_t first = FirstShown();
  const int32_t last = std::min(Count(), first + kShownRows);
  for (int32_t i = first; i < last; ++i) {
    // Selection wins over hover when both fall on the same row.
    const int colour = i == selected ? kSelectedColour : i == hovered ? kHoveredColour : kPlainColour;
    FontHandle font = WindowFont(colour);
    // With first at 3, member 5 is drawn two row heights below the top row.
    DrawString(font, NameAt(i), x + kTextLeft, y + kTextTop + kRowHeight * (i - first));
  }
}
