/*
 * Runs the client on a headless platform and checks what it traces, shows, stores and asks of the
 * layers above it. A typical test writes a settings file, starts a harness, pushes window messages
 * or keys, steps the loop, and then compares the platform's records, the application's fields and
 * the counters of the recording hooks. Settings are written before the start that is to read them,
 * so tests over several settings build one harness per case. The paths that end the process run as
 * death tests in a child process.
 */
#include "app/morvane_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/client_hooks.h"
#include "app/components.h"
#include "app/entry.h"
#include "audio/music_manager.h"
#include "files/components.h"
#include "files/data_file_path.h"
#include "files/settings.h"
#include "gui/base_gump.h"
#include "gui/components.h"
#include "gui/gui_event.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/gui_host.h"
#include "gui/mouse_device.h"
#include "net/components.h"
#include "net/tcp_ip_handler.h"
#include "platform/virtual_keys.h"
#include "render/components.h"
#include "render/video_system.h"
#include "screens/key_command.h"
#include "shell/components.h"
#include "shell/system_services.h"
#include "support/client_harness.h"

namespace {

// Records what the loop asks of the layers above the shell.
class RecordingHooks : public ClientHooks {
public:
  void CreateTitleScreen() override { titleScreen = true; }
  // Answers with what CreateTitleScreen stored, so the client sees a title screen once it has
  // asked for one.
  bool TitleScreenExists() override { return titleScreen; }
  void AdvanceTitleScreen() override { ++advances; }
  void StepWorld(float /*delta*/) override { ++worldSteps; }
  void StepAnimations(float /*delta*/) override { ++animationSteps; }
  void DrawWorldOverlays() override { ++overlays; }
  void TakeScreenshot() override { ++screenshots; }
  void ChatHistory(bool older) override { history.push_back(older ? "older" : "newer"); }
  void AppendLaunchConsole(const char* text) override { console.emplace_back(text); }

  bool titleScreen = false;
  int advances = 0;
  int worldSteps = 0;
  int animationSteps = 0;
  int overlays = 0;
  int screenshots = 0;
  std::vector<std::string> history;
  std::vector<std::string> console;
};

// Gives each test fresh hooks and one harness. Tests that need several runs leave this harness
// unstarted and make their own, which report to the same hooks.
class ClientTest : public ::testing::Test {
protected:
  void SetUp() override { gClientHooks = &hooks; }
  void TearDown() override {
    // Stopped while the hooks are still installed, so that anything the shutdown calls finds them.
    // Some tests have already stopped the harness and others never started it, so Stop has to cope
    // with both.
    harness.Stop();
    gClientHooks = nullptr;
  }

  // Declared before the harness and therefore destroyed after it.
  RecordingHooks hooks;
  ClientHarness harness;
};

// The list for a start without music; the order test inserts the Music Manager line itself when
// music is on.
const std::vector<std::string> kStartupLines = {
    "Morvane Client Startup Sequence.",
    "    File System",
    "    System Timer",
    "    Video System",
    "    Tiny Font",
    "    File CRC Checker",
    "    Secure Data Manager",
    "    Shape Manager",
    "    Mouse Device",
    "    GUI Event Dispatcher",
    "\nInstalling Client Components...",
    "    TCP/IP Handler",
    "    Camera",
    "    Chat Log",
    "    Client Services",
    "\nLaunching Morvane Client.",
};

// A client that still holds its connection leaves the server first: the game components, then the
// client components, go before the shutdown sequence proper.
const std::vector<std::string> kShutdownLines = {
    "    NameCache",
    "    Particle Manager",
    "    Projectile Manager",
    "    Tile Manager",
    "    Skill Manager",
    "    Chunk Database",
    "    Morvane Maps",
    "    Animation System",
    "    Effects System",
    "    Object Database Manager",
    "    Client Services",
    "    Chat Log",
    "    Camera",
    "    TCP/IP Handler",
    "Morvane Client Shutdown Sequence.",
    "\nUnInstalling Game Components...",
    "    GUI Event Dispatcher",
    "    Mouse Device",
    "    Shape Manager",
    "    Secure Data Manager",
    "\nWriting INI File...",
    "    File CRC Checker",
    "\nUnInstalling System Components...",
    "    Music System",
    "    File System",
    "    System Timer",
    "    Video System",
    "    Tiny Font",
    "\nMorvane Client Halted.",
};

// Only the lines the sequences themselves write: labels and the section lines.
std::vector<std::string> SequenceLines(const std::vector<std::string>& traces) {
  std::vector<std::string> lines;
  for (const std::string& line : traces) {
    // Searching backwards from position 0 can match only at the start, so each of these is a
    // prefix test.
    if (line.rfind("    ", 0) == 0 || line.rfind("\n", 0) == 0 || line.rfind("Morvane Client", 0) == 0) {
      lines.push_back(line);
    }
  }
  return lines;
}

TEST_F(ClientTest, StartupAndShutdownTraceEveryComponentInOrder) {
  for (const bool music : {true, false}) {
    SCOPED_TRACE(music ? "MusicOn 1" : "MusicOn 0");
    ClientHarness run;
    run.WriteSettingsFile({{"MusicOn", music ? "1" : "0"}});
    run.Start();
    run.Stop();
    std::vector<std::string> expected = kStartupLines;
    // Index 6 puts the line between File CRC Checker and Secure Data Manager. The shutdown list
    // needs no such change: its Music System line is expected with music on and off.
    if (music) expected.insert(expected.begin() + 6, "    Music Manager");
    expected.insert(expected.end(), kShutdownLines.begin(), kShutdownLines.end());
    EXPECT_EQ(SequenceLines(run.Traces()), expected);
  }
}

// Without a sound device the player is told once what music needs here, in a box that fits the
// smallest screen, and music stays off from then on.
TEST_F(ClientTest, AMusicServiceThatCannotStartShowsOneBoxThatFitsAndTurnsMusicOff) {
  ClientHarness run;
  run.WriteSettingsFile({{"MusicOn", "1"}});
  // Set before Start, because the music service is tried during the startup sequence.
  run.Platform().music.startSucceeds = false;
  run.Start();
  // (The harness's folder holds no data set, so the file checks add boxes of their own.)
  const auto& boxes = run.Platform().messageBoxes;
  // Asserted rather than expected: with no such box the test has to end here, before the next
  // statement dereferences the result of a search.
  ASSERT_EQ(std::count_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.title == "MUSIC SYSTEM ERROR"; }),
            1);
  const auto& box =
      *std::find_if(boxes.begin(), boxes.end(), [](const auto& b) { return b.title == kMusicErrorTitle; });
  // A result of 0 means the text begins with this sentence and the blank line after it.
  EXPECT_EQ(box.text.rfind("The Morvane Music System did not Initialize.\n\n", 0), 0u);
  EXPECT_THAT(box.text, ::testing::HasSubstr("timgm6mb-soundfont"));
  EXPECT_THAT(box.text, ::testing::Not(::testing::HasSubstr("DirectX")));
  // The limit applies to each line of the text, so the text is split at its line breaks and a
  // failure prints the line that is too long.
  std::istringstream lines(box.text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), static_cast<size_t>(kMusicErrorLineLimit)) << line;
  }
  // The switch is checked twice: in the settings in memory now, and in the INI file that the
  // shutdown writes.
  EXPECT_EQ(gSettings.musicOn, 0);
  run.Stop();
  EXPECT_THAT(run.Folder().ReadFile("Morvane.ini"), ::testing::HasSubstr("MusicOn               = \"0\""));
}

