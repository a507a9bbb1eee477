/*
 * Holds the process-wide creation state, which starts out as Reset() leaves it.
 */
#include "screens/creation_state.h"

CreationState gCreationState;
