#pragma once
// The options window's music switch, answered by the application, which owns the music manager.
#include "screens/music_control.h"

class AppMusicControl : public MusicControl {
public:
  bool StartMusic() override;
  void StopMusic() override;
  void ApplyVolume(int32_t setting) override;
};
