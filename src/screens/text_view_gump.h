#pragma once
// A scrolling console of coloured text lines: the launch console of the connecting screen and the
// text view along the bottom of the in-game screen. Text goes into a ring of 64 lines of at most
// 256 characters; the newest line is drawn at the bottom and older ones rise above it. Whichever
// view exists last is the current text view, where the rest of the client adds its messages.
#include <array>
#include <cstdint>

#include "gui/base_gump.h"

class TextViewGump : public BaseGump {
public:
  static constexpr int32_t kId = 263;
  static constexpr int32_t kRingLines = 64;
  static constexpr int32_t kLineCharacters = 256;
  static constexpr int32_t kSmallLines = 8;
  static constexpr int32_t kLargeLines = 37;
  static constexpr int32_t kTextColour = 24;

  // Created in the small mode; it becomes the current text view.
  explicit TextViewGump(BaseGump* parent);

  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // 37 lines and 472 pixels high, or 8 lines and 124 pixels; both end 9 pixels above the bottom
  // of the frame and span its width.
  void SetLargeMode(bool on);
  // Appends already formatted text to the ring.
  void AppendText(const char* text);
  // Ring line index (0..63) as stored; lines back from the current one with Line(back).
  const char* RingLine(int32_t index) const;
  const char* Line(int32_t back) const;

  int32_t literal = 0;
  int32_t currentLine = 0;
  int32_t column = 0;
  int32_t newLinePending = 0;
  int32_t visibleLines = kSmallLines;
  int32_t largeMode = 0;
  int32_t filter = 0;
  int32_t colour = kTextColour;

private:
  void StartLine();
  void PutCharacter(char c);
  // The length of the word that starts at text: up to and including the space that ends it.
  static int32_t WordLength(const char* text);

  std::array<std::array<char, kLineCharacters + 1>, kRingLines> ring{};
};

// The current text view: the last one created, null once it closed.
TextViewGump* CurrentTextView();

// Formats and adds text to the view; nothing when the view is null. With the view's literal flag
// set, the format is shown exactly as given (percent signs included) and the flag is cleared.
void AddText(TextViewGump* view, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Marks the next text added to the view as received text, shown exactly as it came.
void MarkLiteral(TextViewGump* view);
