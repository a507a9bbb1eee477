// The options window, the help screen and the credits over the in-game screen: Esc and F1 open
// them, each box switches its setting with its effect (music through the music control, the chat
// log's closing lines, the alignment lock sent to the server), the volume bar, Leave Guild, the bug
// report page, the labels of each keyboard scheme, and the credits' scroll and lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/chat_log.h"
#include "files/components.h"
#include "files/settings.h"
#include "files/shape_frame.h"
#include "game_fixture.h"
#include "gui/button_gump.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_font.h"
#include "gui/message_box_gump.h"
#include "gui/scroll_bar.h"
#include "net/wire_constants.h"
#include "platform/virtual_keys.h"
#include "render/components.h"
#include "render/font.h"
#include "render/shape_manager.h"
#include "screens/credits.h"
#include "screens/game_gui.h"
#include "screens/help_screen.h"
#include "screens/key_command.h"
#include "screens/music_control.h"
#include "screens/options_box_gump.h"
#include "screens/product_settings.h"

namespace {

// Stands in for the real music and keeps a record of what the window asks of it. Starts and stops
// share one list so that their order can be compared; volumes have their own.
class RecordingMusic : public MusicControl {
public:
  bool StartMusic() override {
    // Recorded before the result is returned, so a start that fails still counts as an attempt.
    calls.push_back("start");
    return startSucceeds;
  }
  void StopMusic() override { calls.push_back("stop"); }
  void ApplyVolume(int32_t setting) override { volumes.push_back(setting); }

  bool startSucceeds = true;
  std::vector<std::string> calls;
  std::vector<int32_t> volumes;
};

// The settings, the music control and the chat log are globals shared between tests, so this
// fixture puts them into a known state around each one. It keeps the game screen at hand because
// several boxes change fields there as well as in the settings.
class OptionsTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // Defaults go in before the world is entered, so the screen starts from them and not from what
    // an earlier test left behind.
    gSettings = SettingsRecord{};
    gMusicControl = &music;
    screen = &EnterWorld();
  }
  void TearDown() override {
    // The base is torn down while the music control still points at a live object; the pointer is
    // cleared afterwards because the recorder is a member and dies with the fixture.
    GameTest::TearDown();
    gMusicControl = nullptr;
    gChatLog = nullptr;
    gSettings = SettingsRecord{};
  }
  // The key command of the arrow scheme, run by the screen's step.
  void WorldKey(uint32_t vk) {
    // The key is looked up in the scheme set at this moment, so changing gSettings.keyboardScheme
    // changes what the same key does here. The command goes straight into the queue, and Step must
    // run before its effect can be seen.
    input.commands.push_back(KeyCommandFor(gSettings.keyboardScheme, vk));
    screen->Step();
    Frame();
  }
  // Opens the window through the Esc command, so a test must change settings before calling this
  // if the window is to open with them. The reference is good until the window closes. EXPECT is
  // used because a fatal gtest assertion cannot stand in a function that returns a value.
  OptionsBoxGump& Options() {
    WorldKey(VK_ESCAPE);
    EXPECT_NE(OptionsBoxGump::Current(), nullptr);
    return *OptionsBoxGump::Current();
  }
  // A click on a control of the options window.
  void ClickControl(int32_t id) {
    BaseGump* control = OptionsBoxGump::Current()->FindChild(id);
    ASSERT_NE(control, nullptr) << id;
    // The two buttons of a pair lie on the same spot with one of them hidden. Without this check,
    // a click meant for the hidden one would land on its partner and switch the setting the wrong
    // way.
    ASSERT_EQ(control->hidden, 0) << id;
    ClickAt(control->ScreenX() + 1, control->ScreenY() + 1);
  }

  RecordingMusic music;
  GameGUI* screen = nullptr;
};

