/*
 * Defines the shell's two component pointers, both null until installed.
 */
#include "shell/components.h"

SystemTimer* gSystemTimer = nullptr;
SecureDataManager* gSecureDataManager = nullptr;
