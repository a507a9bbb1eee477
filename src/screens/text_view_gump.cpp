#include "screens/text_view_gump.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "files/settings.h"
#include "gui/gui_font.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "render/shape_manager.h"
#include "screens/text_filter.h"

namespace {

// Both modes end this far above the bottom of the frame.
constexpr int32_t kBottomMargin = 9;
constexpr int32_t kSmallHeight = 124;
constexpr int32_t kLargeHeight = 472;
constexpr int32_t kTextLeft = 10;
constexpr int32_t kLineSpacing = 12;
// The newest line's top on the 480-line frame; taller frames move it down with their bottom edge.
constexpr int32_t kNewestLineTop = 452;
constexpr int32_t kDesignHeight = 480;

TextViewGump* gCurrentTextView = nullptr;

bool EndsLine(char c) {
  return c == '\n' || c == '\r';
}

}  // namespace

TextViewGump::TextViewGump(BaseGump* parentGump) : BaseGump(parentGump, kId, EventRightButton | EventCommand) {
  style = StyleStayAtBottom;
  filter = gSettings.textFilterState;
  SetLargeMode(false);
  gCurrentTextView = this;
}

TextViewGump* CurrentTextView() {
  return gCurrentTextView;
}

void TextViewGump::OnClose() {
  if (gCurrentTextView == this) gCurrentTextView = nullptr;
}

void TextViewGump::SetLargeMode(bool on) {
  largeMode = on ? 1 : 0;
  visibleLines = on ? kLargeLines : kSmallLines;
  const int32_t bottom = gFrameHeight - kBottomMargin;
  rect = GumpRect{0, bottom - (on ? kLargeHeight : kSmallHeight), gFrameWidth - 1, bottom};
}

const char* TextViewGump::RingLine(int32_t index) const {
  return ring[static_cast<size_t>(((index % kRingLines) + kRingLines) % kRingLines)].data();
}

const char* TextViewGump::Line(int32_t back) const {
  return RingLine(currentLine - back);
}

void TextViewGump::StartLine() {
  currentLine = (currentLine + 1) % kRingLines;
  ring[static_cast<size_t>(currentLine)].fill('\0');
  column = 0;
  newLinePending = 0;
}

void TextViewGump::PutCharacter(char c) {
  if (newLinePending || column >= kLineCharacters) StartLine();
  ring[static_cast<size_t>(currentLine)][static_cast<size_t>(column++)] = c;
}

int32_t TextViewGump::WordLength(const char* text) {
  int32_t length = 0;
  while (text[length] != '\0' && !EndsLine(text[length])) {
    if (text[length++] == ' ') break;
  }
  return length;
}

void TextViewGump::AppendText(const char* text) {
  if (!text) return;
  bool wordStart = true;
  for (const char* p = text; *p != '\0'; ++p) {
    if (EndsLine(*p)) {
      // A line end after an ended line leaves an empty line, so "\n\n" shows a blank line.
      if (newLinePending) StartLine();
      newLinePending = 1;
      wordStart = true;
      continue;
    }
    // A word that does not fit in what is left of the line starts the next one; a word longer
    // than a whole line is cut where the line is full.
    if (wordStart && !newLinePending && column > 0 && WordLength(p) > kLineCharacters - column) StartLine();
    PutCharacter(*p);
    wordStart = *p == ' ';
  }
}

void TextViewGump::Draw(int32_t x, int32_t y) {
  SetClip(x, y, x + Width(), y + Height());
  SetShapeClip(x, y, x + Width(), y + Height());
  const int32_t newestTop = kNewestLineTop + (gFrameHeight - kDesignHeight);
  for (int32_t i = 0; i <= visibleLines + 1; ++i) {
    const char* line = Line(i);
    if (line[0] == '\0') continue;
    FontHandle font = WindowFont(colour);
    DrawString(font, line, x + kTextLeft, newestTop - kLineSpacing * i);
  }
  SetClip(-1, -1, -1, -1);
  ResetShapeClip();
}

void AddText(TextViewGump* view, const char* format, ...) {
  if (!view || !format) return;
  std::array<char, kFormatBuffer> text{};
  if (view->literal) {
    // Doubling every percent sign and formatting gives back the text itself.
    std::snprintf(text.data(), text.size(), "%s", format);
    view->literal = 0;
  } else {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
  }
  if (view->filter != 0) FilterText(text.data());
  view->AppendText(text.data());
}

void MarkLiteral(TextViewGump* view) {
  if (view) view->literal = 1;
}