TEST_F(OptionsTest, EscOpensTheWindowThatBlocksPlayAndEscClosesItAgain) {
  OptionsBoxGump& options = Options();
  EXPECT_EQ(options.rect.left, OptionsBoxGump::kLeft);
  EXPECT_EQ(options.rect.top, 0);
  EXPECT_EQ(ActiveId(), OptionsBoxGump::kId);
  EXPECT_TRUE(host.dialogOpen);
  EXPECT_FALSE(host.gameKeys);
  // A second Esc in the world does not make a second window.
  OpenOptions();
  EXPECT_EQ(OptionsBoxGump::Current(), &options);
  // Here Esc is typed to the open window, whereas Options() sends it as a world command. Closing
  // must give the game keys back, or the last Options() call would be no proof that play has
  // resumed.
  Type(VK_ESCAPE, 0);
  EXPECT_EQ(OptionsBoxGump::Current(), nullptr);
  EXPECT_FALSE(host.dialogOpen);
  EXPECT_TRUE(host.gameKeys);
  Options();
  EXPECT_NE(OptionsBoxGump::Current(), nullptr);
}

TEST_F(OptionsTest, EachBoxShowsItsSettingAndAClickSwitchesIt) {
  gSettings.ctrlIdentify = 1;
  gSettings.keyboardScheme = 0;
  OptionsBoxGump& options = Options();
  // BoxOn takes the id of the pair's "off" button whatever the state. When the setting is on, that
  // button is hidden and its partner at id + 1 is the one to click.
  EXPECT_TRUE(options.BoxOn(OptionsBoxGump::kCtrlIdentifyOffId));
  EXPECT_FALSE(options.BoxOn(OptionsBoxGump::kKeyboardSchemeOffId));
  EXPECT_EQ(options.FindChild(OptionsBoxGump::kCtrlIdentifyOffId)->hidden, 1);

  // Clicking the visible "on" button turns the setting from 1 to 0; clicking a visible "off"
  // button, as for the keyboard scheme below, goes the other way.
  ClickControl(OptionsBoxGump::kCtrlIdentifyOffId + 1);
  EXPECT_EQ(gSettings.ctrlIdentify, 0);
  EXPECT_FALSE(options.BoxOn(OptionsBoxGump::kCtrlIdentifyOffId));
  ClickControl(OptionsBoxGump::kKeyboardSchemeOffId);
  EXPECT_EQ(gSettings.keyboardScheme, kKeyboardSchemeWasd);
  ClickControl(OptionsBoxGump::kSnowFlakesOffId);
  EXPECT_EQ(gSettings.minimumSnowFlakes, 1);
  // Starting from the "on" button relies on shadows being on in default settings; ClickControl
  // would fail on a hidden button otherwise.
  ClickControl(OptionsBoxGump::kDrawShadowsOffId + 1);
  EXPECT_EQ(gSettings.drawShadows, 0);

  // Target protection and combat text reach the screen as their keys do.
  ClickControl(OptionsBoxGump::kTargetProtectionOffId + 1);
  // Both copies must change: the field the running screen uses and the setting that is stored.
  EXPECT_EQ(screen->targetProtection, 0);
  EXPECT_EQ(gSettings.targetProtectionState, 0);
  ClickControl(OptionsBoxGump::kCombatTextOffId);
  EXPECT_EQ(screen->combatTextShown, 1);
  EXPECT_EQ(gSettings.combatWindowState, 1);
}

// A control and its expected corner, measured from the window's own corner and not from the
// screen's.
struct PlaceCase {
  int32_t id;
  int32_t x;
  int32_t y;
};

