/*
 * Shows the list of keys and mouse actions over the whole screen and closes on a mouse button or a
 * key. OpenHelp creates the screen only when none is registered, and the constructor registers it
 * in current and starts blocking play; OnClose undoes both. HelpLines picks the labels for a
 * keyboard scheme from one fixed table, and Draw asks for them again on each call, so a changed
 * scheme setting shows at the next drawing.
 */
#include "screens/help_screen.h"

#include <algorithm>
#include <array>

#include "files/settings.h"
#include "gui/dialog_support.h"
#include "gui/gui_font.h"
#include "render/font.h"
#include "render/shape_manager.h"
#include "screens/key_command.h"
#include "screens/product_settings.h"

HelpScreen* HelpScreen::current = nullptr;

namespace {

constexpr int kTextColour = 15;
constexpr int32_t kTitleY = 10;
constexpr int32_t kRuleY = 16;
constexpr int32_t kSecondRuleY = 348;
constexpr int32_t kBugLineY = 470;
constexpr int32_t kKeyGap = 6;
constexpr char kRule[] = "----------------------------------------------------------------------";  // 70
// sizeof counts the closing zero too, so 70 dashes make 71.
static_assert(sizeof(kRule) == 71, "the rule is 70 dashes");

// A line whose key differs between the schemes.
struct SchemeLine {
  int32_t y;
  const char* arrowKey;
  const char* wasdKey;
  const char* meaning;
};

// The labels are typed here by hand and not taken from the key tables in key_command.cpp, so a
// binding changed there needs its line changed here as well. The heights are fixed pixels: lines
// are 12 apart within a group, and the jump from 324 to 360 leaves room for the second rule at
// 348.
constexpr auto kKeyLines = std::to_array<SchemeLine>({
    {26, "A", "Q", "= Toggle Attack Mode"},
    {38, "B", "B", "= Board/Unboard a ship"},
    {50, "C", "C", "= Control Menu"},
    {62, "E", "E", "= Morvane Exchange (In-Game Store)"},
    {74, "P", "P", "= Page GM"},
    {86, "D", "V", "= Dock/UnDock a ship"},
    {98, "G", "G", "= Open Guild Menu (Leaders only)"},
    {110, "I", "I", "= Item Identification"},
    {122, "S", "F", "= Toggles Skill View"},
    {134, "T", "T", "= Talk to Players"},
    {146, "U", "R", "= Use Last Object"},
    {158, "Tab", "Tab", "= Toggles Chat Mode"},
    {170, "PageUp", "PageUp", "= Previous Text Line"},
    {182, "PageDown", "PageDown", "= Next Text Line"},
    {194, "ESC", "ESC", "= Option Screen"},
    {206, "<SPACE>", "<SPACE>", "= Open Your Dead Body, when next to it"},
    {218, "ALT-X", "ALT-X", "= Quit Game"},
    {230, "ARROWS", "W A S D", "= Move"},
    {252, "F2", "F2", "= Toggle Combat Window On/Off"},
    {264, "F4", "F4", "= Toggle Target Protection On/Off"},
    {276, "F5", "F5", "= Toggle Language Filter On/Off"},
    {288, "F9", "F9", "= Take a Screenshot. (File goes in your .\\Shots folder)"},
    {300, "F11", "F11", "= Toggle Windowed Mode 640x480 - 800x600"},
    {312, "ALT <ENTER>", "ALT <ENTER>", "= Toggle Windowed Mode On/Off"},
    // The automap has no key of its own in the classic list; M is free in both schemes.
    {324, "M", "M", "= Show/Hide the Map (Right Click: Size)"},
    {360, "CTRL + CLICK", "CTRL + CLICK", "= Look at Object"},
    {372, "DOUBLE LEFT CLICK", "DOUBLE LEFT CLICK", "= Use object or Talk to NPC"},
    {384, "RIGHT MOUSE BUTTON", "RIGHT MOUSE BUTTON", "= Move (FullScreen in Text Box)"},
    {396, "LEFT MOUSE DRAG", "LEFT MOUSE DRAG", "= Drag Entire Quantity of Selected Object"},
    {408, "SHIFT + LEFT MOUSE DRAG", "SHIFT + LEFT MOUSE DRAG", "= Brings up Selection Dialog"},
});

}  // namespace

std::vector<HelpScreen::HelpLine> HelpLines(int32_t scheme) {
  // A scheme value other than WASD gets the arrow labels, the same choice KeyCommandFor makes, so
  // the list and the keys agree even for an unknown setting.
  const bool wasd = scheme == kKeyboardSchemeWasd;
  std::vector<HelpScreen::HelpLine> out;
  out.reserve(kKeyLines.size());
  // Only pointers to string literals are copied, so the returned lines stay valid after the vector
  // from this call is gone.
  for (const SchemeLine& line : kKeyLines) out.push_back({line.y, wasd ? line.wasdKey : line.arrowKey, line.meaning});
  return out;
}

void OpenHelp() {
  // The pointer is not kept here because the constructor stores it in current, which is also what
  // stops a second screen.
  if (HelpScreen::Current() == nullptr) new HelpScreen();
}

HelpScreen::HelpScreen() : BaseGump(nullptr, kId, EventLeftButton | EventRightButton | EventCommand | EventKey) {
  current = this;
  keyLock = 0;
  rect = GumpRect{0, 0, 639, 479};
  SetFocus();
  BeginBlockingDialog(true);
}

void HelpScreen::OnClose() {
  // The test keeps a closing screen from clearing the pointer of another one that has registered
  // since.
  if (current == this) current = nullptr;
  // Pairs with BeginBlockingDialog(true) in the constructor; without it play would stay blocked
  // after the screen has gone.
  EndBlockingDialog(true);
}

void HelpScreen::OnLeftButton(const GuiEvent&) {
  CloseGump();
}

void HelpScreen::OnRightButton(const GuiEvent&) {
  CloseGump();
}

void HelpScreen::OnKey(const GuiEvent&) {
  CloseGump();
}

void HelpScreen::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(kBackgroundSlot, x, y);
  FontHandle font = WindowFont(kTextColour);
  DrawString(font, "Morvane Help Screen", x + kKeyX, y + kTitleY);
  DrawString(font, kRule, x + kKeyX, y + kRuleY);
  const std::vector<HelpLine> lines = HelpLines(gSettings.keyboardScheme);
  // The meanings start at their column, or past the widest key when the font is wider than the one
  // the screen was laid out for.
  int32_t meaningX = kMeaningX;
  // This needs a pass of its own before drawing, since one wide key moves the column for every
  // line. A key 200 pixels wide gives 10 + 200 + 6 = 216 and moves the meanings from 180 to 216;
  // keys up to 164 wide leave them at 180. The result is relative to the screen's left edge, so x
  // is added only when drawing.
  for (const HelpLine& line : lines) meaningX = std::max(meaningX, kKeyX + TextWidth(font, line.key) + kKeyGap);
  for (const HelpLine& line : lines) {
    DrawString(font, line.key, x + kKeyX, y + line.y);
    DrawString(font, line.meaning, x + meaningX, y + line.y);
  }
  DrawString(font, kRule, x + kKeyX, y + kSecondRuleY);
  DrawFormatted(font, x + kKeyX, y + kBugLineY, "Please report bugs on the Messageboard at %s", kProductWebSite);
}