TEST_F(ClientTest, StartupCreatesTheFoldersTheWindowAndTheTitleScreen) {
  harness.Start();
  EXPECT_TRUE(harness.Folder().Exists("Data/User_Data"));
  EXPECT_TRUE(harness.Folder().Exists("Shots"));
  EXPECT_TRUE(harness.Platform().windowCreated);
  EXPECT_TRUE(harness.Platform().pointerHidden);
  EXPECT_TRUE(hooks.titleScreen);
  EXPECT_EQ(gCurrentSystem, harness.App());
  EXPECT_EQ(harness.App()->state, 1);
  // The pause before the main loop is taken on the drivable clock.
  EXPECT_GE(harness.Platform().sleptMilliseconds, 1000u);
  // Stopped here and not left to TearDown, so that the cleared globals and the written INI file
  // can be checked.
  harness.Stop();
  EXPECT_EQ(gCurrentSystem, nullptr);
  EXPECT_EQ(gFileManager, nullptr);
  EXPECT_EQ(gVideoSystem, nullptr);
  EXPECT_EQ(gSecureDataManager, nullptr);
  EXPECT_TRUE(harness.Folder().Exists("Morvane.ini"));
}

TEST_F(ClientTest, TheEntryRunsToTheEndAndKeepsOnlyThisRunsLog) {
  harness.Folder().WriteFile("Morvane.log", "an old run\n");
  // Queued before the run starts, so the main loop finds it, ends by itself and lets RunEntry
  // return.
  harness.Platform().PushMessage(kMsgDestroy);
  EXPECT_EQ(harness.RunEntry({}), 0);
  EXPECT_TRUE(harness.TracesInOrder({"Morvane Client Startup Sequence.", "\nMorvane Client Halted."}));
  // The whole file is compared: the old run's line has to be gone, and the sequence lines checked
  // above belong to the traces, not to this log.
  EXPECT_EQ(harness.Folder().ReadFile("Morvane.log"), "PC Version\nPC Version Shutdown\n");
  EXPECT_EQ(gApp, nullptr);
  EXPECT_TRUE(hooks.titleScreen);
}