TEST_F(OptionsTest, WithAFontTheLayoutFitsEveryControlStandsAtItsPlace) {
  OptionsBoxGump& options = Options();
  // The bottom controls hang from the lower and right edges, so their expected places are worked
  // out from the window's size and follow it when it changes. The boxes above them have fixed
  // places.
  const int32_t height = options.Height() + 1;
  const int32_t width = options.Width() + 1;
  const std::vector<PlaceCase> places = {
      {OptionsBoxGump::kMusicOffId, 10, 168},
      {OptionsBoxGump::kCtrlIdentifyOffId, 10, 108},
      {OptionsBoxGump::kAlignmentLockOffId, 10, 88},
      {OptionsBoxGump::kChatLogOffId, 10, 68},
      {OptionsBoxGump::kKeyboardSchemeOffId, 10, 128},
      {OptionsBoxGump::kReUseMessageOffId, 10, 148},
      {OptionsBoxGump::kDrawShadowsOffId, 175, 68},
      {OptionsBoxGump::kSnowFlakesOffId, 175, 88},
      {OptionsBoxGump::kVolumeId, 60, 200},
      {OptionsBoxGump::kCreditsId, 10, height - 50},
      {OptionsBoxGump::kBugReportId, 75, height - 50},
      {OptionsBoxGump::kLeaveGuildId, width - 75, height - 30},
  };
  for (const PlaceCase& place : places) {
    SCOPED_TRACE(place.id);
    const BaseGump* control = options.FindChild(place.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->rect.left, place.x);
    EXPECT_EQ(control->rect.top, place.y);
    // These four are single controls without an "on" partner, so there is no id + 1 to compare.
    if (place.id != OptionsBoxGump::kVolumeId && place.id != OptionsBoxGump::kCreditsId &&
        place.id != OptionsBoxGump::kBugReportId && place.id != OptionsBoxGump::kLeaveGuildId) {
      // The pair's "on" button shares the place.
      EXPECT_EQ(options.FindChild(place.id + 1)->rect.left, place.x);
      EXPECT_EQ(options.FindChild(place.id + 1)->rect.top, place.y);
    }
  }
}

TEST_F(OptionsTest, AWideFontMovesARightBoxDownPastTheLabelThatWouldRunUnderIt) {
  // Glyphs of 9 pixels: every left label but "ReUse Message" and "Music" then reaches past the
  // right column's boxes.
  std::array<std::vector<uint8_t>, kShapeGlyphCount> glyphs;
  // Gives the printable codes 32 to 126 a solid glyph 9 pixels wide; the other entries stay empty.
  // A label's width is then about nine times its length, enough to push the long ones under the
  // right column.
  for (int code = 32; code <= 126; ++code) glyphs[static_cast<size_t>(code)] = SolidFrame(9, 8, 1);
  const std::vector<uint8_t> font = EncodeGlyphSet(glyphs);
  // The font has to be replaced before Options() runs, because the places are checked straight
  // after the window opens.
  ASSERT_TRUE(gShapeManager->PutShape(fixture::kFontShape, "Font-yellow", font.data(), font.size()));
  OptionsBoxGump& options = Options();
  // Rows 68 to 128 have long labels: the two boxes take the rows of the short ones, in order.
  EXPECT_EQ(options.FindChild(OptionsBoxGump::kDrawShadowsOffId)->rect.top, 148);
  // Normally the boxes sit at 68 and 88. Shadows moves to 148, the first row with a short label;
  // as that row is now taken, snow flakes goes on to 168. Its "on" button must move with it, or
  // the pair would come apart.
  EXPECT_EQ(options.FindChild(OptionsBoxGump::kSnowFlakesOffId)->rect.top, 168);
  EXPECT_EQ(options.FindChild(OptionsBoxGump::kSnowFlakesOffId + 1)->rect.top, 168);
  EXPECT_EQ(options.FindChild(OptionsBoxGump::kSnowFlakesOffId)->rect.left, 175);
}

TEST_F(OptionsTest, MusicStopsAndStartsThroughTheMusicControl) {
  gSettings.musicOn = 1;
  OptionsBoxGump& options = Options();
  EXPECT_TRUE(options.BoxOn(OptionsBoxGump::kMusicOffId));
  ClickControl(OptionsBoxGump::kMusicOffId + 1);
  EXPECT_EQ(gSettings.musicOn, 0);
  EXPECT_FALSE(options.BoxOn(OptionsBoxGump::kMusicOffId));
  ClickControl(OptionsBoxGump::kMusicOffId);
  EXPECT_EQ(gSettings.musicOn, 1);
  EXPECT_TRUE(options.BoxOn(OptionsBoxGump::kMusicOffId));
  // The exact list also shows that opening the window with music on neither starts nor stops
  // anything.
  EXPECT_EQ(music.calls, (std::vector<std::string>{"stop", "start"}));
}

