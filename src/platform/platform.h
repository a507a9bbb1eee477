#pragma once
// The one interface between the client and the machine: window, messages, clock, system services
// and music. Nothing outside platform/ includes SDL, FluidSynth or a system header for windows,
// sound, clocks or processes. Two backends implement it: SDL2 (the real one) and headless (tests).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/window_messages.h"

// Standard MIDI File playback. The client's music manager keeps its own state machine on top.
class MusicService {
public:
  virtual ~MusicService() = default;
  // Starts the synthesiser and audio output; false when no music can be played.
  virtual bool Start(int channels) = 0;
  virtual void Shutdown() = 0;
  // Keeps a copy of a Standard MIDI File; returns a song handle > 0, or 0 when it does not parse.
  virtual int LoadSong(const uint8_t* data, size_t size) = 0;
  virtual void ReleaseSong(int song) = 0;
  // Starts a song (at the next beat of what plays now when one plays); loop = repeat endlessly.
  virtual bool Play(int song, bool loop) = 0;
  // Stops at once, or at the next beat of the playing song.
  virtual void Stop(bool immediately) = 0;
  virtual bool IsPlaying() = 0;
  // Master volume in hundredths of a decibel (0 = full, negative = quieter).
  virtual void SetMasterVolume(int hundredthsDb) = 0;
};

class Platform {
public:
  virtual ~Platform() = default;

  // ---- window
  // Creates the main window (hidden system pointer is separate) with the client area width x height.
  virtual bool CreateMainWindow(const char* title, int width, int height) = 0;
  virtual void DestroyMainWindow() = 0;
  // Restyles the window for a mode: windowed with a client area of width x height (centred in the
  // work area), or desktop full screen presenting a width x height frame scaled with aspect kept.
  virtual bool SetWindowMode(int width, int height, bool fullScreen) = 0;
  virtual void ShowMainWindow() = 0;
  // Presents an 8-bit frame; palette holds 256 entries of red, green, blue with 6-bit components.
  virtual void PresentFrame(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) = 0;
  virtual void HideSystemPointer() = 0;

  // ---- messages (same meaning as a Windows message queue)
  // Looks at the next message; remove = take it off the queue. False when none is waiting.
  virtual bool PeekMessage(WindowMessage& message, bool remove) = 0;
  // Queues a quit message carrying the exit code.
  virtual void PostQuitMessage(int exitCode) = 0;

  // ---- clock
  virtual uint64_t PerformanceCounter() = 0;
  virtual uint64_t PerformanceFrequency() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;

  // ---- services
  // The trace sink: one formatted line (with its line feed) for the developer, never shown in the window.
  virtual void DebugOutput(const char* text) = 0;
  // A modal system message box; blocks until dismissed where a person can see it.
  virtual void SystemMessageBox(const char* title, const char* text) = 0;
  virtual bool OpenWebAddress(const char* address) = 0;
  // Takes the per-user exclusive lock of that name; false when another process holds it.
  virtual bool AcquireSingleInstance(const char* name) = 0;
  virtual void ReleaseSingleInstance() = 0;
  // The number of running processes whose executable name equals name exactly.
  virtual int CountProcesses(const char* executableName) = 0;
  // The executable name of this process (no folder).
  virtual std::string OwnExecutableName() = 0;
  // The hardware address of the first non-loopback adapter that has one: up to 8 bytes into
  // address, the address length into length. False when the adapter list cannot be read.
  virtual bool HardwareAddress(uint8_t address[8], int& length) = 0;
  // Creates a folder (relative paths are under the working folder); an existing folder is no error.
  virtual bool CreateFolder(const char* path) = 0;
  virtual std::string WorkingFolder() = 0;
  virtual void OsVersion(uint32_t& major, uint32_t& minor) = 0;
  // The socket library's start-up and end; data receives the library's start-up record.
  virtual bool StartSocketLibrary(uint8_t* data, size_t size) = 0;
  virtual void StopSocketLibrary() = 0;

  // ---- music; never null, but Start may fail.
  virtual MusicService& Music() = 0;
};

// The platform the process runs on: set by the program's entry (SDL2) or by a test (headless)
// before anything else runs.
extern Platform* gPlatform;
