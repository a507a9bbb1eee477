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
  // Over the drawn GUI, while in the world: the particles and lightning over the view, then the
  // dragged object under the pointer.
  void DrawWorldOverlays();
  // The locked frame as the next screenshot, reported in the current text view.
  void TakeScreenshot();
  // Page Up (older) / Page Down: the open chat box's history.
  void ChatHistory(bool older);
  void AppendLaunchConsole(const char* text);
};
