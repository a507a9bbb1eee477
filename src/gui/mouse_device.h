#pragma once
// The mouse pointer the client draws itself: its position (set by the window procedure), the frame
// that shows the walking direction, combat, target and look modes, and the walking direction under
// the pointer for the in-game screen.
#include <cstdint>

class MouseDevice {
public:
  // The world view square and its centre.
  static constexpr int32_t kViewLeft = 8;
  static constexpr int32_t kViewTop = 8;
  static constexpr int32_t kViewRight = 344;
  static constexpr int32_t kViewBottom = 344;
  static constexpr int32_t kViewCentre = 176;
  // Shape-table entries 3 to 25 are the pointer images; frame f is entry f + 3.
  static constexpr int32_t kFirstPointerShape = 3;
  static constexpr int32_t kTargetFirstFrame = 19;
  static constexpr int32_t kTargetLastFrame = 22;
  static constexpr int32_t kTargetFrame = 18;
  static constexpr float kTargetFrameTime = 0.1f;

  // Looks up the "LookPointer" shape when the shape manager is installed.
  MouseDevice();

  void SetPosition(int32_t px, int32_t py) {
    x = px;
    y = py;
  }
  // Called last in every frame.
  void Draw();
  // 0 (none) or 1..8 clockwise from up.
  int32_t WorldDirection() const;
  bool InsideWorldView() const;

  int32_t x = 0;
  int32_t y = 0;
  int32_t frame = 0;
  int32_t lookPointer = -1;
  int32_t combatOffset = 0;
  int32_t worldPointer = 0;
  int32_t lookMode = 0;
  int32_t targetMode = 0;
  int32_t targetHighlight = 0;
  float targetTimer = 0.0f;
  int32_t shown = 1;

private:
  // Picks the frame; false when nothing is to be drawn.
  bool ChooseFrame();
  void StepTargetAnimation();
};
