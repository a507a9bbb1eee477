#pragma once
// The text prompt with "Done" and "Cancel": a framed box with a prompt and an edit field. The
// answer is kept in one process-wide buffer, whose address is the modal result when a text was
// entered (0 when cancelled or empty); the same buffer supplies the initial text.
#include <array>
#include <cstddef>

#include "gui/box_gump.h"

class EditBoxGump;

class TextInputGump : public BoxGump {
public:
  static constexpr int32_t kId = 257;
  static constexpr int32_t kDoneId = 31232;
  static constexpr int32_t kFieldId = 31233;
  static constexpr int32_t kCancelId = 31234;
  // Holds the longest field the edit box allows.
  static constexpr size_t kResultSize = 512;

  // prompt is not copied: the caller keeps it alive while the prompt is open.
  TextInputGump(const char* prompt, const char* initialText, int32_t maxLength);

  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;
  void OnActivate() override;

  static char* ResultBuffer() { return result.data(); }

  const char* prompt = nullptr;

private:
  EditBoxGump* Field() const;
  // Copies the field's text into the result buffer.
  void TakeFieldText();
  // Posts the buffer's address, or 0 when it is empty, and closes.
  void Finish();

  static std::array<char, kResultSize> result;
};
