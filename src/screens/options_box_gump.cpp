#include "screens/options_box_gump.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/chat_log.h"
#include "files/components.h"
#include "files/settings.h"
#include "files/shape_frame.h"
#include "gui/button_gump.h"
#include "gui/dialog_support.h"
#include "gui/gui_font.h"
#include "gui/scroll_bar.h"
#include "gui/shape_button.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "platform/platform.h"
#include "platform/virtual_keys.h"
#include "render/components.h"
#include "render/font.h"
#include "render/shape_manager.h"
#include "screens/credits.h"
#include "screens/game_gui.h"
#include "screens/music_control.h"
#include "screens/product_settings.h"

OptionsBoxGump* OptionsBoxGump::current = nullptr;

namespace {

constexpr int kLabelColour = 15;
constexpr int32_t kLabelOffsetX = 25;
constexpr int32_t kLabelOffsetY = 3;
constexpr int32_t kVolumeX = 60;
constexpr int32_t kVolumeY = 200;
constexpr int32_t kVolumeLabelY = 190;
// Without the background shape the window keeps the size the art has.
constexpr int32_t kFallbackWidth = 296;
constexpr int32_t kFallbackHeight = 352;

// One on/off box: its "off" button's id (the "on" one is the next), place and setting.
struct BoxRow {
  int32_t offId;
  int32_t x;
  int32_t y;
  int32_t SettingsRecord::*setting;
  const char* label;
};

// The last two are this client's own, below the volume bar: target protection and the combat
// text have keys in the world (F4, F2), and a player looking for them among the options finds
// them here too.
constexpr std::array<BoxRow, OptionsBoxGump::kBoxCount> kRows = {{
    {OptionsBoxGump::kMusicOffId, 10, 168, &SettingsRecord::musicOn, "Music"},
    {OptionsBoxGump::kCtrlIdentifyOffId, 10, 108, &SettingsRecord::ctrlIdentify, "Control-Click to Identify"},
    {OptionsBoxGump::kAlignmentLockOffId, 10, 88, &SettingsRecord::lockAlignmentRaising, "Lock Alignment Raising"},
    {OptionsBoxGump::kChatLogOffId, 10, 68, &SettingsRecord::chatLog, "Enable Chat Logging"},
    {OptionsBoxGump::kKeyboardSchemeOffId, 10, 128, &SettingsRecord::keyboardScheme, "WASD Keyboard Scheme"},
    {OptionsBoxGump::kReUseMessageOffId, 10, 148, &SettingsRecord::reUseMessage, "ReUse Message"},
    {OptionsBoxGump::kDrawShadowsOffId, 175, 68, &SettingsRecord::drawShadows, "Draw Shadows"},
    {OptionsBoxGump::kSnowFlakesOffId, 175, 88, &SettingsRecord::minimumSnowFlakes, "No Blizzards"},
    {OptionsBoxGump::kTargetProtectionOffId, 10, 228, &SettingsRecord::targetProtectionState, "Target Protection"},
    {OptionsBoxGump::kCombatTextOffId, 10, 248, &SettingsRecord::combatWindowState, "Combat Text"},
}};
constexpr size_t kBoxRows = kRows.size();
constexpr int32_t kLeftColumnX = 10;
constexpr int32_t kRowStep = 20;
constexpr int32_t kLowestRightRow = 168;
constexpr int32_t kLabelGap = 2;
constexpr int32_t kVersionX = 85;
constexpr int32_t kVersionMargin = 8;

bool RowTaken(int32_t x, int32_t y, const std::vector<int32_t>& taken) {
  if (std::find(taken.begin(), taken.end(), y) != taken.end()) return true;
  const FontHandle font = WindowFont(kLabelColour);
  for (size_t j = 0; j < kBoxRows; ++j) {
    const BoxRow& left = kRows[j];
    if (left.x != kLeftColumnX || left.y != y) continue;
    if (left.x + kLabelOffsetX + TextWidth(font, left.label) + kLabelGap >= x) return true;
  }
  return false;
}

// The top of a box. The right column's boxes keep their rows unless the left label of the row
// would run under them (a font wider than the one the window was laid out for): they then move
// down to the first row that leaves room.
int32_t PlacedY(size_t index, std::vector<int32_t>& rightRows) {
  const BoxRow& row = kRows[index];
  if (row.x == kLeftColumnX) return row.y;
  int32_t y = row.y;
  while (y <= kLowestRightRow && RowTaken(row.x, y, rightRows)) y += kRowStep;
  if (y > kLowestRightRow) y = row.y;
  rightRows.push_back(y);
  return y;
}

PacketStream* Link() {
  return gClientServices != nullptr ? &gClientServices->Link() : nullptr;
}

bool HasGuild() {
  const GameGUI* screen = GameGUI::Current();
  return screen != nullptr && screen->player.guildName[0] != '\0';
}

void SwitchChatLog(int32_t value) {
  if (gChatLog == nullptr) return;
  if (value == 0) {
    // The closing lines are written while logging is still on.
    gSettings.chatLog = 1;
    gChatLog->CloseChatLog();
    return;
  }
  // A log opened while logging was off has no file yet: it starts one, with its header.
  gSettings.chatLog = 1;
  if (gChatLog->Path()[0] == '\0') gChatLog->OpenChatLog();
}

}  // namespace

void OpenOptions() {
  if (OptionsBoxGump::Current() == nullptr) new OptionsBoxGump();
}

