#pragma once
// The options window (Esc in the world): on/off boxes for the stored settings, the music volume,
// Leave Guild, the credits, the bug report page and the client's version. Each box is a pair of
// shape buttons at one place, exactly one of them shown: the "off" one turns the setting on and
// the "on" one turns it off. It blocks play while open; at most one exists (Current()).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/base_gump.h"

class ButtonGump;
class ScrollBar;
struct SettingsRecord;

class OptionsBoxGump : public BaseGump {
public:
  static constexpr int32_t kId = 272;
  static constexpr int32_t kLeft = 344;
  static constexpr int32_t kLeaveGuildId = 31232;
  static constexpr int32_t kMusicOffId = 31233;
  static constexpr int32_t kVolumeId = 31235;
  static constexpr int32_t kCtrlIdentifyOffId = 31236;
  static constexpr int32_t kAlignmentLockOffId = 31238;
  static constexpr int32_t kChatLogOffId = 31240;
  static constexpr int32_t kCreditsId = 31242;
  static constexpr int32_t kKeyboardSchemeOffId = 31243;
  static constexpr int32_t kReUseMessageOffId = 31245;
  static constexpr int32_t kBugReportId = 31247;
  static constexpr int32_t kDrawShadowsOffId = 31248;
  static constexpr int32_t kSnowFlakesOffId = 31250;
  static constexpr int32_t kTargetProtectionOffId = 31252;
  static constexpr int32_t kCombatTextOffId = 31254;
  static constexpr int32_t kVolumeMaximum = 100;
  static constexpr int32_t kVolumeLength = 136;
  static constexpr size_t kBoxCount = 10;

  OptionsBoxGump();

  void OnCommand(const GuiEvent& event) override;
  void OnKey(const GuiEvent& event) override;
  void OnClose() override;
  void Draw(int32_t x, int32_t y) override;

  static OptionsBoxGump* Current() { return current; }

  // "Music Volume: %3d" with the stored volume plus one, as the window shows it.
  static std::string VolumeLabel();
  // The box of an "off" button id is showing its "on" button.
  bool BoxOn(int32_t offId) const;
  ScrollBar* VolumeBar() const { return volumeBar; }
  ButtonGump* LeaveGuild() const { return leaveGuild; }

  int32_t background = -1;

private:
  struct Box {
    BaseGump* off = nullptr;
    BaseGump* on = nullptr;
  };

  void AddBoxes();
  // Shows the pair's button for on, hides the other.
  void ShowBox(size_t box, bool on);
  // A box's button was clicked: the setting and its effect, then the pair shows the outcome.
  void SwitchBox(size_t box, bool on);
  // The extra work of a setting; returns the value the setting ends with.
  int32_t ApplyEffect(int32_t offId, int32_t value);

  std::array<Box, kBoxCount> boxes{};
  ScrollBar* volumeBar = nullptr;
  ButtonGump* leaveGuild = nullptr;

  static OptionsBoxGump* current;
};

// Creates the options window when none is open.
void OpenOptions();
