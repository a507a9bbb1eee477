/*
 * Defines the application pointer, null until the entry code sets it.
 */
#include "app/components.h"

CMorvaneClient* gApp = nullptr;