OptionsBoxGump::OptionsBoxGump() : BaseGump(nullptr, kId, EventLeftButton | EventMouseMove | EventKey | EventCommand) {
  current = this;
  keyLock = 0;
  background = FindShape("OptionBox");
  const uint8_t* frame = gShapeManager != nullptr ? gShapeManager->ImageFrame(background) : nullptr;
  const int32_t width = frame != nullptr ? FrameWidth(frame) : kFallbackWidth;
  const int32_t height = frame != nullptr ? FrameHeight(frame) : kFallbackHeight;
  rect = GumpRect{kLeft, 0, kLeft + width - 1, height - 1};
  leaveGuild = CreateButton(width - 75, height - 30, this, kLeaveGuildId, "Leave Guild");
  leaveGuild->hidden = HasGuild() ? 0 : 1;
  AddBoxes();
  volumeBar = new ScrollBar(this, kVolumeId, kVolumeMaximum, kVolumeLength);
  volumeBar->MoveTo(kVolumeX, kVolumeY);
  SetScrollPosition(volumeBar, gSettings.musicVolume, false);
  CreateButton(10, height - 50, this, kCreditsId, "Credits");
  CreateButton(75, height - 50, this, kBugReportId, "Bug Report");
  SetFocus();
  BeginBlockingDialog(true);
}

void OptionsBoxGump::AddBoxes() {
  std::vector<int32_t> rightRows;
  for (size_t i = 0; i < kBoxRows; ++i) {
    const BoxRow& row = kRows[i];
    const int32_t y = PlacedY(i, rightRows);
    boxes[i].off = CreateShapeButton(row.x, y, this, row.offId, "blank_up", "ok2_down");
    boxes[i].on = CreateShapeButton(row.x, y, this, row.offId + 1, "ok2_down", "blank_up");
    ShowBox(i, gSettings.*row.setting != 0);
  }
}

void OptionsBoxGump::ShowBox(size_t box, bool on) {
  boxes[box].off->hidden = on ? 1 : 0;
  boxes[box].on->hidden = on ? 0 : 1;
}

bool OptionsBoxGump::BoxOn(int32_t offId) const {
  for (size_t i = 0; i < kBoxRows; ++i) {
    if (kRows[i].offId == offId) return boxes[i].on->hidden == 0;
  }
  return false;
}

std::string OptionsBoxGump::VolumeLabel() {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "Music Volume: %3d", gSettings.musicVolume + 1);
  return text.data();
}

void OptionsBoxGump::OnClose() {
  if (current == this) current = nullptr;
  EndBlockingDialog(true);
}

void OptionsBoxGump::OnKey(const GuiEvent& event) {
  if (event.value == VK_ESCAPE) CloseGump();
}

void OptionsBoxGump::OnCommand(const GuiEvent& event) {
  switch (event.id) {
    case kLeaveGuildId:
      if (PacketStream* link = Link()) WriteGuildLeave(*link);
      return;
    case kVolumeId:
      gSettings.musicVolume = event.x;
      if (gMusicControl != nullptr) gMusicControl->ApplyVolume(gSettings.musicVolume);
      return;
    case kCreditsId:
      CloseGump();
      OpenCredits();
      return;
    case kBugReportId:
      // The page opens in the desktop's browser through the platform; a failure is not reported.
      if (gPlatform != nullptr) gPlatform->OpenWebAddress(kBugReportAddress);
      return;
    default:
      break;
  }
  for (size_t i = 0; i < kBoxRows; ++i) {
    if (event.id == kRows[i].offId || event.id == kRows[i].offId + 1) {
      SwitchBox(i, event.id == kRows[i].offId);
      return;
    }
  }
}

void OptionsBoxGump::SwitchBox(size_t box, bool on) {
  const BoxRow& row = kRows[box];
  const int32_t value = ApplyEffect(row.offId, on ? 1 : 0);
  gSettings.*row.setting = value;
  ShowBox(box, value != 0);
}

int32_t OptionsBoxGump::ApplyEffect(int32_t offId, int32_t value) {
  GameGUI* screen = GameGUI::Current();
  switch (offId) {
    case kMusicOffId:
      if (gMusicControl == nullptr) return value;
      if (value == 0) {
        gMusicControl->StopMusic();
        return 0;
      }
      return gMusicControl->StartMusic() ? 1 : 0;
    case kChatLogOffId:
      SwitchChatLog(value);
      return value;
    case kAlignmentLockOffId:
      if (PacketStream* link = Link()) WriteAlignmentLock(*link, value != 0);
      return value;
    case kTargetProtectionOffId:
      if (screen != nullptr) screen->targetProtection = value;
      return value;
    case kCombatTextOffId:
      if (screen != nullptr) screen->ShowCombatText(value);
      return value;
    default:
      return value;
  }
}

void OptionsBoxGump::Draw(int32_t x, int32_t y) {
  DrawShapeNumber(background, x, y);
  // The guild can be joined or left while the window is open.
  if (leaveGuild != nullptr) leaveGuild->hidden = HasGuild() ? 0 : 1;
  FontHandle font = WindowFont(kLabelColour);
  for (size_t i = 0; i < kBoxRows; ++i) {
    const GumpRect& box = boxes[i].off->rect;
    DrawString(font, kRows[i].label, x + box.left + kLabelOffsetX, y + box.top + kLabelOffsetY);
  }
  DrawString(font, VolumeLabel(), x + kVolumeX, y + kVolumeLabelY);
  // Kept inside the window when the font is wider than the one it was laid out for.
  std::array<char, 64> version{};
  std::snprintf(version.data(), version.size(), "Version: %s", kClientVersion);
  const int32_t versionX =
      std::max(kVersionMargin, std::min(kVersionX, Width() + 1 - kVersionMargin - TextWidth(font, version.data())));
  DrawString(font, version.data(), x + versionX, y + Height() - 10);
}
