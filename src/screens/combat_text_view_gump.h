#pragma once
// The short list of recent combat messages over the top-left corner of the world view: at most
// seven lines in the tiny font, the oldest at the top, each on a black strip. A line goes after
// five quiet seconds. At most one exists (Current()); the in-game screen shows or hides it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "gui/panel_gump.h"

class CombatTextViewGump : public PanelGump {
public:
  static constexpr int32_t kId = 264;
  static constexpr int32_t kRecords = 8;
  static constexpr int32_t kTextCharacters = 31;
  static constexpr float kFadeSeconds = 5.0f;

  explicit CombatTextViewGump(BaseGump* parent);

  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // Appends one line (at most 31 characters are kept); the eighth line pushes the oldest out.
  void AddLine(uint8_t colour, const char* text);
  // One frame's time: after five quiet seconds the oldest line goes.
  void Age(float seconds);

  static CombatTextViewGump* Current() { return current; }
  int32_t Count() const { return count; }
  const char* Text(int32_t index) const { return records[static_cast<size_t>(index)].text.data(); }
  uint8_t Colour(int32_t index) const { return static_cast<uint8_t>(records[static_cast<size_t>(index)].colour); }

private:
  struct Record {
    uint32_t colour = 0;
    std::array<char, kTextCharacters + 1> text{};
  };

  void DropOldest();

  std::array<Record, kRecords> records{};
  int32_t count = 0;
  float timer = 0.0f;

  static CombatTextViewGump* current;
};

// Formats a line into the combat text view; nothing while the view does not exist.
void AddCombatText(uint8_t colour, const char* format, ...) __attribute__((format(printf, 2, 3)));
