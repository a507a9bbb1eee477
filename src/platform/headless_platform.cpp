/*
 * Stands in for a real window, display, clock and music player by keeping state in memory that the
 * caller can inspect. Input is pushed into a message queue and comes out through PeekMessage in
 * the same order, while presented frames, traces and message boxes are stored for later lookup.
 * Unless real time is on, the clock moves only through Sleep and AdvanceClock, so a run does not
 * depend on the machine's speed. The music half logs requests by name and tracks which song would
 * be sounding; Start must succeed before Play can.
 */
#include "platform/headless_platform.h"

#include <cstdio>
#include <cstring>

#include "platform/midi_song.h"

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;

}  // namespace

bool RecordingMusicService::Start(int /*channels*/) {
  calls.emplace_back("Start");
  started = startSucceeds;
  return startSucceeds;
}

void RecordingMusicService::Shutdown() {
  calls.emplace_back("Shutdown");
  started = false;
  EndSong();
}

// The bytes are parsed only to decide whether they are a readable song. Numbers start at 1 because
// 0 means failure, and a failed load uses up no number.
int RecordingMusicService::LoadSong(const uint8_t* data, size_t size) {
  calls.emplace_back("Load");
  MidiSong song;
  if (!song.Read(data, size)) return 0;
  return ++songsLoaded;
}

void RecordingMusicService::ReleaseSong(int song) {
  calls.emplace_back("Release");
  if (song == currentSong) EndSong();
}

bool RecordingMusicService::Play(int song, bool loop) {
  calls.emplace_back("Play");
  // The request is already logged here, so a refused Play still shows in calls, and the song that
  // was playing carries on.
  if (!started || song <= 0 || song > songsLoaded) return false;
  currentSong = song;
  lastLoop = loop;
  playing = true;
  stopAtBeat = false;
  return true;
}

void RecordingMusicService::Stop(bool immediately) {
  calls.emplace_back(immediately ? "Stop" : "StopAtBeat");
  if (immediately) {
    EndSong();
  } else {
    // With nothing playing no stop is left pending; otherwise the song goes on until PassBeat ends
    // it or a new Play cancels the stop.
    stopAtBeat = playing;
  }
}

void RecordingMusicService::PassBeat() {
  if (stopAtBeat) EndSong();
}

void RecordingMusicService::EndSong() {
  playing = false;
  stopAtBeat = false;
  currentSong = 0;
}

void RecordingMusicService::SetMasterVolume(int hundredthsDb) {
  calls.emplace_back("Volume");
  volume = hundredthsDb;
}

HeadlessPlatform::HeadlessPlatform() = default;

bool HeadlessPlatform::CreateMainWindow(const char* title, int width, int height) {
  if (!windowCreationSucceeds) return false;
  windowCreated = true;
  windowShown = true;
  windowTitle = title != nullptr ? title : "";
  windowWidth = width;
  windowHeight = height;
  return true;
}

void HeadlessPlatform::DestroyMainWindow() {
  windowCreated = false;
  windowShown = false;
}

bool HeadlessPlatform::SetWindowMode(int width, int height, bool full) {
  windowWidth = width;
  windowHeight = height;
  fullScreen = full;
  return true;
}

void HeadlessPlatform::PresentFrame(const uint8_t* pixels, int pitch, int width, int height, const uint8_t* palette) {
  // A refused frame leaves the previous picture, the count and the callback untouched.
  if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return;
  frameWidth = width;
  frameHeight = height;
  frame.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row) {
    // Rows are packed without the source's padding: with width 5 and pitch 8, row 2 is read from
    // byte 16 and stored at 10. PixelAt relies on this.
    std::memcpy(&frame[static_cast<size_t>(row) * static_cast<size_t>(width)],
                pixels + static_cast<ptrdiff_t>(row) * pitch, static_cast<size_t>(width));
  }
  // Without a palette the colours of the earlier frame stay in force.
  if (palette != nullptr) std::memcpy(framePalette.data(), palette, framePalette.size());
  ++framesPresented;
  // Called last, so the callback already sees the new frame, palette and count.
  if (onFramePresented) onFramePresented();
}

