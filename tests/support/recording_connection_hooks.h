#pragma once
// Connection hooks for tests: records the console text, the message boxes and the dispatched types
// (a quit request is the shell's RequestQuit: see QuitProbe). Types in `understood` are read as
// messages without fields; any other type is treated as unknown (the link failed, the dispatch
// ended), as the real table does.
#include <set>
#include <string>
#include <vector>

#include "net/connection_hooks.h"

class RecordingConnectionHooks : public ConnectionHooks {
public:
  DispatchStep DispatchMessage(uint8_t type, PacketStream& link) override;
  void AppendConnectText(const char* text) override { console += text; }
  void ShowMessage(const char* text) override { messages.emplace_back(text); }
  void StepInGameInput() override {}
  bool LeaveWorld() override { return false; }

  std::set<uint8_t> understood;
  std::vector<uint8_t> dispatched;
  std::string console;
  std::vector<std::string> messages;
};
