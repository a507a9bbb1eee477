/*
 * Tracks the running system through one global pointer, which StartSystem sets and Shutdown
 * clears.
 */
#include "shell/base_system.h"

#include "shell/system_services.h"

BaseSystem* gCurrentSystem = nullptr;
bool gShutdownDone = false;

bool BaseSystem::Init() {
  StartSystem();
  return true;
}

void BaseSystem::Shutdown() {
  // Shutting down a system that is not current leaves the pointer alone.
  if (gCurrentSystem == this) gCurrentSystem = nullptr;
}

void RequestQuit() {
  if (gCurrentSystem != nullptr) gCurrentSystem->quit = 1;
}

void BaseSystem::StartSystem() {
  ResetRandomGenerators();
  state = 1;
  gCurrentSystem = this;
}
