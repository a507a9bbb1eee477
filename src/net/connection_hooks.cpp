/*
 * Defines the hooks pointer, which ClientServices tests for null before each call.
 */
#include "net/connection_hooks.h"

ConnectionHooks* gConnectionHooks = nullptr;