TEST_F(ClientTest, AnUnsendableTicketIsRefusedBeforeAnyWindowAndNeverShown) {
  const std::string longTicket(64, 'k');
  // One ticket holds bytes outside ASCII, one a control character, and one is a single character
  // longer than the 63 that are accepted. The first literal is split because a hex escape takes
  // every hex digit that follows, and the c after \xAF would become part of it.
  for (const std::string& ticket : {std::string("t\xC3\xAF"
                                                "cket-s3cr3t"),
                                    std::string("tick\x01s3cr3t"), longTicket}) {
    // Names the case by its length, so the ticket's text stays out of the test's trace as well.
    SCOPED_TRACE(ticket.size());
    ClientHarness run;
    run.Platform().PushMessage(kMsgDestroy);
    // A refused ticket ends with 1, unlike a refused second client, which ends with 0.
    EXPECT_EQ(run.RunEntry({ticket, "host", "7000"}), 1);
    EXPECT_FALSE(run.Platform().windowCreated);
    ASSERT_EQ(run.Platform().messageBoxes.size(), 1u);
    EXPECT_EQ(run.Platform().messageBoxes[0].text, kUnsendableTicketText);
    EXPECT_EQ(gApp, nullptr);
    // The secret appears nowhere: not in the box, the log or the traces.
    const std::string secret = ticket.substr(ticket.size() - 6);
    const std::string log = run.Folder().ReadFile("Morvane.log");
    // The refusal itself must be in the log; otherwise an empty log would pass the search for the
    // secret below.
    EXPECT_NE(log.find(kUnsendableTicketText), std::string::npos);
    EXPECT_EQ(log.find(secret), std::string::npos);
    for (const std::string& line : run.Traces()) EXPECT_EQ(line.find(secret), std::string::npos);
  }
  // A ticket of 63 plain characters still starts the client.
  ClientHarness run;
  run.Platform().PushMessage(kMsgDestroy);
  EXPECT_EQ(run.RunEntry({std::string(63, 'k'), "host", "7000"}), 0);
  EXPECT_TRUE(run.Platform().windowCreated);
  for (const auto& box : run.Platform().messageBoxes) EXPECT_NE(box.text, kUnsendableTicketText);
}

TEST_F(ClientTest, ASecondClientEndsBeforeAnyWindow) {
  struct Case {
    const char* name;
    bool lockHeld;
    int processCount;
  };
  // Either sign is enough by itself: a held lock with one process counted, or a free lock with
  // two.
  for (const Case& c : {Case{"lock held", true, 1}, Case{"second process", false, 2}}) {
    SCOPED_TRACE(c.name);
    ClientHarness run;
    HeadlessPlatform other;  // another process's hold on the same lock
    // Both platforms use one lock folder, which is what makes their locks collide.
    other.SetLockFolder(run.Folder().Path());
    if (c.lockHeld) {
      ASSERT_TRUE(other.AcquireSingleInstance(kSingleInstanceName));
    }
    run.Folder().WriteFile("Morvane.log", "the running client's log\n");
    run.Platform().processCount = c.processCount;
    run.Platform().PushMessage(kMsgDestroy);
    EXPECT_EQ(run.RunEntry({"ticket", "host", "1"}), 0);
    EXPECT_FALSE(run.Platform().windowCreated);
    // The complete trace list is compared, so not even the first line of the startup sequence may
    // appear.
    EXPECT_EQ(run.Traces(), std::vector<std::string>{kSecondClientLine});
    // The running client's log is left as it was.
    EXPECT_EQ(run.Folder().ReadFile("Morvane.log"), "the running client's log\n");
    EXPECT_EQ(gApp, nullptr);
    // The refused run let go of the lock it may have taken.
    other.ReleaseSingleInstance();
    // By now this platform holds no lock in either case, so it can take one only if the refused
    // run holds none.
    EXPECT_TRUE(other.AcquireSingleInstance(kSingleInstanceName));
  }
}

// Ends the main loop from inside its first pass, so a loop that runs at all is seen and ends.
class QuitOnFirstPassHooks : public RecordingHooks {
public:
  void StepWorld(float delta) override {
    // Counted before the quit is posted, so a loop that runs by mistake shows up as a step count
    // of 1.
    RecordingHooks::StepWorld(delta);
    if (gPlatform != nullptr) gPlatform->PostQuitMessage(0);
  }
};

// A plain test without the fixture, so it installs and removes its own hooks. No destroy message
// is queued: the run has to end because there is no window.
TEST(NoWindowTest, AClientThatGetsNoWindowEndsWithoutRunningItsLoopAndKeepsItsSettings) {
  QuitOnFirstPassHooks hooks;
  gClientHooks = &hooks;
  ClientHarness run;
  run.WriteSettingsFile({{"WindowSize", "1"}, {"MusicVolume", "37"}});
  run.Platform().windowCreationSucceeds = false;
  EXPECT_EQ(run.RunEntry({"ticket", "host", "7000"}), 0);
  // The hooks are a local object, so the global pointer must not outlive them.
  gClientHooks = nullptr;
  EXPECT_EQ(hooks.worldSteps, 0);
  EXPECT_EQ(run.Platform().framesPresented, 0);
  EXPECT_TRUE(run.TracesInOrder({"Morvane Client - the main window could not be created",
                                 "Morvane Client Startup Sequence.", "\nMorvane Client Halted."}));
  // Neither value may be replaced on the way out, although the window the size was meant for never
  // existed.
  const std::string settings = run.Folder().ReadFile("Morvane.ini");
  EXPECT_THAT(settings, ::testing::HasSubstr("WindowSize            = \"1\""));
  EXPECT_THAT(settings, ::testing::HasSubstr("MusicVolume           = \"37\""));
}

