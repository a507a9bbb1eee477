#pragma once
// The real backend: an SDL2 window showing the 8-bit frame, SDL events turned into the window
// messages the client is written against, and FluidSynth music.
#include <SDL.h>

#include <array>
#include <deque>
#include <vector>

#include "platform/posix_services.h"
#include "platform/sdl/sdl_music.h"

// The Windows virtual-key code of an SDL key; 0 for a key the client has no code for.
uint32_t SdlKeyToVirtualKey(SDL_Keycode key);

// Where a frame of frameWidth x frameHeight goes in an output of outputWidth x outputHeight when
// scaled: the largest whole factor that fits, else the largest factor that keeps the aspect,
// centred.
SDL_Rect ScaledFrameRect(int frameWidth, int frameHeight, int outputWidth, int outputHeight);

// Whether the client may open its window on SDL's video driver named driver: not on a driver
// that shows nothing ("offscreen", "dummy"), which SDL falls back to where there is no display,
// unless requested (SDL's video driver hint) names that driver.
bool VideoDriverAcceptable(const char* driver, const char* requested);

// Turns SDL events into window messages, in the order the platform's own queue would hold them.
class SdlEventTranslator {
public:
  // Appends the messages one event stands for. frameRect maps window to frame coordinates.
  void Translate(const SDL_Event& event, const SDL_Rect& frameRect, int frameWidth, int frameHeight,
                 std::deque<WindowMessage>& out);

private:
  void TranslateKey(const SDL_KeyboardEvent& key, std::deque<WindowMessage>& out);
  void TranslateText(const SDL_TextInputEvent& text, std::deque<WindowMessage>& out);
  void TranslateWindow(const SDL_WindowEvent& window, std::deque<WindowMessage>& out);
  uint32_t ButtonState() const;
  int64_t FramePosition(int x, int y, const SDL_Rect& frameRect, int frameWidth, int frameHeight) const;

  bool altHeld_ = false;
  bool shiftHeld_ = false;
  bool ctrlHeld_ = false;
  bool leftHeld_ = false;
  bool rightHeld_ = false;
};

class SdlPlatform : public PosixServices {
public:
  SdlPlatform();
  ~SdlPlatform() override;

  bool CreateMainWindow(const char* title, int width, int height) override;
  void DestroyMainWindow() override;
  bool SetWindowMode(int width, int height, bool fullScreen) override;
  void ShowMainWindow() override;
  void PresentFrame(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) override;
  void HideSystemPointer() override;

  bool PeekMessage(WindowMessage& message, bool remove) override;
  void PostQuitMessage(int exitCode) override;

  void DebugOutput(const char* text) override;
  void SystemMessageBox(const char* title, const char* text) override;
  bool OpenWebAddress(const char* address) override;

  MusicService& Music() override { return music_; }

  // ---- for the real-window test
  SDL_Window* Window() const { return window_; }
  // Draws the last presented frame again into the renderer and reads it back as 0xAARRGGBB
  // pixels of the frame's size; false when there is nothing to read.
  bool ReadBackFrame(std::vector<uint32_t>& pixels);

private:
  bool EnsureTexture(int width, int height);
  SDL_Rect FrameRect();
  void PaceFrames();
  static constexpr uint64_t kMinFrameMilliseconds = 8;  // at most 125 frames a second
  uint64_t lastPresent_ = 0;
  void RenderLastFrame();
  void CentreWindow();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool videoStarted_ = false;
  bool fullScreen_ = false;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::deque<WindowMessage> queue_;
  SdlEventTranslator translator_;
  SdlMusic music_;
};
