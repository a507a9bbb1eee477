#pragma once
// The connecting screen: the launch console with the version lines, and the connection to the
// server started as it opens. The character list closes it.
#include "gui/base_gump.h"

class ButtonGump;
class TextViewGump;

class MainMenu : public BaseGump {
public:
  static constexpr int32_t kId = 257;
  static constexpr int32_t kCancelId = 31232;
  static constexpr int32_t kConsoleShape = 31;

  MainMenu();

  void OnCommand(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  TextViewGump* Console() const { return console; }

private:
  void WriteVersionLines(const char* folder);

  TextViewGump* console = nullptr;
  ButtonGump* cancel = nullptr;
};

// The launch console while the connecting screen exists, else null.
TextViewGump* LaunchConsole();