TEST(CommandLineTest, ValuesAreSplitAtSpacesCutToTheirFieldsAndThePortIsLeadingDigits) {
  struct Case {
    const char* line;
    const char* ticket;
    const char* host;
    int32_t port;
  };
  const std::string longValue(100, 't');
  const std::string cut(63, 't');
  // The line outlives the table below, which keeps a pointer into it. Each value of 100 characters
  // is cut to 63 and its rest is dropped, so the second value still becomes the host and 5 the
  // port.
  const std::string longLine = longValue + " " + longValue + " 5";
  // The port is read as leading digits: "12ab" gives 12, "port" gives 0, and a number too large
  // for the field stops at INT32_MAX. Repeated spaces separate values once, and values after the
  // third are ignored.
  const Case cases[] = {
      {"", "", "", 0},
      {"TICKET host.example 7000", "TICKET", "host.example", 7000},
      {"   TICKET    10.0.0.1    7000   ", "TICKET", "10.0.0.1", 7000},
      {"TICKET", "TICKET", "", 0},
      {"TICKET host 12ab", "TICKET", "host", 12},
      {"TICKET host port", "TICKET", "host", 0},
      {"TICKET host 99999999999", "TICKET", "host", INT32_MAX},
      {"TICKET host 7000 extra values", "TICKET", "host", 7000},
      {longLine.c_str(), cut.c_str(), cut.c_str(), 5},
  };
  HeadlessPlatform platform;
  // No harness is used here, so the test sets the global platform itself and clears it before the
  // local object goes.
  gPlatform = &platform;
  TempGameFolder folder;
  for (const Case& c : cases) {
    // A new application for each line, so a field that a short line leaves out cannot keep the
    // previous case's value.
    CMorvaneClient app;
    app.ReadCommandLine(c.line);
    EXPECT_EQ(app.LoginTicket(), c.ticket) << c.line;
    EXPECT_EQ(app.ServerHost(), c.host) << c.line;
    EXPECT_EQ(app.serverPort, c.port) << c.line;
  }
  gPlatform = nullptr;
}

TEST_F(ClientTest, AnEmptyCommandLineStillReachesTheTitleScreen) {
  CMorvaneClient& app = harness.Start("");
  EXPECT_EQ(app.ServerHost(), "");
  EXPECT_EQ(app.serverPort, 0);
  EXPECT_TRUE(hooks.titleScreen);
  harness.Frames(1);
  // The total is 1 after one frame, so the start itself has presented none.
  EXPECT_EQ(harness.Platform().framesPresented, 1);
}

TEST_F(ClientTest, WindowSizeAndFullScreenChooseTheMode) {
  struct Case {
    const char* windowSize;
    const char* fullScreen;
    int width;
    bool full;
  };
  // 0 and 1 choose the width, and FullScreen then decides the mode. Any other size, 2 and -3 here,
  // gives 640 in full screen even with FullScreen at 0.
  for (const Case& c : {Case{"0", "0", 640, false}, Case{"1", "0", 800, false}, Case{"1", "1", 800, true},
                        Case{"2", "0", 640, true}, Case{"-3", "0", 640, true}}) {
    SCOPED_TRACE(std::string("WindowSize ") + c.windowSize + " FullScreen " + c.fullScreen);
    ClientHarness run;
    run.WriteSettingsFile({{"WindowSize", c.windowSize}, {"FullScreen", c.fullScreen}});
    run.Start();
    EXPECT_EQ(run.Platform().windowWidth, c.width);
    EXPECT_EQ(run.Platform().fullScreen, c.full);
    ASSERT_NE(gVideoSystem, nullptr);
    EXPECT_EQ(gVideoSystem->IsFullScreen(), c.full);
    EXPECT_EQ(gVideoSystem->PresentMode(), 0);
  }
}

TEST_F(ClientTest, TheFirstF11AfterAStartAt800SetsTheSameSize) {
  harness.WriteSettingsFile({{"WindowSize", "1"}, {"FullScreen", "0"}});
  harness.Start();
  EXPECT_EQ(gVideoSystem->Width(), 800);
  // The first press asks for 800 although the window already has it; only then do the presses
  // alternate between 640 and 800. The setting follows as 1 for 800 and 0 for 640.
  for (int expected : {800, 640, 800}) {
    harness.Key(VK_F11);
    harness.Steps(2);
    EXPECT_EQ(gVideoSystem->Width(), expected);
    EXPECT_EQ(gSettings.windowSize, expected == 800 ? 1 : 0);
  }
  // F11 is used up as a switch and leaves no mark in the key table.
  EXPECT_EQ(harness.App()->keyDown[VK_F11], 0);
}

TEST_F(ClientTest, DisplaySwitchesKeepThePalette) {
  std::string palette(768, '\0');
  // The bytes run from 0 to 63 and start again, so a palette reset to zeros by a display switch
  // would not compare equal.
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<char>(i % 64);
  harness.Folder().WriteFile(DataFilePath("Palette"), palette);
  harness.WriteSettingsFile({{"FullScreen", "0"}});
  harness.Start();
  harness.Frames(1);
  const auto before = harness.Platform().framePalette;
  // Proves that the file's palette reached the frame; without this, two equal but wrong palettes
  // would pass the later comparisons.
  EXPECT_EQ(std::string(before.begin(), before.end()), palette);
  harness.Key(VK_RETURN, true);  // Alt+Enter
  harness.Frames(1);
  EXPECT_TRUE(harness.Platform().fullScreen);
  EXPECT_EQ(gSettings.fullScreen, 1);
  EXPECT_EQ(harness.Platform().framePalette, before);
  // Back to the window and then a size change, both before the next frame. The width of 800 shows
  // that the second key was handled too.
  harness.Key(VK_RETURN, true);
  harness.Key(VK_F11);
  harness.Frames(1);
  EXPECT_FALSE(harness.Platform().fullScreen);
  EXPECT_EQ(harness.Platform().frameWidth, 800);
  EXPECT_EQ(harness.Platform().framePalette, before);
}

