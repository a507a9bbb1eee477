#pragma once
// What the connection reaches above the link library: the message handlers, the connecting
// screen's console, the modal message box, the in-game screen and the application's component
// groups (the quit flag is the shell's RequestQuit). The layer that owns those installs one implementation in
// gConnectionHooks; while it is null the connection runs alone: every received type ends the dispatch as unknown, texts
// and boxes go nowhere, and leaving only moves the connection's own state.
#include <cstdint>

class PacketStream;

enum class DispatchStep {
  kContinue,  // the message was read; the next one may follow
  kEnd,       // stop dispatching this frame (the handler ended it, or the type was not understood)
};

class ConnectionHooks {
public:
  virtual ~ConnectionHooks() = default;

  // Runs the handler of a logical message type, which reads exactly its fields from link. An
  // unknown type (or one without a handler) must drop the link and answer kEnd. A handler that
  // leaves the server (which may destroy the connection) must answer kEnd.
  virtual DispatchStep DispatchMessage(uint8_t type, PacketStream& link) = 0;
  // Appends text to the connecting screen's console (no line break added).
  virtual void AppendConnectText(const char* text) = 0;
  // Shows an "Ok" message box and returns when the player has closed it.
  virtual void ShowMessage(const char* text) = 0;
  // Right before the batched send: the in-game screen's input step, when that screen exists.
  virtual void StepInGameInput() = 0;
  // Leaving the server: true when the player was in the world, in which case the departure was
  // written to the chat log, the in-game screen closed and the game and client components
  // uninstalled (which destroys the connection).
  virtual bool LeaveWorld() = 0;
};

extern ConnectionHooks* gConnectionHooks;