TEST_F(OptionsTest, MusicThatCannotStartLeavesTheBoxOff) {
  gSettings.musicOn = 0;
  // With a start that fails, the setting must stay 0 and the box off, so that the window does not
  // claim music that is not playing. The attempt itself is still made once.
  music.startSucceeds = false;
  OptionsBoxGump& options = Options();
  ClickControl(OptionsBoxGump::kMusicOffId);
  EXPECT_EQ(gSettings.musicOn, 0);
  EXPECT_FALSE(options.BoxOn(OptionsBoxGump::kMusicOffId));
  EXPECT_EQ(music.calls, std::vector<std::string>{"start"});
}

// The label counts from 1 while the setting, the bar and the music control count from 0: a stored
// 50 reads as 51. The number is padded to three places, hence the extra spaces before a lone 1.
TEST_F(OptionsTest, TheVolumeShowsTheStoredValuePlusOneAndEachChangeReachesTheMusic) {
  gSettings.musicVolume = 50;
  OptionsBoxGump& options = Options();
  EXPECT_EQ(OptionsBoxGump::VolumeLabel(), "Music Volume:  51");
  EXPECT_EQ(options.VolumeBar()->position, 50);
  // Placing the bar at the stored value while the window opens must not count as a change.
  EXPECT_TRUE(music.volumes.empty());
  // The right arrow of the bar.
  BaseGump* right = options.VolumeBar()->FindChild(1);
  ASSERT_NE(right, nullptr);
  ClickAt(right->ScreenX() + 2, right->ScreenY() + 2);
  EXPECT_EQ(gSettings.musicVolume, 51);
  EXPECT_EQ(OptionsBoxGump::VolumeLabel(), "Music Volume:  52");
  EXPECT_EQ(music.volumes, std::vector<int32_t>{51});
  // Moved by code with the last argument set, the bar passes its new position on just as the arrow
  // click did: the label and the music both follow.
  SetScrollPosition(options.VolumeBar(), 0, true);
  EXPECT_EQ(OptionsBoxGump::VolumeLabel(), "Music Volume:   1");
  EXPECT_EQ(music.volumes.back(), 0);
}

TEST_F(OptionsTest, TheAlignmentLockIsSentAndLeaveGuildShowsOnlyWithAGuild) {
  OptionsBoxGump& options = Options();
  EXPECT_EQ(options.LeaveGuild()->hidden, 1);
  ClickControl(OptionsBoxGump::kAlignmentLockOffId);
  EXPECT_EQ(gSettings.lockAlignmentRaising, 1);
  // Sent() hands over the queue and empties it, so the second check below sees the 0 without the
  // earlier 1. OfType leaves out commands of other kinds.
  EXPECT_EQ(OfType(Sent(), kCmdAlignmentLock), (std::vector<PeerCommand>{{kCmdAlignmentLock, {1}, {}}}));
  ClickControl(OptionsBoxGump::kAlignmentLockOffId + 1);
  EXPECT_EQ(OfType(Sent(), kCmdAlignmentLock), (std::vector<PeerCommand>{{kCmdAlignmentLock, {0}, {}}}));

  // The guild's name arrives while the window is open.
  std::snprintf(screen->player.guildName.data(), screen->player.guildName.size(), "Harbour Watch");
  // The button's visibility is brought up to date during a frame, so it stays hidden until one has
  // run after the name changed.
  Frame();
  EXPECT_EQ(options.LeaveGuild()->hidden, 0);
  ClickControl(OptionsBoxGump::kLeaveGuildId);
  EXPECT_EQ(OfType(Sent(), kCmdGuildLeave), (std::vector<PeerCommand>{{kCmdGuildLeave, {}, {}}}));
}