TEST_F(ClientTest, EnterWithoutAltAndXWithoutTheContextBitDoNothing) {
  harness.WriteSettingsFile({{"FullScreen", "0"}});
  harness.Start();
  // The last argument holds the context bit that Windows sets while Alt is down; 0 leaves it
  // clear. The Key calls with true send the same keys with Alt held.
  harness.Platform().PushMessage(kMsgSysKeyDown, VK_RETURN, 0);
  harness.Platform().PushMessage(kMsgSysKeyDown, VK_A + ('X' - 'A'), 0);
  harness.Steps(2);
  EXPECT_FALSE(harness.Platform().fullScreen);
  EXPECT_EQ(harness.App()->quit, 0);
  // The same key with Alt sets quit, which shows that the missing bit was what held it back above.
  harness.Key(VK_A + ('X' - 'A'), true);
  harness.Steps(1);
  EXPECT_EQ(harness.App()->quit, 1);
}

// Constructing one makes it the dispatcher's active gump, which the next test asserts before it
// relies on it.
class TopGump : public BaseGump {
public:
  TopGump() : BaseGump(nullptr, 1, EventKey) {}
};

TEST_F(ClientTest, KeysReachTheGumpAndTheTableButMakeCommandsOnlyWithGameKeys) {
  CMorvaneClient& app = harness.Start();
  auto* gump = new TopGump();
  ASSERT_EQ(gGuiEventDispatcher->ActiveGump(), gump);
  harness.Platform().PushMessage(kMsgKeyDown, VK_UP);
  harness.Steps(1);
  EXPECT_EQ(app.keyDown[VK_UP], 1);
  EXPECT_EQ(gGuiEventDispatcher->QueuedEvents(), 1);
  // With gameKeys still 0 the press reaches the key table and the gump's queue but makes no
  // command.
  EXPECT_EQ(app.NextKeyCommand(), 0);

  app.gameKeys = 1;
  harness.Platform().PushMessage(kMsgKeyDown, VK_UP);
  harness.Platform().PushMessage(kMsgKeyDown, VK_SHIFT);            // below Esc: never a command
  harness.Platform().PushMessage(kMsgKeyDown, VK_F12);              // above F5: never a command
  harness.Platform().PushMessage(kMsgKeyDown, VK_A + ('Y' - 'A'));  // no command in the table
  // One step for each of the four messages pushed above.
  harness.Steps(4);
  // Commands come out newest first, so one made by any of the three later keys would appear here
  // in place of north.
  EXPECT_EQ(app.NextKeyCommand(), kKeyCommandNorth);
  EXPECT_EQ(app.NextKeyCommand(), 0);
  harness.Platform().PushMessage(kMsgKeyUp, VK_UP);
  harness.Steps(1);
  EXPECT_EQ(app.keyDown[VK_UP], 0);
}

TEST_F(ClientTest, F9AndF11NeverReachTheGumpsOrTheKeyTable) {
  CMorvaneClient& app = harness.Start();
  new TopGump();
  app.gameKeys = 1;
  harness.Platform().PushMessage(kMsgKeyDown, VK_F9);
  harness.Platform().PushMessage(kMsgKeyDown, VK_F11);
  harness.Steps(2);
  EXPECT_EQ(app.keyDown[VK_F9], 0);
  EXPECT_EQ(app.keyDown[VK_F11], 0);
  // Nothing is queued even though a gump is active, so these two keys are taken before the
  // dispatcher sees them.
  EXPECT_EQ(gGuiEventDispatcher->QueuedEvents(), 0);
  EXPECT_EQ(app.NextKeyCommand(), 0);
  // F9 only leaves a request; the next frame takes the screenshot and clears it, so one press
  // gives one picture.
  EXPECT_EQ(app.screenshotRequest, 1);
  harness.Frames(1);
  EXPECT_EQ(hooks.screenshots, 1);
  EXPECT_EQ(app.screenshotRequest, 0);
}

TEST_F(ClientTest, PageKeysTurnTheChatHistoryAndGoOnToTheGump) {
  CMorvaneClient& app = harness.Start();
  harness.Platform().PushMessage(kMsgKeyDown, VK_PRIOR);
  harness.Platform().PushMessage(kMsgKeyDown, VK_NEXT);
  harness.Steps(2);
  EXPECT_EQ(hooks.history, (std::vector<std::string>{"older", "newer"}));
  // Unlike F9 and F11, the page keys are still entered in the key table after the chat history has
  // used them.
  EXPECT_EQ(app.keyDown[VK_PRIOR], 1);
  EXPECT_EQ(app.keyDown[VK_NEXT], 1);
}

TEST_F(ClientTest, The33rdKeyCommandIsLostAndCommandsComeNewestFirst) {
  CMorvaneClient& app = harness.Start();
  app.gameKeys = 1;
  // 32 presses of Up, then Down: the stack is full when Down arrives.
  for (int i = 0; i < 32; ++i) harness.Platform().PushMessage(kMsgKeyDown, VK_UP);
  harness.Platform().PushMessage(kMsgKeyDown, VK_DOWN);
  harness.Steps(33);
  EXPECT_EQ(app.keyCommandCount, 32);
  // Down would come out first if it had been stored, so 32 norths in a row show that the newest
  // command was dropped and the older ones kept.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(app.NextKeyCommand(), kKeyCommandNorth);
  EXPECT_EQ(app.NextKeyCommand(), 0);
  harness.Platform().PushMessage(kMsgKeyDown, VK_LEFT);
  harness.Platform().PushMessage(kMsgKeyDown, VK_RIGHT);
  harness.Steps(2);
  // Right was pressed last and so is answered first, with Left after it.
  EXPECT_EQ(app.NextKeyCommand(), kKeyCommandEast);
  EXPECT_EQ(app.NextKeyCommand(), kKeyCommandWest);
}

