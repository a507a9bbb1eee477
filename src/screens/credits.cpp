/*
 * Shows the credits as a full-screen blocking dialog: lines scroll up over a black field of lights
 * drifting left. The constructor lays out all lines and scatters the lights; after that Draw()
 * does both the moving and the painting, scaled by the frame's time. Any key event closes it, and
 * OnClose() ends the blocking that the constructor began.
 */
#include "screens/credits.h"

#include <cmath>

#include "gui/dialog_support.h"
#include "gui/gui_font.h"
#include "render/font.h"
#include "render/primitives.h"
#include "shell/components.h"
#include "shell/system_services.h"

Credits* Credits::current = nullptr;

namespace {

constexpr int kTextColour = 15;
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr float kLowestLightY = 478.0f;
constexpr uint32_t kFirstLightColour = 16;
constexpr uint32_t kLightColours = 16;

// Without a timer the step is 0: everything is still drawn but stands still.
float FrameDelta() {
  return gSystemTimer != nullptr ? gSystemTimer->delta : 0.0f;
}

}  // namespace

// Order here is order on screen. Empty strings count as lines and make the gaps between sections.
const std::vector<const char*>& CreditLines() {
  static const std::vector<const char*> kLines = {
      "@F1Morvane",
      "",
      "@F1Design",
      "Ada Rowan",
      "Tobias Wren",
      "",
      "@F1Client Programming",
      "Mira Castell",
      "Jonah Pike",
      "Selma Ortiz",
      "",
      "@F1Server Programming",
      "Henrik Dale",
      "Oona Marsh",
      "",
      "@F1World Building",
      "Petra Vance",
      "Linus Hart",
      "Ines Calder",
      "",
      "@F1Art",
      "Rosa Brandt",
      "Emil Fenwick",
      "",
      "@F1Music",
      "Clara Weiss",
      "",
      "@F1Quality Assurance",
      "Nils Hargreave",
      "Maud Ellery",
      "Quentin Shaw",
      "",
      "@F1Community",
      "Greta Lund",
      "Felix Moore",
      "",
      "@F1Game Masters",
      "The Watch of Morvane",
      "",
      "@F1Special Thanks",
      "Every player who reported a bug",
      "Everyone who walked the roads first",
      "",
      "",
      "@F1Thank you for playing!",
      "",
  };
  return kLines;
}

void OpenCredits() {
  // The pointer is not kept here; the constructor records the window in current, which also stops
  // a second one from opening.
  if (Credits::Current() == nullptr) new Credits();
}

Credits::Credits() : BaseGump(nullptr, kId, EventKey) {
  current = this;
  keyLock = 0;
  rect = GumpRect{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  for (const char* text : CreditLines()) AddLine(text);
  for (Light& light : lights) Rebirth(light, true);
  SetFocus();
  BeginBlockingDialog(true);
}

void Credits::AddLine(const char* text) {
  // Lines past the capacity are dropped without notice.
  if (static_cast<int32_t>(lines.size()) >= kLineCapacity) return;
  const FontHandle font = WindowFont(kTextColour);
  Line line;
  line.y = kFirstLineY + kLineSpacing * static_cast<float>(lines.size());
  line.text = text;
  // Centres the line: a text 100 pixels wide starts at (640 - 100) / 2 = 270.
  line.x = (kScreenWidth - TextWidth(font, line.text)) / 2;
  lines.push_back(std::move(line));
}

void Credits::Rebirth(Light& light, bool anywhere) {
  const uint32_t colour = kFirstLightColour + Random(kLightColours);
  light.colour = static_cast<float>(colour);
  // Lower colour numbers move faster: colour 16 gives 1 + (15 >> 1) = 8, colour 31 gives 1.
  light.speed = static_cast<float>(1 + ((31 - colour) >> 1));
  // The first lights are strewn over the whole screen; later ones come in at the right edge.
  light.x = anywhere ? static_cast<float>(Random(kScreenWidth)) : static_cast<float>(kScreenWidth - 1);
  light.y = static_cast<float>(Random(static_cast<uint32_t>(kLowestLightY) + 1));
}

void Credits::OnKey(const GuiEvent&) {
  CloseGump();
}

void Credits::OnClose() {
  if (current == this) current = nullptr;
  EndBlockingDialog(true);
}

void Credits::StepLines(float delta) {
  FontHandle font = WindowFont(kTextColour);
  for (Line& line : lines) {
    // A line stops for good once it reaches kStopAbove; the text does not start over.
    if (line.y > kStopAbove) line.y -= kScrollSpeed * delta;
    const auto row = static_cast<int32_t>(std::lround(line.y));
    // Rows outside 0..479 are skipped, so lines waiting below the screen cost no drawing.
    if (row >= 0 && row < kScreenHeight) DrawString(font, line.text, ScreenX() + line.x, ScreenY() + row);
  }
}

void Credits::StepLights(float delta) {
  for (Light& light : lights) {
    // Drawn before it moves; a light that then leaves the screen is replaced at once, so the next
    // frame never draws it outside.
    PutPixel(ScreenX() + static_cast<int>(light.x), ScreenY() + static_cast<int>(light.y),
             static_cast<uint8_t>(light.colour));
    light.x -= kLightSpeed * light.speed * delta;
    if (light.x < 0.0f || light.y < 0.0f || light.y > kLowestLightY) Rebirth(light, false);
  }
}

void Credits::Draw(int32_t x, int32_t y) {
  // Each frame starts from a cleared screen, otherwise text and lights would leave trails. The
  // lights come last and so lie over the text.
  FillRect(0, x, y, x + kScreenWidth - 1, y + kScreenHeight - 1);
  const float delta = FrameDelta();
  StepLines(delta);
  StepLights(delta);
}