TEST_F(OptionsTest, BugReportOpensThePageAndCreditsReplaceTheWindow) {
  Options();
  ClickControl(OptionsBoxGump::kBugReportId);
  ASSERT_EQ(platform.openedAddresses.size(), 1u);
  EXPECT_EQ(platform.openedAddresses[0], kBugReportAddress);
  EXPECT_NE(platform.openedAddresses[0].find("/BugReport.aspx?Project=Morvane"), std::string::npos);
  ClickControl(OptionsBoxGump::kCreditsId);
  // The options window is gone by now, which is why no reference to it was kept above. The dialog
  // flag stays set because the credits take over as the open dialog.
  EXPECT_EQ(OptionsBoxGump::Current(), nullptr);
  ASSERT_NE(Credits::Current(), nullptr);
  EXPECT_EQ(ActiveId(), Credits::kId);
  EXPECT_TRUE(host.dialogOpen);
}

TEST_F(OptionsTest, TurningTheChatLogOffWritesItsClosingLinesAndOnStartsAgain) {
  // Writing a file here makes the user data folder exist before the log is switched on.
  ASSERT_TRUE(folder.WriteFile("Data/User_Data/.keep", ""));
  gSettings.chatLog = 0;
  ChatLog log;  // opened with logging off: no file yet
  // The box reaches the log through this global, not through the local object.
  gChatLog = &log;
  OptionsBoxGump& options = Options();
  ClickControl(OptionsBoxGump::kChatLogOffId);
  EXPECT_EQ(gSettings.chatLog, 1);
  // The path is filled in by switching the log on; an empty one would mean that no file was
  // opened.
  ASSERT_NE(log.Path()[0], '\0');
  log.ChatLogWrite("Ysolde: fair winds");
  ClickControl(OptionsBoxGump::kChatLogOffId + 1);
  EXPECT_EQ(gSettings.chatLog, 0);
  EXPECT_FALSE(options.BoxOn(OptionsBoxGump::kChatLogOffId));
  // Written while logging is off, so it must be dropped; the last check on the text looks for its
  // absence.
  log.ChatLogWrite("Ysolde: not logged");
  const std::string text = folder.ReadFile(log.Path());
  EXPECT_NE(text.find("Chat Log initialized."), std::string::npos);
  EXPECT_NE(text.find("Ysolde: fair winds"), std::string::npos);
  const size_t closed = text.find("SYSTEM: Chat Log Closed.");
  ASSERT_NE(closed, std::string::npos);
  // The search starts at the closing line, so a ruled line written earlier in the file would not
  // satisfy it.
  EXPECT_NE(text.find("SYSTEM: -----------------------------------------------", closed), std::string::npos);
  EXPECT_EQ(text.find("not logged"), std::string::npos);

  ClickControl(OptionsBoxGump::kChatLogOffId);
  log.ChatLogWrite("Ysolde: back again");
  // The path is asked for again, so the check holds whether logging resumes in the same file or in
  // another.
  EXPECT_NE(folder.ReadFile(log.Path()).find("Ysolde: back again"), std::string::npos);
}

TEST_F(OptionsTest, F1OpensTheHelpScreenAndAnyKeyOrButtonClosesIt) {
  WorldKey(VK_F1);
  ASSERT_NE(HelpScreen::Current(), nullptr);
  EXPECT_EQ(ActiveId(), HelpScreen::kId);
  EXPECT_TRUE(host.dialogOpen);
  Type('Q', 'q');
  EXPECT_EQ(HelpScreen::Current(), nullptr);
  EXPECT_TRUE(host.gameKeys);
  WorldKey(VK_F1);
  // A right press with no release: the press is enough to close the screen. The typed key before
  // it and the left click after it cover the other two ways.
  Press(300, 300, true);
  Frame();
  EXPECT_EQ(HelpScreen::Current(), nullptr);
  WorldKey(VK_F1);
  ClickAt(10, 10);
  EXPECT_EQ(HelpScreen::Current(), nullptr);
}

// Help lines are found by their height on the screen; the two strings are the key names expected
// there under each scheme.
struct SchemeLabel {
  int32_t y;
  const char* arrows;
  const char* wasd;
};

