/*
 * Drives the client on a headless platform inside a temporary folder. The constructor installs the
 * platform and resets shared state, Start builds the application and runs its start-up, Steps or
 * Frames turn its loop, and Stop shuts it down. Keys and clicks are only pushed to the platform,
 * so the loop must be stepped before their effect shows. The destructor stops a client that is
 * still running before it puts the previous platform back.
 */
#include "support/client_harness.h"

#include <string>

#include "app/entry.h"
#include "shell/base_system.h"
#include "app/components.h"
#include "shell/system_services.h"

namespace {

// Keeps Frames from hanging when the client stops presenting: Frames(2) gives up after 128 steps.
constexpr int kStepLimitPerFrame = 64;

}  // namespace

ClientHarness::ClientHarness() {
  previousPlatform_ = gPlatform;
  gPlatform = &platform_;
  // Tests run side by side on one machine: each keeps its single-instance lock to itself.
  platform_.SetLockFolder(folder_.Path());
  // Globals outlive a harness, so what an earlier client in this process left behind is cleared
  // here.
  gShutdownDone = false;
  ResetRandomGenerators();
}

ClientHarness::~ClientHarness() {
  if (app_ != nullptr) Stop();
  gPlatform = previousPlatform_;
}

void ClientHarness::WriteSettingsFile(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  std::string text = "[GameGUI]\n";
  for (const auto& [key, value] : values) {
    text.append(key);
    text.append(" = \"");
    text.append(value);
    text.append("\"\n");
  }
  folder_.WriteFile("Morvane.ini", text);
}

int ClientHarness::RunEntry(const std::vector<std::string>& arguments) {
  std::vector<std::string> storage;
  storage.emplace_back("morvane");
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into storage, so they are taken only once it has stopped growing; a
  // reallocation would leave them dangling.
  for (std::string& argument : storage) argv.push_back(argument.data());
  // The closing null follows the argv convention and is not part of the count passed on.
  argv.push_back(nullptr);
  return MorvaneEntry(static_cast<int>(storage.size()), argv.data());
}

CMorvaneClient& ClientHarness::Start(std::string_view commandLine) {
  app_ = std::make_unique<CMorvaneClient>();
  gApp = app_.get();
  app_->ReadCommandLine(commandLine);
  app_->ReadMachineIdentifier();
  app_->Init();
  return *app_;
}

void ClientHarness::Steps(int count) {
  for (int i = 0; i < count && app_ != nullptr; ++i) {
    if (!app_->RunStep()) break;
  }
}

void ClientHarness::Frames(int count) {
  // framesPresented runs on from earlier calls, so the target is relative to it.
  const int target = platform_.framesPresented + count;
  for (int i = 0; i < count * kStepLimitPerFrame && platform_.framesPresented < target; ++i) {
    if (app_ == nullptr || !app_->RunStep()) break;
  }
}

void ClientHarness::Stop() {
  if (app_ == nullptr) return;
  app_->Shutdown();
  app_.reset();
  gApp = nullptr;
}

void ClientHarness::Key(uint32_t virtualKey, bool alt) {
  platform_.PushKey(virtualKey, alt);
}

void ClientHarness::Click(int x, int y, bool right) {
  // The move comes first so that the pointer is already in place at the press; the release no
  // longer reports a held button.
  platform_.PushMouse(kMsgMouseMove, x, y);
  platform_.PushMouse(right ? kMsgRButtonDown : kMsgLButtonDown, x, y, right ? kMouseRightHeld : kMouseLeftHeld);
  platform_.PushMouse(right ? kMsgRButtonUp : kMsgLButtonUp, x, y);
}

bool ClientHarness::TracesInOrder(const std::vector<std::string>& lines) const {
  size_t from = 0;
  for (const std::string& line : lines) {
    const int found = platform_.FindTrace(line, from);
    if (found < 0) return false;
    // Resuming behind the match keeps one trace line from serving two entries: a line listed twice
    // must have been traced twice.
    from = static_cast<size_t>(found) + 1;
  }
  return true;
}
