/*
 * Holds the shared hooks pointer, null until an implementation is installed.
 */
#include "app/client_hooks.h"

ClientHooks* gClientHooks = nullptr;
