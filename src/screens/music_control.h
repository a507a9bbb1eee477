#pragma once
// What the options window asks of the music, which the application owns (the music manager sits
// beside the screens, not below them). The application installs one implementation in
// gMusicControl at start-up; while it is null the options change the settings alone.
#include <cstdint>

class MusicControl {
public:
  virtual ~MusicControl() = default;

  // Music switched on: the music manager is installed when none exists, its songs loaded, the
  // volume of the settings applied and the server's current track played looping. False when the
  // music service cannot start (the player is told why in a message box, and no manager is left).
  virtual bool StartMusic() = 0;
  // Music switched off: the music manager is shut down and removed.
  virtual void StopMusic() = 0;
  // The "MusicVolume" setting changed: the manager, when it exists, takes its volume.
  virtual void ApplyVolume(int32_t setting) = 0;
};

extern MusicControl* gMusicControl;
