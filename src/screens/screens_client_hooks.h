#pragma once
// The screens' answers to what the main loop and the install sequences drive: the title screen,
// the world's per-pass steps around the network update, and the launch console.
class ScreensClientHooks {
public:
  void CreateTitleScreen();
  bool TitleScreenExists() const;
  void AdvanceTitleScreen();
  // The animation step, the network update, then the particles and effects.
  void StepWorld(float delta);
  void StepAnimations(float delta);
  void AppendLaunchConsole(const char* text);
};
