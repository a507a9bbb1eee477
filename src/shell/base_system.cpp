#include "shell/base_system.h"

#include "shell/system_services.h"

BaseSystem* gCurrentSystem = nullptr;
bool gShutdownDone = false;

bool BaseSystem::Init() {
  StartSystem();
  return true;
}

void BaseSystem::Shutdown() {
  if (gCurrentSystem == this) gCurrentSystem = nullptr;
}

void BaseSystem::StartSystem() {
  ResetRandomGenerators();
  state = 1;
  gCurrentSystem = this;
}
