#include "screens/conversation_box_gump.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "files/shape_frame.h"
#include "gui/gui_font.h"
#include "gui/gui_host.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "render/components.h"
#include "render/shape_manager.h"
#include "screens/application_link.h"
#include "screens/choice_button_gump.h"
#include "screens/window_art.h"

ConversationBoxGump* ConversationBoxGump::current = nullptr;

namespace {

// Without the window's image it keeps the size the art has.
constexpr int32_t kFallbackWidth = 420;
constexpr int32_t kFallbackHeight = 380;
constexpr int32_t kTextLeft = 11;
constexpr int32_t kTextTop = 10;
constexpr int32_t kLineSpacing = 12;
constexpr char kMarkup = '@';
// A colour code is the "@" and the two characters after it.
constexpr size_t kMarkupLength = 3;
constexpr char kContinueText[] = "CONTINUE";

int32_t Advance(const FontHandle& font, char c) {
  const uint8_t* glyph = font.Glyph(static_cast<uint8_t>(c));
  return glyph != nullptr ? FrameWidth(glyph) + 1 : kMissingGlyphAdvance;
}

// The width of a line as the wrap counts it: colour codes take none, even one cut short at the
// end of the text.
int32_t WrapWidth(const FontHandle& font, std::string_view text) {
  int32_t width = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == kMarkup) {
      i += kMarkupLength;
      continue;
    }
    width += Advance(font, text[i++]);
  }
  return width;
}

}  // namespace

ConversationBoxGump::ConversationBoxGump(std::string_view name)
    : BaseGump(nullptr, kId, EventRightButton | EventCommand) {
  if (current != nullptr && current != this) current->CloseGump();
  current = this;
  CopyBounded(speaker, name);
  shape = FindShape("ConvoBox");
  rect = ArtRect(shape, kFallbackWidth, kFallbackHeight);
  CentreOnFrame(*this);
  ClearConversation();
  if (gGuiHost != nullptr) {
    gGuiHost->SetGameKeys(false);
    gGuiHost->SetDialogOpen(true);
  }
  for (int32_t i = 0; i < kAnswers; ++i) choices[static_cast<size_t>(i)] = new ChoiceButtonGump(this, i);
}

void ConversationBoxGump::ClearConversation() {
  count = 0;
  for (TextLine& line : lines) line = TextLine{};
  for (auto& answer : answers) answer[0] = '\0';
  continueFlag = 0;
}

void ConversationBoxGump::AddNpcText(std::string_view text) {
  std::string block = "@FD";
  block.append(StoredText(speaker));
  block.append("@18:\n");
  block.append(text);
  block.append("\n\n");
  AddConversationText(block);
}

void ConversationBoxGump::AppendToLine(std::string_view piece) {
  TextLine& line = lines[static_cast<size_t>(count)];
  const size_t length = StoredText(line.text).size();
  const size_t room = kLineCharacters - std::min(length, kLineCharacters);
  const size_t taken = std::min(piece.size(), room);
  std::memcpy(line.text.data() + length, piece.data(), taken);
  line.text[length + taken] = '\0';
  line.width = WrapWidth(WindowFont(kTextColour), StoredText(line.text));
}

void ConversationBoxGump::EndLine() {
  ++count;
  if (count >= kLineCount) {
    std::move(lines.begin() + 1, lines.end(), lines.begin());
    count = kLineCount - 1;
  }
  lines[static_cast<size_t>(count)] = TextLine{};
}

