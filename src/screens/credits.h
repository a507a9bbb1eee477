#pragma once
// The credits: the whole screen, the credit lines rising from below the screen at 24 pixels a
// second until they are 8 pixels above its top, over 150 points of light drifting left at their own
// speeds. Any key closes it. It blocks play while open.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/base_gump.h"

class Credits : public BaseGump {
public:
  static constexpr int32_t kId = 261;
  static constexpr int32_t kLineCapacity = 400;
  static constexpr int32_t kLightCount = 150;
  static constexpr float kScrollSpeed = 24.0f;
  static constexpr float kLightSpeed = 16.0f;
  static constexpr float kFirstLineY = 488.0f;
  static constexpr float kLineSpacing = 12.0f;
  static constexpr float kStopAbove = -8.0f;

  struct Line {
    float y = 0.0f;
    std::string text;
    int32_t x = 0;
  };
  struct Light {
    float colour = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
  };

  Credits();

  void OnKey(const GuiEvent& event) override;
  void OnClose() override;
  // Moves the lines and the lights by the frame time and draws them.
  void Draw(int32_t x, int32_t y) override;

  static Credits* Current() { return current; }

  const std::vector<Line>& Lines() const { return lines; }
  const std::array<Light, kLightCount>& Lights() const { return lights; }

private:
  void AddLine(const char* text);
  // A new colour, speed and place for a light (its x at the screen's right edge unless first).
  void Rebirth(Light& light, bool anywhere);
  void StepLines(float delta);
  void StepLights(float delta);

  std::vector<Line> lines;
  std::array<Light, kLightCount> lights{};

  static Credits* current;
};

// Creates the credits screen (the options window's "Credits").
void OpenCredits();
// The credit lines, in order.
const std::vector<const char*>& CreditLines();
