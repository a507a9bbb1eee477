#pragma once
// What the application's main loop, window procedure and install sequences drive in the layers
// above the shell (screens, world, network): the title screen, the world's per-pass steps, the
// overlays and screenshot of a frame, the chat history keys and the launch console. The layer
// that owns those parts installs one implementation in gClientHooks; while it is null the loop
// runs on its own and those steps are skipped.
class ClientHooks {
public:
  virtual ~ClientHooks() = default;

  virtual void CreateTitleScreen() = 0;
  virtual bool TitleScreenExists() = 0;
  // Closes the title screen and opens the connecting screen.
  virtual void AdvanceTitleScreen() = 0;

  // One pass of the main loop after the GUI events: the animation step (every 0.1 s of delta),
  // the network update, then the particles and effects.
  virtual void StepWorld(float delta) = 0;
  // The animation step alone (every 0.1 s of delta), for modal loops, which read no server messages.
  virtual void StepAnimations(float delta) = 0;
  // Inside a locked frame: the projectiles, particles and effects over the in-game screen.
  virtual void DrawWorldOverlays() = 0;
  // Saves the locked frame as the next screenshot.
  virtual void TakeScreenshot() = 0;

  // Page Up / Page Down: the chat box's history, when the chat box exists.
  virtual void ChatHistory(bool older) = 0;
  // Appends text to the launch console shown while the game components load.
  virtual void AppendLaunchConsole(const char* text) = 0;
};

extern ClientHooks* gClientHooks;
