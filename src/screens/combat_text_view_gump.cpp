/*
 * Stores recent combat messages in a fixed array and paints them as strips. Records are packed
 * from index 0, oldest first, and both AddLine and DropOldest keep that order. AddCombatText
 * formats a message and hands it to the registered view. Draw paints first and then ages the list,
 * so lines grow older only on frames in which the view is drawn.
 */
#include "screens/combat_text_view_gump.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "render/components.h"
#include "render/font.h"
#include "render/primitives.h"
#include "render/tiny_font.h"
#include "shell/components.h"
#include "shell/system_services.h"

CombatTextViewGump* CombatTextViewGump::current = nullptr;

namespace {

// The lines sit at fixed places of the screen, whatever the panel's position.
constexpr int32_t kStripLeft = 9;
constexpr int32_t kFirstLineTop = 9;
constexpr int32_t kLineSpacing = 8;
constexpr int32_t kStripPadding = 11;
constexpr int32_t kTextLeft = 13;
constexpr uint8_t kStripColour = 0;

}  // namespace

CombatTextViewGump::CombatTextViewGump(BaseGump* parentGump) : PanelGump(parentGump, kId, EventLeftButton) {
  // The earlier view is closed while current still points to it; after the assignment the pointer
  // would be lost.
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  rect = GumpRect{0, 0, 233, 120};
}

void CombatTextViewGump::OnClose() {
  // A view that closes after a newer one has registered must leave the newer pointer alone.
  if (current == this) current = nullptr;
}

void CombatTextViewGump::DropOldest() {
  if (count <= 0) return;
  for (int32_t i = 1; i < count; ++i) records[static_cast<size_t>(i - 1)] = records[static_cast<size_t>(i)];
  --count;
  records[static_cast<size_t>(count)] = Record{};
}

void CombatTextViewGump::AddLine(uint8_t colour, const char* text) {
  if (count >= kRecords) DropOldest();
  Record& record = records[static_cast<size_t>(count)];
  record.colour = colour;
  // At most 31 characters are counted, so the terminator at text[length] still fits the 32-byte
  // array.
  const size_t length = text != nullptr ? strnlen(text, kTextCharacters) : 0;
  std::memcpy(record.text.data(), text != nullptr ? text : "", length);
  record.text[length] = '\0';
  // A new line restarts the wait for the whole list, not just for itself.
  timer = 0.0f;
  ++count;
  // The eighth record is only a landing place: the new line is written at index 7, then the shift
  // moves it to 6 and the count returns to seven.
  if (count >= kRecords) DropOldest();
}

void CombatTextViewGump::Age(float seconds) {
  timer += seconds;
  if (timer < kFadeSeconds) return;
  // Restarting from zero spaces the removals: three lines left alone go after about 5, 10 and 15
  // seconds.
  timer = 0.0f;
  DropOldest();
}

void CombatTextViewGump::Draw(int32_t, int32_t) {
  for (int32_t i = 0; i < count; ++i) {
    const Record& record = records[static_cast<size_t>(i)];
    const int32_t y = kFirstLineTop + kLineSpacing * i;
    const auto length = static_cast<int32_t>(std::strlen(record.text.data()));
    FillRect(kStripColour, kStripLeft, y, TinyFont::kGlyphWidth * length + kStripPadding, y + kLineSpacing);
    if (gTinyFont == nullptr) continue;
    // The tiny font is shared with the names over the world: its colours are put back.
    const uint8_t ink = gTinyFont->ink;
    const uint8_t background = gTinyFont->background;
    gTinyFont->ink = static_cast<uint8_t>(record.colour);
    gTinyFont->background = 0;
    gTinyFont->TinyPrintAt(kTextLeft, y + 1, "%s", record.text.data());
    gTinyFont->ink = ink;
    gTinyFont->background = background;
  }
  Age(gSystemTimer != nullptr ? gSystemTimer->delta : 0.0f);
}

void AddCombatText(uint8_t colour, const char* format, ...) {
  CombatTextViewGump* view = CombatTextViewGump::Current();
  if (view == nullptr || format == nullptr) return;
  std::array<char, kFormatBuffer> text{};
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text.data(), text.size(), format, arguments);
  va_end(arguments);
  view->AddLine(colour, text.data());
}