TEST_F(ClientTest, TheKeyboardSchemeChoosesTheTable) {
  struct Case {
    const char* scheme;
    uint32_t key;
    int32_t command;
  };
  // The letter A is attack mode in scheme 0 and west in scheme 1, and the Up arrow, north in
  // scheme 0, has no command in scheme 1. The letter codes are written as an offset from VK_A.
  const Case cases[] = {
      {"0", VK_UP, kKeyCommandNorth},
      {"0", VK_A + ('A' - 'A'), kKeyCommandAttackMode},
      {"0", VK_A + ('S' - 'A'), kKeyCommandSkillBox},
      {"1", VK_A + ('W' - 'A'), kKeyCommandNorth},
      {"1", VK_A + ('A' - 'A'), kKeyCommandWest},
      {"1", VK_UP, kKeyCommandNone},
      {"1", VK_ESCAPE, kKeyCommandOptions},
      {"0", VK_SPACE, kKeyCommandOpenBody},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("scheme ") + c.scheme + " key " + std::to_string(c.key));
    ClientHarness run;
    run.WriteSettingsFile({{"KeyboardScheme", c.scheme}});
    CMorvaneClient& app = run.Start();
    // Without this no key makes a command, and every case would read as none.
    app.gameKeys = 1;
    run.Platform().PushMessage(kMsgKeyDown, c.key);
    run.Steps(1);
    EXPECT_EQ(app.NextKeyCommand(), c.command);
  }
}

TEST_F(ClientTest, TheTitleScreenAdvancesOnceAfterThreeSeconds) {
  harness.Start();
  for (int second = 0; second < 5; ++second) {
    harness.Platform().AdvanceClock(0.999);
    harness.Steps(1);
    // The clock stands at 2.997 s after the third step and at 3.996 s after the fourth, the one
    // with second == 3, so the advance falls there. The fifth step must not add another.
    EXPECT_EQ(hooks.advances, second >= 3 ? 1 : 0) << "after step " << second;
  }
  EXPECT_EQ(hooks.worldSteps, 5);
  // Full screen takes no idle sleep: five frames of 0.999 s cross a whole second twice.
  EXPECT_EQ(harness.App()->perSecondCounter, 2);
}

TEST_F(ClientTest, MinimisingStopsDrawingButTheLoopKeepsStepping) {
  harness.WriteSettingsFile({{"FullScreen", "0"}});
  CMorvaneClient& app = harness.Start();
  harness.Frames(1);
  const int frames = harness.Platform().framesPresented;
  harness.Platform().PushMessage(kMsgSize, kSizeMinimized);
  harness.Steps(1);
  EXPECT_EQ(app.renderEnabled, 0);
  const uint64_t slept = harness.Platform().sleptMilliseconds;
  harness.Steps(3);
  EXPECT_EQ(harness.Platform().framesPresented, frames);
  // Three minimised steps sleep 60 ms together, which keeps a hidden client from spinning at full
  // speed.
  EXPECT_EQ(harness.Platform().sleptMilliseconds, slept + 60);
  EXPECT_EQ(hooks.worldSteps, 4);
  harness.Platform().PushMessage(kMsgSize, kSizeRestored);
  harness.Steps(2);
  EXPECT_EQ(harness.Platform().framesPresented, frames + 1);
  // The two steps after restoring add 2 ms together, so the long sleep ends with the minimised
  // state.
  EXPECT_EQ(harness.Platform().sleptMilliseconds, slept + 62);
}

TEST_F(ClientTest, AModalFrameDrawsStepsAnimationsAndHandlesMessagesButNotTheWorld) {
  CMorvaneClient& app = harness.Start();
  ASSERT_NE(gGuiHost, nullptr);
  const int frames = harness.Platform().framesPresented;
  harness.Platform().PushMessage(kMsgKeyDown, 'A');
  // Called directly and not through the loop: the key message waiting in the queue is handled
  // within this one call.
  gGuiHost->RunModalFrame();
  EXPECT_EQ(harness.Platform().framesPresented, frames + 1);
  EXPECT_EQ(hooks.animationSteps, 1);
  // The world stands still during a modal frame, while the animations are stepped as usual.
  EXPECT_EQ(hooks.worldSteps, 0);
  EXPECT_EQ(app.keyDown['A'], 1);
  gGuiHost->SetGameKeys(true);
  EXPECT_EQ(app.gameKeys, 1);
  harness.Stop();
  EXPECT_EQ(gGuiHost, nullptr);
}

