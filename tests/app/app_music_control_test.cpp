// The options window's music switch as the application answers it: a service that starts gets a
// manager playing the server's track at the settings' volume; one that cannot start leaves no
// manager and says why in the client's own box; off removes the manager; the volume follows the
// setting on the music manager's scale.
#include "app/app_music_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "audio/components.h"
#include "audio/music_manager.h"
#include "files/settings.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/message_box_gump.h"
#include "net/client_services.h"
#include "net/components.h"
#include "support/headless_test.h"
#include "support/temp_game_folder.h"

namespace {

class AppMusicControlTest : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    gSettings = SettingsRecord{};
    gGuiEventDispatcher = &dispatcher;
    services = std::make_unique<ClientServices>();
    gClientServices = services.get();
  }
  void TearDown() override {
    control.StopMusic();
    while (BaseGump* active = dispatcher.ActiveGump()) active->CloseGump();
    gClientServices = nullptr;
    gGuiEventDispatcher = nullptr;
    gSettings = SettingsRecord{};
    HeadlessTest::TearDown();
  }
  bool Called(const std::string& what) const {
    const auto& calls = platform.music.calls;
    return std::find(calls.begin(), calls.end(), what) != calls.end();
  }

  TempGameFolder folder;
  GuiEventDispatcher dispatcher;
  std::unique_ptr<ClientServices> services;
  AppMusicControl control;
};

TEST_F(AppMusicControlTest, StartingInstallsTheManagerAtTheSettingsVolume) {
  gSettings.musicVolume = 50;
  services->musicTrack = 3;
  ASSERT_TRUE(control.StartMusic());
  ASSERT_NE(gMusicManager, nullptr);
  EXPECT_EQ(gMusicManager->Volume(), 50 * 40 - 3300);
  EXPECT_EQ(gMusicManager->RequestedSong(), 3);
  EXPECT_TRUE(gMusicManager->Repeat());
  control.ApplyVolume(0);
  EXPECT_EQ(gMusicManager->Volume(), -3300);
  EXPECT_EQ(platform.music.volume, -3300);
  control.StopMusic();
  EXPECT_EQ(gMusicManager, nullptr);
  EXPECT_TRUE(Called("Shutdown"));
  // Without a manager a volume change is only the setting's.
  control.ApplyVolume(20);
}

TEST_F(AppMusicControlTest, AServiceThatCannotStartLeavesNoManagerAndTellsThePlayer) {
  platform.music.startSucceeds = false;
  EXPECT_FALSE(control.StartMusic());
  EXPECT_EQ(gMusicManager, nullptr);
  ASSERT_NE(MessageBoxGump::Current(), nullptr);
  EXPECT_EQ(dispatcher.ActiveGump(), MessageBoxGump::Current());
  // The system's own box is for the start-up alone.
  EXPECT_TRUE(platform.messageBoxes.empty());
}

}  // namespace