// Characters are taken one by one into the current line; it ends at a newline (dropped), when it
// holds 511 characters or when its width reaches the usable width. A full line goes back to its
// last space (dropped); a word with no space to break at is cut where the line is full, and the
// rest of the word goes on on the next line.
void ConversationBoxGump::AddConversationText(std::string_view input) {
  const std::string_view text = input.substr(0, std::min(input.size(), kTextCharacters));
  const FontHandle font = WindowFont(kTextColour);
  const int32_t usable = UsableWidth();
  const TextLine& open = lines[static_cast<size_t>(count)];
  size_t length = StoredText(open.text).size();
  int32_t width = open.width;
  size_t pieceStart = 0;
  size_t breakAt = std::string_view::npos;
  size_t i = 0;
  auto finish = [&](size_t end, size_t resume) {
    AppendToLine(text.substr(pieceStart, end - pieceStart));
    EndLine();
    pieceStart = i = resume;
    breakAt = std::string_view::npos;
    length = 0;
    width = 0;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      finish(i, i + 1);
    } else if (c == ' ' && length == 0) {
      pieceStart = ++i;
    } else if (c == kMarkup) {
      const size_t code = std::min(kMarkupLength, text.size() - i);
      if (length + code > kLineCharacters) {
        finish(i, i);
      } else {
        i += code;
        length += code;
      }
    } else {
      if (c == ' ') breakAt = i;
      width += Advance(font, c);
      ++length;
      ++i;
      if (length < kLineCharacters && width < usable) continue;
      const bool lineHadText = lines[static_cast<size_t>(count)].text[0] != '\0';
      if (breakAt != std::string_view::npos) {
        finish(breakAt, breakAt + 1);
      } else if (width >= usable && (i - 1 > pieceStart || lineHadText)) {
        finish(i - 1, i - 1);
      } else {
        finish(i, i);
      }
    }
  }
  AppendToLine(text.substr(pieceStart));
}

void ConversationBoxGump::SetConversationOption(int32_t index, std::string_view text) {
  if (index < 0 || index >= kAnswers) return;
  // A real answer ends the wait for CONTINUE, which then no longer stands among the answers.
  if (continueFlag != 0) {
    continueFlag = 0;
    answers[kContinueAnswer][0] = '\0';
    choices[kContinueAnswer]->hidden = 1;
  }
  choices[static_cast<size_t>(index)]->hidden = 0;
  CopyBounded(answers[static_cast<size_t>(index)], text);
}

void ConversationBoxGump::ShowContinue() {
  continueFlag = 0;
  for (const auto& answer : answers)
    if (answer[0] != '\0') return;
  continueFlag = 1;
  choices[kContinueAnswer]->hidden = 0;
  CopyBounded(answers[kContinueAnswer], kContinueText);
}

void ConversationBoxGump::EmptyAnswers() {
  for (auto& answer : answers) answer[0] = '\0';
}

// A choice button names its answer in word 1. The player's answer is echoed under the player's
// name before the server's reply; CONTINUE is not.
void ConversationBoxGump::OnCommand(const GuiEvent& event) {
  const int32_t index = event.x;
  if (index < 0 || index >= kAnswers) return;
  if (continueFlag == 0) {
    const std::string_view name = gApplicationLink != nullptr ? gApplicationLink->CharacterName() : std::string_view();
    std::string echo = "@F1";
    echo.append(name);
    echo.append("@18:\n");
    echo.append(StoredText(answers[static_cast<size_t>(index)]));
    echo.append("\n\n");
    AddConversationText(echo);
  }
  if (gClientServices != nullptr) WriteConversationAnswer(gClientServices->Link(), static_cast<uint8_t>(index));
  EmptyAnswers();
  continueFlag = 0;
}

// Without this a conversation whose answers have not come yet could not be left.
void ConversationBoxGump::OnRightButton(const GuiEvent&) {
  CloseGump();
}

void ConversationBoxGump::OnClose() {
  if (gGuiHost != nullptr) gGuiHost->SetGameKeys(true);
  if (current == this) current = nullptr;
  if (gGuiHost != nullptr) gGuiHost->SetDialogOpen(false);
}

void ConversationBoxGump::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(shape, x, y);
  for (int32_t i = 0; i < kLineCount; ++i) {
    FontHandle font = WindowFont(kTextColour);
    const TextLine& line = lines[static_cast<size_t>(i)];
    DrawString(font, StoredText(line.text), x + kTextLeft, y + kTextTop + kLineSpacing * i);
  }
}
