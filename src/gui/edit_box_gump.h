#pragma once
// The single-line text field: takes the keyboard focus when clicked, edits its text with the typed
// characters the dispatcher holds, and reports every change to its parent as a command.
#include <array>

#include "gui/base_gump.h"

class EditBoxGump : public BaseGump {
public:
  static constexpr int32_t kBufferSize = 512;
  static constexpr int32_t kDefaultTextColour = 14;
  static constexpr uint8_t kFrameColour = 24;
  static constexpr uint8_t kIdleTextColour = 28;

  // The rectangle's width is rounded down to whole 8-pixel cells plus 2 and its height set to the
  // font's line height plus 2. maxLength is kept within what the buffer holds.
  EditBoxGump(BaseGump* parent, int32_t id, const char* initialText, int32_t numeric, int32_t maxLength, int32_t left,
              int32_t top, int32_t right, int32_t bottom);

  void OnLeftButton(const GuiEvent& event) override;
  void OnKey(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  const char* Text() const { return text.data(); }
  int32_t TextLength() const;
  // Empties the buffer and copies text in (bounded), whatever the numeric flag.
  void ReplaceText(const char* value);
  bool HasFocus() const;

  int32_t numeric = 0;
  std::array<char, kBufferSize> text{};
  int32_t maxLength = 0;
  int32_t textColour = kDefaultTextColour;
  int32_t framed = 1;

private:
  // Appends c when there is room and it is allowed.
  void TypeCharacter(uint8_t c);
  // Tells the parent; withText = 0 sends words 1 and 2 as 0.
  void Notify(bool withText);
};

EditBoxGump* CreateEditBox(BaseGump* parent, int32_t id, const char* initialText, int32_t numeric, int32_t maxLength,
                           int32_t left, int32_t top, int32_t right, int32_t bottom);
// Replaces the text of a box whose numeric flag is 0; does nothing on a numeric box.
void SetEditText(EditBoxGump* box, const char* text);

// The prompts' field is their child 31233.
constexpr int32_t kPromptFieldId = 31233;
EditBoxGump* PromptField(const BaseGump* prompt);
// The text of the prompt's field (empty when it has none).
const char* GetPromptText(const BaseGump* prompt);
// Writes number into the prompt's field with "%d"; zero leaves the field empty.
void SetPromptNumber(BaseGump* prompt, int32_t number);
