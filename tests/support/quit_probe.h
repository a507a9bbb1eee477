#pragma once
// Stands in for the running system while a test lives, so a quit request (the shell's RequestQuit)
// is seen; the system that ran before comes back at the end.
#include "shell/base_system.h"

class QuitProbe : public BaseSystem {
public:
  QuitProbe() : previous_(gCurrentSystem) { gCurrentSystem = this; }
  ~QuitProbe() override { gCurrentSystem = previous_; }
  QuitProbe(const QuitProbe&) = delete;
  QuitProbe& operator=(const QuitProbe&) = delete;

  bool Requested() const { return quit != 0; }

private:
  BaseSystem* previous_;
};
