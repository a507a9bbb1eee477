/*
 * Defines the one shared platform pointer, null until startup sets it.
 */
#include "platform/platform.h"

Platform* gPlatform = nullptr;
