#pragma once
// Start and stop bookkeeping of the running application. The fatal error reporter reaches the
// running system through gCurrentSystem and uses gShutdownDone so the shutdown runs at most once.
#include <cstdint>

class BaseSystem {
public:
  virtual ~BaseSystem() = default;
  // The start-up sequence; the base only does the bookkeeping every system needs.
  virtual bool Init();
  // The shutdown sequence; the base clears the current-system pointer.
  virtual void Shutdown();
  // Whether the system can keep running; nothing in this client ever refuses.
  virtual bool IsRunnable() { return true; }
  // The main loop.
  virtual void Run() {}

  int32_t state = 0;
  // Set to end the main loop after the current pass; only RequestQuit and the system itself set it.
  int32_t quit = 0;

protected:
  // Puts the generators back to their start value, sets state to 1 and becomes the current system.
  void StartSystem();
};

extern BaseSystem* gCurrentSystem;
extern bool gShutdownDone;

// The one way the layers above end the program: the running system's quit flag (nothing while no
// system runs). It lives here so the link, the handlers and the screens all reach it.
void RequestQuit();
