#pragma once
// The skill box: the skill tree as rows (name indented by depth, level and cap, experience toward
// the next level), a scroll bar, and below the list the chosen skill's figures and experience bar.
// A double click on a skill spends part of the experience pool on it. Its place, whether it is
// open and the first row shown are kept in the settings. At most one is open.
#include <array>
#include <cstddef>
#include <cstdint>

#include "gui/panel_gump.h"

class EPScrollBar;
struct SkillRecord;

class SkillBoxGump : public PanelGump {
public:
  static constexpr int32_t kId = 269;
  static constexpr int32_t kScrollBarId = 31246;
  static constexpr int32_t kMaxRows = 256;
  static constexpr int32_t kShownRows = 25;
  static constexpr int32_t kRowHeight = 12;
  static constexpr int32_t kFirstRowTop = 42;
  static constexpr int32_t kNoRow = -1;
  static constexpr int32_t kOutside = -2;

  struct Row {
    int32_t skill = 0;
    int32_t depth = 0;
  };

  explicit SkillBoxGump(BaseGump* parent);

  void OnLeftButton(const GuiEvent& event) override;
  void OnRightButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnMouseLeave() override;
  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static SkillBoxGump* Current() { return current; }
  // Opens the box, or closes it when it is open; the settings remember which.
  static void Toggle(BaseGump* parent);

  // The rows again from the skill tree (values changed, experience gained).
  void RebuildSkillRows();
  int32_t RowCount() const { return rowCount; }
  const Row& RowAt(int32_t index) const { return rows[static_cast<size_t>(index)]; }
  int32_t FirstShown() const { return firstShown; }
  int32_t Selected() const { return selected; }
  // The row under a point in the parent's coordinates; kNoRow off the list.
  int32_t RowAtPoint(int32_t x, int32_t y) const;

  // What a row's level column says: "%3d (%3d)" with a cap, else "%3d".
  static void FormatLevel(const SkillRecord& skill, char* out, size_t size);
  // A plain skill is one the player raises: neither a category nor a class.
  static bool IsPlainSkill(const SkillRecord& skill);
  // The pool may be spent on a plain skill of value 1..99 while the pool holds anything.
  static bool MaySpendOn(const SkillRecord& skill, int32_t pool);

private:
  void AddRows(int32_t parentSkill, int32_t depth);
  void DrawRow(int32_t x, int32_t y, int32_t index);
  void DrawDetails(int32_t x, int32_t y) const;
  void SpendOn(int32_t skill);
  void SaveSettings() const;

  std::array<Row, kMaxRows> rows{};
  int32_t rowCount = 0;
  int32_t selected = kNoRow;
  int32_t hovered = kOutside;
  int32_t firstShown = 0;
  bool canSpend = true;
  int32_t background = -1;
  int32_t barShape = -1;
  int32_t redBarShape = -1;
  int32_t yellowBarShape = -1;
  EPScrollBar* scrollBar = nullptr;

  static SkillBoxGump* current;
};
