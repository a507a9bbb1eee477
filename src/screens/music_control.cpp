/*
 * Defines the shared music pointer, null until an implementation is installed.
 */
#include "screens/music_control.h"

MusicControl* gMusicControl = nullptr;
