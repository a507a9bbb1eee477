#pragma once
// The backend for tests: no window and no sound. The clock is virtual (it moves only when the
// program sleeps or the test advances it) unless real time is asked for; input comes from a queue
// the test fills; the last presented frame, message boxes, opened addresses and trace lines are
// kept for the test to read.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/posix_services.h"

// Plays nothing; records what the client asked for so tests can check it. Songs are read as the
// real service reads them, so a damaged one is refused here too. A stop at the next beat leaves the
// song playing until the test lets the beat come (PassBeat).
class RecordingMusicService : public MusicService {
public:
  bool Start(int channels) override;
  void Shutdown() override;
  int LoadSong(const uint8_t* data, size_t size) override;
  void ReleaseSong(int song) override;
  bool Play(int song, bool loop) override;
  void Stop(bool immediately) override;
  bool IsPlaying() override { return playing; }
  void SetMasterVolume(int hundredthsDb) override;

  // The playing song reaches its next beat: a stop asked for at the beat takes effect.
  void PassBeat();
  // A song played once reaches its end.
  void EndSong();

  // What Start answers; a test sets false to see the client run without music.
  bool startSucceeds = true;
  bool started = false;
  bool playing = false;
  bool stopAtBeat = false;
  bool lastLoop = false;
  int currentSong = 0;
  int volume = 0;
  int songsLoaded = 0;
  // One entry per call: "Start", "Shutdown", "Load", "Release", "Play", "Stop", "StopAtBeat", "Volume".
  std::vector<std::string> calls;
};

class HeadlessPlatform : public PosixServices {
public:
  HeadlessPlatform();

  bool CreateMainWindow(const char* title, int width, int height) override;
  void DestroyMainWindow() override;
  bool SetWindowMode(int width, int height, bool fullScreen) override;
  void ShowMainWindow() override { windowShown = true; }
  void PresentFrame(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) override;
  void HideSystemPointer() override { pointerHidden = true; }

  bool PeekMessage(WindowMessage& message, bool remove) override;
  void PostQuitMessage(int exitCode) override;

  uint64_t PerformanceCounter() override;
  uint64_t PerformanceFrequency() override;
  void Sleep(uint32_t milliseconds) override;

  void DebugOutput(const char* text) override;
  void SystemMessageBox(const char* title, const char* text) override;
  bool OpenWebAddress(const char* address) override;
  int CountProcesses(const char* executableName) override;

  MusicService& Music() override { return music; }

  // ---- for tests
  void PushMessage(uint32_t kind, uint64_t wParam = 0, int64_t lParam = 0);
  void PushKey(uint32_t virtualKey, bool alt = false);
  void PushMouse(uint32_t kind, int x, int y, uint32_t keyState = 0);
  // Moves the virtual clock on; real-time mode ignores it.
  void AdvanceClock(double seconds);
  void UseRealTime(bool realTime) { realTime_ = realTime; }
  // The palette index of a pixel of the last presented frame; -1 outside it or before any frame.
  int PixelAt(int x, int y) const;
  // Trace lines are kept; echo also writes them to standard error (for death tests).
  void SetTraceEcho(bool echo) { traceEcho_ = echo; }
  // The index of the first trace line equal to text at or after from; -1 when there is none.
  int FindTrace(std::string_view text, size_t from = 0) const;

  struct MessageBoxRecord {
    std::string title;
    std::string text;
  };

  // What CreateMainWindow answers; a test sets false to see a client that gets no window.
  bool windowCreationSucceeds = true;
  bool windowCreated = false;
  bool windowShown = false;
  bool pointerHidden = false;
  bool fullScreen = false;
  int windowWidth = 0;
  int windowHeight = 0;
  std::string windowTitle;
  int framesPresented = 0;
  // Runs after each presented frame, also the frames of a modal box's own loop: a test answers
  // the box from here with messages it pushes.
  std::function<void()> onFramePresented;
  int frameWidth = 0;
  int frameHeight = 0;
  std::vector<uint8_t> frame;  // frameWidth x frameHeight, top row first
  std::array<uint8_t, 768> framePalette{};
  std::vector<MessageBoxRecord> messageBoxes;
  std::vector<std::string> openedAddresses;
  std::vector<std::string> traces;  // one per trace line, its final line feed taken off
  std::deque<WindowMessage> messages;
  // The number of running client processes CountProcesses answers (tests share one machine).
  int processCount = 1;
  uint64_t sleptMilliseconds = 0;
  RecordingMusicService music;

private:
  bool realTime_ = false;
  bool traceEcho_ = false;
  uint64_t virtualNanoseconds_ = 0;
};
