#pragma once
// The component pointers of the audio layer (see shell/components.h for the registry's rules).

class MusicManager;

extern MusicManager* gMusicManager;
