#pragma once
// The guild window's member list: the members in byte-wise name order, 16 rows of 12 pixels at a
// time with a vertical scroll bar beyond that, one row selectable for Remove and Transfer. Each
// member's id is kept in the protected value store, but only up to a budget of its slots: the
// store has 255 slots for the whole client, and a long roster must not take the slots the amount
// boxes and the player's position need (members beyond the budget keep their id plainly).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/base_gump.h"

class EPScrollBar;

class GuildMemberList : public BaseGump {
public:
  static constexpr int32_t kId = 31236;
  static constexpr int32_t kScrollBarId = 31232;
  static constexpr int32_t kWidth = 271;
  static constexpr int32_t kHeight = 193;
  static constexpr int32_t kRowHeight = 12;
  static constexpr int32_t kShownRows = 16;
  // Protected-store slots the list may hold at once.
  static constexpr int32_t kStoredIdBudget = 48;
  static constexpr int32_t kNone = -1;

  explicit GuildMemberList(BaseGump* parent);
  ~GuildMemberList() override;

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // Adds the member unless the name or the (nonzero) id is listed already or the id is the
  // player's own character; keeps the name order.
  void AddGuildMember(std::string_view name, int32_t memberId, int32_t ownId);
  // Removes the member with this id (when above 0); the selection is cleared in every case.
  void RemoveGuildMember(int32_t memberId);

  int32_t Count() const { return static_cast<int32_t>(members.size()); }
  const std::string& NameAt(int32_t index) const { return members[static_cast<size_t>(index)].name; }
  int32_t IdAt(int32_t index) const;
  // The selected member's index, or kNone.
  int32_t Selected() const { return selected; }
  int32_t Hovered() const { return hovered; }
  int32_t FirstShown() const;
  EPScrollBar* ScrollBar() const { return bar; }
  // Protected-store slots held now.
  int32_t StoredIds() const { return storedIds; }

private:
  struct Member {
    std::string name;
    int handle = 0;  // the store's slot, 0 when the id is kept plainly
    int32_t plainId = 0;
  };

  // The member row under a screen point, or kNone (off the rows, or below the last member).
  int32_t RowAt(int32_t screenX, int32_t screenY) const;
  void Release(Member& member);
  void UpdateScrollBar();

  std::vector<Member> members;
  int32_t selected = kNone;
  int32_t hovered = kNone;
  int32_t storedIds = 0;
  EPScrollBar* bar = nullptr;
};
