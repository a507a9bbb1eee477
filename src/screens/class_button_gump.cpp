/*
 * Draws one selectable figure and reports clicks and hovering through gCreationState. The handlers
 * write the highlighted type and the figure under the pointer there, and Draw compares its own
 * type with the highlighted one. The pulse is a single file-wide state stepped from Draw, so it
 * stands still while no button is drawn.
 */
#include "screens/class_button_gump.h"

#include "render/primitives.h"
#include "screens/creation_state.h"
#include "shell/components.h"
#include "shell/system_services.h"

namespace {

constexpr int32_t kSide = 17;
constexpr uint8_t kHoverColour = 14;
constexpr float kPulseStep = 0.1f;
constexpr int kPulseLow = 128;
constexpr int kPulseHigh = 159;

struct Pulse {
  float timer = 0.0f;
  int colour = kPulseLow;
  int direction = 1;
  // The frame whose time was last counted: every button draws in each frame, the time counts once.
  float countedAt = -1.0f;
};
Pulse gPulse;

}  // namespace

// The index wraps round the figure table: kFigureCount itself gives figure 0.
ClassButtonGump::ClassButtonGump(BaseGump* parentGump, int32_t figureIndex)
    : ButtonGump(parentGump, kId, nullptr),
      image(kCreationFigures[static_cast<size_t>(figureIndex % kFigureCount)].type),
      index(figureIndex % kFigureCount) {
  rect = GumpRect{0, 0, kSide, kSide};
}

uint8_t ClassButtonGump::PulseColour() {
  return static_cast<uint8_t>(gPulse.colour);
}

void ClassButtonGump::ResetPulse() {
  gPulse = Pulse{};
}

void ClassButtonGump::StepPulse() {
  if (!gSystemTimer || gSystemTimer->total == gPulse.countedAt) return;
  gPulse.countedAt = gSystemTimer->total;
  gPulse.timer += gSystemTimer->delta;
  // A long frame takes several steps and keeps the remainder: 0.25 s from an empty timer gives two
  // steps and leaves about 0.05 s.
  while (gPulse.timer >= kPulseStep) {
    gPulse.timer -= kPulseStep;
    // The direction turns before the step is taken, so the colour stays in range: after 159 comes
    // 158, after 128 comes 129.
    if (gPulse.colour + gPulse.direction > kPulseHigh || gPulse.colour + gPulse.direction < kPulseLow) {
      gPulse.direction = -gPulse.direction;
    }
    gPulse.colour += gPulse.direction;
  }
}

void ClassButtonGump::OnLeftButton(const GuiEvent& event) {
  // Set before the base handler runs, so code reached from there already finds the new type.
  gCreationState.highlightedType = image.type;
  ButtonGump::OnLeftButton(event);
}

void ClassButtonGump::OnMouseMove(const GuiEvent& event) {
  hovered = 1;
  gCreationState.figureUnderPointer = index;
  ButtonGump::OnMouseMove(event);
}

void ClassButtonGump::OnMouseLeave() {
  hovered = 0;
  gCreationState.figureUnderPointer = -1;
}

void ClassButtonGump::Draw(int32_t x, int32_t y) {
  StepPulse();
  if (image.type == gCreationState.highlightedType) FillRect(PulseColour(), x, y, x + Width(), y + Height());
  if (hovered) FrameRect(kHoverColour, x, y, x + Width(), y + Height());
  image.Draw(x + 1, y + 1);
}
