/*
 * Defines the audio layer's component pointer, null until a manager is assigned.
 */
#include "audio/components.h"

MusicManager* gMusicManager = nullptr;