TEST(HelpLinesTest, TheLabelsFollowTheKeyboardScheme) {
  // The first five rows differ between the schemes. The last three must read the same in both,
  // which guards keys that do not move with the layout.
  const std::vector<SchemeLabel> expected = {
      {26, "A", "Q"}, {86, "D", "V"},      {122, "S", "F"}, {146, "U", "R"}, {230, "ARROWS", "W A S D"},
      {38, "B", "B"}, {194, "ESC", "ESC"}, {324, "M", "M"},
  };
  const auto arrows = HelpLines(kKeyboardSchemeArrows);
  const auto wasd = HelpLines(kKeyboardSchemeWasd);
  ASSERT_EQ(arrows.size(), wasd.size());
  for (const SchemeLabel& label : expected) {
    SCOPED_TRACE(label.y);
    auto at = [&label](const std::vector<HelpScreen::HelpLine>& lines) {
      return std::find_if(lines.begin(), lines.end(), [&label](const auto& line) { return line.y == label.y; });
    };
    ASSERT_NE(at(arrows), arrows.end());
    EXPECT_STREQ(at(arrows)->key, label.arrows);
    EXPECT_STREQ(at(wasd)->key, label.wasd);
    // Switching the scheme may change the key's name but not what the line says it does.
    EXPECT_STREQ(at(arrows)->meaning, at(wasd)->meaning);
  }
  // The map's key is one the schemes leave free, and it is the one the screen answers.
  for (int32_t scheme : {kKeyboardSchemeArrows, kKeyboardSchemeWasd}) {
    // Ties the help text to the real key table: the row at 324 promises M, so M must give the map
    // command in both schemes.
    EXPECT_EQ(KeyCommandFor(scheme, 'M'), kKeyCommandAutoMap);
  }
}

class CreditsTest : public OptionsTest {};

TEST_F(CreditsTest, LinesRiseFromBelowTheScreenAndStopEightPixelsAboveIt) {
  OpenCredits();
  Credits& credits = *Credits::Current();
  const auto& lines = credits.Lines();
  ASSERT_EQ(lines.size(), 46u);
  // The first line starts at 488 and the others follow 12 pixels apart, so the last of the 46
  // starts at 488 + 12 * 45 = 1028.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_FLOAT_EQ(lines[i].y, 488.0f + 12.0f * static_cast<float>(i));
  for (const Credits::Line& line : lines) EXPECT_EQ(line.x, (640 - TextWidth(WindowFont(0), line.text)) / 2);
  Frame(1.0f);
  EXPECT_FLOAT_EQ(credits.Lines()[0].y, 464.0f);
  // A frame of 1.0 lifts the text by 24 pixels, 488 to 464. From there 20 such frames bring the
  // first line to -16, past the limit of -8, so 60 leave ample room to show that it has stopped.
  // The bounds allow an overshoot of less than one step.
  for (int i = 0; i < 60; ++i) Frame(1.0f);
  EXPECT_LE(credits.Lines()[0].y, -8.0f);
  EXPECT_GT(credits.Lines()[0].y, -8.0f - 24.0f);
  const float stopped = credits.Lines()[0].y;
  const float light = credits.Lights()[0].x;
  // A short extra frame separates the two motions: the text stands still while the lights keep
  // moving.
  Frame(0.01f);
  EXPECT_FLOAT_EQ(credits.Lines()[0].y, stopped);
  EXPECT_NE(credits.Lights()[0].x, light);
  for (const Credits::Light& l : credits.Lights()) {
    EXPECT_GE(l.colour, 16.0f);
    EXPECT_LE(l.colour, 31.0f);
    // The speed follows from the whole part of the colour: colour 31 gives 1, colour 16 gives 1 +
    // (15 >> 1) = 8, and 20.5 counts as 20 and gives 1 + (11 >> 1) = 6.
    EXPECT_FLOAT_EQ(l.speed, 1.0f + static_cast<float>((31 - static_cast<int>(l.colour)) >> 1));
    EXPECT_GE(l.x, 0.0f);
    EXPECT_LE(l.y, 478.0f);
  }
  Type(VK_SPACE, ' ');
  EXPECT_EQ(Credits::Current(), nullptr);
  EXPECT_FALSE(host.dialogOpen);
}

}  // namespace