bool HeadlessPlatform::PeekMessage(WindowMessage& message, bool remove) {
  if (messages.empty()) return false;
  message = messages.front();
  if (remove) messages.pop_front();
  return true;
}

void HeadlessPlatform::PostQuitMessage(int exitCode) {
  // Going through 32 bits keeps a negative code from being sign-extended: -1 is sent as
  // 0xFFFFFFFF.
  PushMessage(kMsgQuit, static_cast<uint64_t>(static_cast<uint32_t>(exitCode)), 0);
}

uint64_t HeadlessPlatform::PerformanceCounter() {
  return realTime_ ? PosixServices::PerformanceCounter() : virtualNanoseconds_;
}

uint64_t HeadlessPlatform::PerformanceFrequency() {
  return kNanosecondsPerSecond;
}

void HeadlessPlatform::Sleep(uint32_t milliseconds) {
  sleptMilliseconds += milliseconds;
  if (realTime_) {
    PosixServices::Sleep(milliseconds);
  } else {
    // Returns at once; sleeping 5 ms adds 5,000,000 to the counter.
    virtualNanoseconds_ += static_cast<uint64_t>(milliseconds) * 1000000ull;
  }
}

void HeadlessPlatform::AdvanceClock(double seconds) {
  // Zero and negative steps are ignored, so the virtual clock cannot run backwards.
  if (seconds > 0.0) virtualNanoseconds_ += static_cast<uint64_t>(seconds * static_cast<double>(kNanosecondsPerSecond));
}

void HeadlessPlatform::DebugOutput(const char* text) {
  if (text == nullptr) return;
  std::string line = text;
  // One trailing newline is dropped because FindTrace compares whole lines exactly; the echo keeps
  // the text as given.
  if (!line.empty() && line.back() == '\n') line.pop_back();
  traces.push_back(std::move(line));
  if (traceEcho_) std::fputs(text, stderr);
}

void HeadlessPlatform::SystemMessageBox(const char* title, const char* text) {
  messageBoxes.push_back({title != nullptr ? title : "", text != nullptr ? text : ""});
}

bool HeadlessPlatform::OpenWebAddress(const char* address) {
  openedAddresses.emplace_back(address != nullptr ? address : "");
  return true;
}

int HeadlessPlatform::CountProcesses(const char* /*executableName*/) {
  return processCount;
}

void HeadlessPlatform::PushMessage(uint32_t kind, uint64_t wParam, int64_t lParam) {
  WindowMessage message;
  message.kind = kind;
  message.wParam = wParam;
  message.lParam = lParam;
  messages.push_back(message);
}

void HeadlessPlatform::PushKey(uint32_t virtualKey, bool alt) {
  const int64_t data = alt ? static_cast<int64_t>(kKeyContextAlt) : 0;
  PushMessage(alt ? kMsgSysKeyDown : kMsgKeyDown, virtualKey, data);
  PushMessage(alt ? kMsgSysKeyUp : kMsgKeyUp, virtualKey, data);
}

void HeadlessPlatform::PushMouse(uint32_t kind, int x, int y, uint32_t keyState) {
  PushMessage(kind, keyState, MousePosition(x, y));
}

int HeadlessPlatform::PixelAt(int x, int y) const {
  // -1 cannot be mistaken for a palette index, which is 0 to 255.
  if (x < 0 || y < 0 || x >= frameWidth || y >= frameHeight) return -1;
  return frame[static_cast<size_t>(y) * static_cast<size_t>(frameWidth) + static_cast<size_t>(x)];
}

// Passing the last hit plus one as from finds the next match, which lets a caller check the order
// of traces.
int HeadlessPlatform::FindTrace(std::string_view text, size_t from) const {
  for (size_t i = from; i < traces.size(); ++i) {
    if (traces[i] == text) return static_cast<int>(i);
  }
  return -1;
}
