#pragma once
// Runs the client on the headless backend in a temporary game folder: the entry or the start-up
// with its frames, injected keys and clicks, the presented frame and the trace lines.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless_platform.h"
#include "app/morvane_client.h"
#include "support/temp_game_folder.h"

class ClientHarness {
public:
  ClientHarness();
  ~ClientHarness();
  ClientHarness(const ClientHarness&) = delete;
  ClientHarness& operator=(const ClientHarness&) = delete;

  HeadlessPlatform& Platform() { return platform_; }
  const TempGameFolder& Folder() const { return folder_; }

  // Writes "Morvane.ini" with a "GameGUI" section holding these keys and values.
  void WriteSettingsFile(std::initializer_list<std::pair<std::string_view, std::string_view>> values);

  // The program's entry with these arguments (the program name is added in front).
  int RunEntry(const std::vector<std::string>& arguments);

  // Builds the application object as the entry does and runs its start-up (not the main loop).
  CMorvaneClient& Start(std::string_view commandLine = "");
  CMorvaneClient* App() { return app_.get(); }
  // Steps of the main loop (a waiting message, or one pass); stops early at the quit message.
  void Steps(int count);
  // Steps until count more frames were presented (or a step limit is reached).
  void Frames(int count);
  // The shutdown sequence, then the application object is destroyed.
  void Stop();

  void Key(uint32_t virtualKey, bool alt = false);
  void Click(int x, int y, bool right = false);

  const std::vector<std::string>& Traces() const { return platform_.traces; }
  // Whether every line appears in the trace in the given order (other lines may come between).
  bool TracesInOrder(const std::vector<std::string>& lines) const;
  int Pixel(int x, int y) const { return platform_.PixelAt(x, y); }

private:
  TempGameFolder folder_;
  HeadlessPlatform platform_;
  ::Platform* previousPlatform_ = nullptr;
  std::unique_ptr<CMorvaneClient> app_;
};
