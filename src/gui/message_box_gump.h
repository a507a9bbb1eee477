#pragma once
// The framed message box with "Ok" or "Yes" / "No". At most one exists: a new one closes the old.
// Its answer becomes the modal result and, when asked, also goes to the listener that opened it
// (which sends it to the server).
#include <memory>

#include "gui/box_gump.h"

class DialogAnswerListener;

class MessageBoxGump : public BoxGump {
public:
  static constexpr int32_t kId = 257;
  static constexpr int32_t kYesId = 31232;  // also "Ok"
  static constexpr int32_t kNoId = 31233;
  static constexpr int32_t kModeOk = 0;
  static constexpr int32_t kModeYesNo = 1;

  MessageBoxGump(const char* text, int32_t mode, int32_t reply, DialogAnswerListener* listener = nullptr);

  void OnCommand(const GuiEvent& event) override;
  void OnKey(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;
  void OnActivate() override;

  static MessageBoxGump* Current() { return current; }
  const char* Text() const { return text.get(); }

  std::unique_ptr<char[]> text;
  int32_t mode = kModeOk;
  int32_t reply = 0;
  DialogAnswerListener* listener = nullptr;

private:
  void Answer(int32_t value);
  void AddLinks();

  static MessageBoxGump* current;
};
