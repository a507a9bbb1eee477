/*
 * Defines the global client hooks pointer, which starts out null.
 */
#include "shell/app/client_hooks.h"

ClientHooks* gClientHooks = nullptr;
