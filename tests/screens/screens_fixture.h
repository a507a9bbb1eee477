#pragma once
// The screens on the GUI fixture: the hand-made shapes and font, the dispatcher and a recording
// host, plus a recording application link and a clean slate of the screens' process-wide state.
#include <string>
#include <vector>

#include "gui/gui_fixture.h"
#include "screens/application_link.h"
#include "support/quit_probe.h"

class RecordingApplication : public ApplicationLink {
public:
  std::string_view CharacterName() override { return characterName; }
  void SetCharacterName(std::string_view name) override { characterName.assign(name); }
  std::string_view ServerName() override { return serverName; }
  void SetServerName(std::string_view name) override { serverName.assign(name); }
  void PlayTitleSong() override { ++titleSongs; }
  void InstallGameComponents() override { ++gameInstalls; }
  bool GameComponentsInstalled() override { return gameInstalls > 0; }
  void UninstallClientComponents() override { ++clientUninstalls; }

  std::string characterName;
  std::string serverName;
  int titleSongs = 0;
  int gameInstalls = 0;
  int clientUninstalls = 0;
};

class ScreensTest : public GuiTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Clears the frame, draws all gumps and runs the queued events, as one pass of the main loop.
  void Frame(float delta = 0.0f);
  // The active top-level gump's id (0 when none).
  int32_t ActiveId() const;
  // A press and a release at the point, then one frame.
  void ClickAt(int x, int y);
  // A key with its typed character, then one frame.
  void Type(uint32_t vk, uint8_t typed);
  void TypeText(const char* text);

  RecordingApplication app;
  QuitProbe quit;
};
