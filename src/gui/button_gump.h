#pragma once
// The push button: tracks the left mouse button with capture and, when released over itself,
// sends a command to its parent (a top-level button makes its id the modal result).
#include <memory>

#include "gui/base_gump.h"

class ButtonGump : public BaseGump {
public:
  static constexpr uint8_t kFaceColour = 24;

  // With a label the button is sized to it in "Font-yellow"; without one it stays 9 x 9.
  ButtonGump(BaseGump* parent, int32_t id, const char* label);

  virtual void OnPress(int32_t x, int32_t y);    // slot 16: the left button went down on it
  virtual void OnRelease(int32_t x, int32_t y);  // slot 17: the left button went up after a press
  virtual void OnTrack(int32_t x, int32_t y);    // slot 18: every pointer move while armed

  void OnLeftButton(const GuiEvent& event) override;
  void OnMouseMove(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  // The point (screen pixels) lies inside the button's rect at its parent's screen position.
  bool ContainsScreenPoint(int32_t x, int32_t y) const;
  const char* Label() const { return label.get(); }

  int32_t pressed = 0;
  int32_t armed = 0;

protected:
  // Sizes rect to the label: (0, 0, text width + extra, lines x line height + extra).
  void SizeToLabel(int32_t extra);

  std::unique_ptr<char[]> label;
};

// Number of lines of a text: 1 plus the number of line feeds.
int32_t CountLines(const char* text);

ButtonGump* CreateButton(int32_t x, int32_t y, BaseGump* parent, int32_t id, const char* label);
