#pragma once
// The conversation with a non-player character: a running text of what was said, 22 lines with
// the newest at the bottom, and up to four answers under it. The server sets the answers (or asks
// for CONTINUE); the player picks one, the window echoes it, tells the server and waits for the
// next answers. It lives from the server's opening to its closing or the player's right click on
// an answer. At most one exists (Current()).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gui/base_gump.h"

class ChoiceButtonGump;

class ConversationBoxGump : public BaseGump {
public:
  static constexpr int32_t kId = 0;
  static constexpr int32_t kFirstChoiceId = 31232;
  static constexpr int32_t kLineCount = 22;
  static constexpr int32_t kAnswers = 4;
  static constexpr size_t kLineCharacters = 511;
  static constexpr size_t kAnswerCharacters = 515;
  static constexpr size_t kNameCharacters = 63;
  static constexpr size_t kTextCharacters = 4095;
  // CONTINUE is offered on the third answer line and answered with its index.
  static constexpr int32_t kContinueAnswer = 2;
  static constexpr uint8_t kTextColour = 24;

  explicit ConversationBoxGump(std::string_view speaker);

  void OnCommand(const GuiEvent& event) override;
  // The player walks away, as with a right click on an answer: the server is not told.
  void OnRightButton(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // The speaker's words as a block "@FD<speaker>@18:\n<text>\n\n".
  void AddNpcText(std::string_view text);
  // Word-wraps text into the lines; the last line stays open for the next text.
  void AddConversationText(std::string_view text);
  void SetConversationOption(int32_t index, std::string_view text);
  // CONTINUE as the only answer, when the server has offered none.
  void ShowContinue();
  void ClearConversation();

  static ConversationBoxGump* Current() { return current; }
  int32_t LineCount() const { return count; }
  const char* Line(int32_t index) const { return lines[static_cast<size_t>(index)].text.data(); }
  const char* Answer(int32_t index) const { return answers[static_cast<size_t>(index)].data(); }
  const char* Speaker() const { return speaker.data(); }
  bool ContinueMode() const { return continueFlag != 0; }
  ChoiceButtonGump* Choice(int32_t index) const { return choices[static_cast<size_t>(index)]; }
  // The width a line may fill, in pixels.
  int32_t UsableWidth() const { return Width() - 21; }

private:
  struct TextLine {
    std::array<char, kLineCharacters + 1> text{};
    int32_t width = 0;
  };

  // Appends characters to the current line, never past its end.
  void AppendToLine(std::string_view piece);
  // The current line is done: the next one starts, the oldest going when all 22 are used.
  void EndLine();
  void EmptyAnswers();

  int32_t shape = -1;
  int32_t count = 0;
  std::array<TextLine, kLineCount> lines{};
  std::array<std::array<char, kAnswerCharacters + 1>, kAnswers> answers{};
  std::array<char, kNameCharacters + 1> speaker{};
  int32_t continueFlag = 0;
  std::array<ChoiceButtonGump*, kAnswers> choices{};

  static ConversationBoxGump* current;
};
