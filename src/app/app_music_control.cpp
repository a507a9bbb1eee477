#include "app/app_music_control.h"

#include "audio/components.h"
#include "audio/music_manager.h"
#include "files/data_file_path.h"
#include "files/settings.h"
#include "gui/message_box_gump.h"
#include "net/client_services.h"
#include "net/components.h"

bool AppMusicControl::StartMusic() {
  if (gMusicManager == nullptr) {
    gMusicManager = new MusicManager();
    if (!gMusicManager->Enabled()) {
      // The service did not start: no half-made manager stays behind, and the player hears why
      // in the client's own box (the game goes on silent).
      delete gMusicManager;
      gMusicManager = nullptr;
      new MessageBoxGump(kMusicErrorText, MessageBoxGump::kModeOk, 0);
      return false;
    }
    gMusicManager->LoadSongs(DataFilePath("Music"));
  }
  gMusicManager->SetVolume(MusicVolumeFromSetting(gSettings.musicVolume));
  const int32_t track = gClientServices != nullptr ? gClientServices->musicTrack : 0;
  gMusicManager->PlayByNumber(track, true);
  return true;
}

void AppMusicControl::StopMusic() {
  delete gMusicManager;
  gMusicManager = nullptr;
}

void AppMusicControl::ApplyVolume(int32_t setting) {
  if (gMusicManager != nullptr) gMusicManager->SetVolume(MusicVolumeFromSetting(setting));
}