TEST_F(ClientTest, TheSocketLibraryLivesFromTheClientComponentsToTheEnd) {
  // The struct keyword is required because a function has the same name. Passing null as the new
  // action only reads the present one.
  struct sigaction before {};
  sigaction(SIGPIPE, nullptr, &before);
  harness.Start();
  ASSERT_NE(gTcpIpHandler, nullptr);
  // A send to a vanished peer must come back as an error, not end the client.
  struct sigaction during {};
  sigaction(SIGPIPE, nullptr, &during);
  EXPECT_EQ(during.sa_handler, SIG_IGN);
  harness.Stop();
  EXPECT_EQ(gTcpIpHandler, nullptr);
  struct sigaction after {};
  sigaction(SIGPIPE, nullptr, &after);
  // Compared with the handler read before the start, so the shutdown has to put back what it found
  // and not just some default.
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(ClientTest, FullScreenFramesDoNotSleep) {
  harness.WriteSettingsFile({{"FullScreen", "1"}});
  harness.Start();
  // Taken after the start, whose own pause already counts as sleep; only the difference over the
  // three steps matters.
  const uint64_t slept = harness.Platform().sleptMilliseconds;
  harness.Steps(3);
  EXPECT_EQ(harness.Platform().framesPresented, 3);
  EXPECT_EQ(harness.Platform().sleptMilliseconds, slept);
}

TEST_F(ClientTest, ActivationAndTheFrameClearToIndexZero) {
  CMorvaneClient& app = harness.Start();
  harness.Platform().PushMessage(kMsgActivate, kActivateInactive);
  harness.Steps(1);
  EXPECT_EQ(app.windowInactive, 1);
  // The activation state is in the low word and the high word says whether the window is
  // minimised. With the high word set, a comparison of the whole value would miss the active
  // state.
  harness.Platform().PushMessage(kMsgActivate, 0x10000 | kActivateActive);
  harness.Steps(1);
  EXPECT_EQ(app.windowInactive, 0);
  harness.Frames(1);
  EXPECT_EQ(harness.Pixel(0, 0), 0);
  // The last pixel of a 640 x 480 frame; with pixel (0, 0) it covers two opposite corners.
  EXPECT_EQ(harness.Pixel(639, 479), 0);
  EXPECT_EQ(hooks.overlays, 1);
}

TEST_F(ClientTest, MouseMessagesMoveThePointerAndTrackTheRightButton) {
  CMorvaneClient& app = harness.Start();
  harness.Platform().PushMouse(kMsgMouseMove, 123, 45);
  harness.Steps(1);
  EXPECT_EQ(gMouseDevice->x, 123);
  EXPECT_EQ(gMouseDevice->y, 45);
  // Set by hand, so that the press below has something to clear.
  app.rightPressedSinceHeld = 1;
  harness.Platform().PushMouse(kMsgRButtonDown, 10, 10, kMouseRightHeld);
  harness.Steps(1);
  EXPECT_EQ(app.rightHeld, 1);
  EXPECT_EQ(app.rightPressedSinceHeld, 0);
  harness.Platform().PushMouse(kMsgRButtonUp, 10, 10);
  harness.Steps(1);
  EXPECT_EQ(app.rightHeld, 0);
}

TEST_F(ClientTest, DestroyPostsQuitAndRunEnds) {
  CMorvaneClient& app = harness.Start();
  harness.Platform().PushMessage(kMsgDestroy);
  app.Run();
  EXPECT_TRUE(harness.Platform().messages.empty());
  // The loop ended through the quit message that the destroy message posted, not through the
  // application's own quit field.
  EXPECT_EQ(app.quit, 0);
}

TEST_F(ClientTest, RunReturnsAtOnceWhenQuitIsWaiting) {
  CMorvaneClient& app = harness.Start();
  harness.Platform().PostQuitMessage(0);
  app.Run();
  // The loop leaves the waiting quit message in the queue, whereas the destroy test above ends
  // with an empty queue.
  EXPECT_EQ(harness.Platform().messages.size(), 1u);
  EXPECT_EQ(harness.Platform().framesPresented, 0);
}

TEST_F(ClientTest, GameComponentInstallShowsProgressOnTheLaunchConsole) {
  harness.Start();
  const int frames = harness.Platform().framesPresented;
  harness.App()->InstallGameComponents();
  // Twelve texts: a line break, the heading and ten INIT lines at indices 2 to 11. The assertion
  // has to hold before the elements are read.
  ASSERT_EQ(hooks.console.size(), 12u);
  EXPECT_EQ(hooks.console[0], "\n");
  EXPECT_EQ(hooks.console[1], "\nInstalling Game Components...\n");
  EXPECT_EQ(hooks.console[2], "INIT: Particle Manager\n");
  EXPECT_EQ(hooks.console[11], "INIT: Name Cache\n");
  // One frame for each text, so the player sees the console grow while the components load.
  EXPECT_EQ(harness.Platform().framesPresented, frames + 12);
  EXPECT_TRUE(harness.TracesInOrder({"\nInstalling Game Components...", "    Particle Manager", "    Tile Manager",
                                     "    Object Type Manager", "    Name Cache"}));
  harness.App()->UninstallGameComponents();
  // The removal traces "NameCache" without a space, although the installation traces "Name Cache";
  // both spellings are part of what is checked.
  EXPECT_TRUE(harness.TracesInOrder({"    NameCache", "    Particle Manager", "    Object Database Manager"}));
}

TEST_F(ClientTest, ServerNamesMustBePlainFolderNames) {
  CMorvaneClient& app = harness.Start();
  struct Case {
    std::string name;
    bool accepted;
  };
  // Path separators, the two dot names and control characters are refused. 63 characters are
  // accepted and 64 are not, and the empty name is accepted as well.
  const Case cases[] = {
      {"Morvane West", true},
      {"", true},
      {"../escape", false},
      {"a/b", false},
      {"a\\b", false},
      {".", false},
      {"..", false},
      {std::string("a\x01", 2), false},
      {std::string(63, 'n'), true},
      {std::string(64, 'n'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that the trace found for a refused name was written for that name.
    harness.Platform().traces.clear();
    app.SetServerName(c.name);
    EXPECT_EQ(DataSetFolderIsSet(), c.accepted);
    // A refused name also drops the one before it: the last case follows an accepted name and
    // still has to leave the server name empty.
    EXPECT_EQ(app.ServerName(), c.accepted ? c.name : "");
    if (c.accepted) {
      EXPECT_TRUE(harness.Folder().Exists("Data/" + c.name));
    } else {
      EXPECT_FALSE(harness.Platform().traces.empty());
    }
  }
  // "Data/../escape" would have been created here, beside the Data folder.
  EXPECT_FALSE(harness.Folder().Exists("escape"));
}

TEST(WindowClassNameTest, TwentyEightDigitsWithHyphensAfterPositionsKPlusTens) {
  for (unsigned seed = 0; seed < 200; ++seed) {
    const std::string name = GenerateWindowClassName(seed);
    EXPECT_EQ(name, GenerateWindowClassName(seed));
    // Repeats the generator's first draw, which ties the name to the C library's rand: k has to be
    // the first value taken after seeding.
    std::srand(seed);
    const int k = std::rand() % 10;
    std::string digits;
    std::vector<int> hyphensAfter;
    for (char c : name) {
      if (c == '-') {
        // The hyphen's position is stored as the index of the digit just before it, counting
        // digits only.
        hyphensAfter.push_back(static_cast<int>(digits.size()) - 1);
      } else {
        ASSERT_TRUE(c >= '0' && c <= '9') << name;
        digits.push_back(c);
      }
    }
    EXPECT_EQ(digits.size(), 28u) << name;
    std::vector<int> expected = {k, k + 10};
    // With 28 digits the last index is 27, so k = 3 gives hyphens after 3, 13 and 23, while k = 8
    // or 9 gives only two.
    if (k + 20 < 28) expected.push_back(k + 20);
    EXPECT_EQ(hyphensAfter, expected) << name;
  }
}

TEST(MachineIdentifierTest, EightBytesAsUpperCaseHex) {
  const uint8_t address[8] = {0x00, 0x1a, 0x2B, 0xff, 0x10, 0x09, 0x77, 0x88};
  struct Case {
    int length;
    const char* text;
  };
  // Bytes beyond the given length are written as 00: length 6 leaves out 0x77 and 0x88 and still
  // gives 16 digits. Small bytes keep their leading zero, as 0x09 does.
  for (const Case& c : {Case{6, "001A2BFF10090000"}, Case{8, "001A2BFF10097788"}, Case{0, "0000000000000000"}}) {
    char out[kMachineIdentifierLength + 1];
    FormatMachineIdentifier(address, c.length, out);
    EXPECT_STREQ(out, c.text);
  }
}

TEST(PumpPendingMessagesDeathTest, TheQuitMessageShutsDownAndExitsWithZero) {
  // This style runs the test binary again for the child process, so the child does not inherit the
  // state of a forked parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pattern is matched against the child's standard error, which is why the trace echo is
  // turned on before the start.
  EXPECT_EXIT(
      {
        ClientHarness run;
        run.Platform().SetTraceEcho(true);
        CMorvaneClient& app = run.Start();
        run.Platform().PushMouse(kMsgMouseMove, 5, 5);
        run.Platform().PostQuitMessage(0);
        app.PumpPendingMessages();
      },
      ::testing::ExitedWithCode(0), "Morvane Client Halted");
}

TEST(ClientReportErrorDeathTest, AFatalErrorRunsTheClientsShutdownThenTracesAndExitsWithOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The pattern fixes the order: shutdown, INI file, halt and only then the error text, so the
  // settings are written even when the client ends on an error. The doubled backslashes make the
  // parentheses literal in the expression.
  EXPECT_EXIT(
      {
        ClientHarness run;
        run.Platform().SetTraceEcho(true);
        run.Start();
        ReportError("DirectDrawDriver", 94, "Unable to set video mode.");
      },
      ::testing::ExitedWithCode(1),
      "Morvane Client Shutdown Sequence.*Writing INI File.*Morvane Client Halted.*"
      "Error: Unable to set video mode. \\(FILE:DirectDrawDriver LINE:94\\)");
}

TEST_F(ClientTest, PumpPendingMessagesDispatchesEverythingWaiting) {
  CMorvaneClient& app = harness.Start();
  harness.Platform().PushMouse(kMsgMouseMove, 7, 8);
  harness.Platform().PushMessage(kMsgKeyDown, VK_SPACE);
  app.PumpPendingMessages();
  // One call empties the queue of both messages, where the loop tests above allow one step per
  // message, and it presents no frame.
  EXPECT_TRUE(harness.Platform().messages.empty());
  EXPECT_EQ(gMouseDevice->x, 7);
  EXPECT_EQ(app.keyDown[VK_SPACE], 1);
  EXPECT_EQ(harness.Platform().framesPresented, 0);
}

}  // namespace
