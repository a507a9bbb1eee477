#include "net/client_services.h"

#include <cstdio>

#include "net/components.h"
#include "net/connection_hooks.h"
#include "shell/base_system.h"
#include "shell/system_services.h"

namespace {

constexpr char kLostConnectionText[] = "Lost Connection with Server";
constexpr char kUnableToConnectText[] = "Unable to connect to server!";

template <size_t N>
void CopyField(std::array<char, N>& field, std::string_view text) {
  const size_t length = text.size() < N - 1 ? text.size() : N - 1;
  field.fill('\0');
  text.copy(field.data(), length);
}

void AppendConnectText(const char* text) {
  if (gConnectionHooks != nullptr) gConnectionHooks->AppendConnectText(text);
}

void ShowMessage(const char* text) {
  if (gConnectionHooks != nullptr) gConnectionHooks->ShowMessage(text);
}

}  // namespace

ClientServices::ClientServices() {
  gClientServices = this;
}

ClientServices::~ClientServices() {
  if (destroyed_ != nullptr) *destroyed_ = true;
  if (gClientServices == this) gClientServices = nullptr;
}

void ClientServices::SetServerAddress(std::string_view host, uint16_t port) {
  CopyField(serverHost_, host);
  serverPort_ = port;
}

void ClientServices::SetLoginIdentity(std::string_view loginTicket, std::string_view machineIdentifier) {
  CopyField(loginTicket_, loginTicket);
  CopyField(machineIdentifier_, machineIdentifier);
}

bool ClientServices::TakeRequestSlot() {
  if (requestPending != 0) return false;
  requestPending = 1;
  return true;
}

void ClientServices::StartConnecting() {
  link.ResetLink(serverPort_);
  link.BeginConnect(serverHost_.data());
  linkTimer = 1.0f;
  linkState = LinkState::kConnecting;
  connectSeconds = 0;
}

// ---- the per-pass update

void ClientServices::NetworkUpdate(float delta) {
  saveClock += delta;
  if (saveClock > 1.0f) {
    ++secondsSinceSave;
    saveClock -= 1.0f;
  }
  switch (linkState) {
    case LinkState::kIdle:
      return;
    case LinkState::kConnecting:
      ConnectStep(delta);
      return;
    case LinkState::kLeaving:
      linkTimer += delta;
      linkState = LinkState::kIdle;
      return;
    case LinkState::kConnected:
      break;
  }
  bool destroyed = false;
  destroyed_ = &destroyed;
  ReceiveTick(delta);
  // A handler may have left the server and taken this object with it.
  if (destroyed) return;
  if (LostConnectionTest()) return;
  SendTick(delta);
  destroyed_ = nullptr;
}

void ClientServices::ReceiveTick(float delta) {
  receiveTimer += delta;
  if (receiveTimer < kReceiveInterval) return;
  receiveTimer = 0.0f;
  const bool completed = link.ReceiveStep();
  if (completed && !AcceptNewestFrame()) return;
  // Frames taken in while a modal box ran are dispatched now, without waiting for another one.
  if (!completed && !drainedFrames_) return;
  drainedFrames_ = false;
  DispatchMessages();
}

bool ClientServices::AcceptNewestFrame() {
  if (link.VerifyNewestChecksum()) return true;
  Trace("ClientServices - a received frame failed its checksum");
  link.FailLink();
  return false;
}

bool ClientServices::LostConnectionTest() {
  if (link.IsConnected() || online == 0) return false;
  destroyed_ = nullptr;
  LeaveServer();
  // This object may be gone now: only globals from here on.
  ShowMessage(kLostConnectionText);
  return true;
}

void ClientServices::SendTick(float delta) {
  linkTimer += delta;
  if (linkTimer < kSendInterval) return;
  linkTimer = 0.0f;
  if (gConnectionHooks != nullptr) gConnectionHooks->StepInGameInput();
  if (link.SendLength() == 0) {
    // The rest of a send the socket did not take at once.
    if (link.QueuedOutput() > 0) link.FlushOutgoing();
    return;
  }
  receiveTimer = 1.0f;
  link.ComputeChecksum();
  link.SendPending();
}

void ClientServices::ConnectStep(float delta) {
  linkTimer += delta;
  if (linkTimer >= 1.0f) {
    AppendConnectText(".");
    linkTimer -= 1.0f;
    if (++connectSeconds >= kConnectGiveUpSeconds) {
      ShowMessage(kUnableToConnectText);
      LeaveServer();
      return;
    }
  }
  if (!link.ProbeConnected()) return;
  AppendConnectText("\nConnected!\n");
  linkState = LinkState::kConnected;
  online = 1;
}

// ---- dispatch

void ClientServices::DispatchMessages() {
  if (!link.IsConnected()) return;
  requestPending = 0;
  while (link.HasData(0)) {
    const uint8_t type = link.ReadType();
    if (gConnectionHooks == nullptr) {
      Trace("ClientServices - no handler for message type %d", static_cast<int>(type));
      link.FailLink();
      return;
    }
    // After kEnd the handler may have left the server, so nothing of this object is touched.
    if (gConnectionHooks->DispatchMessage(type, link) == DispatchStep::kEnd) return;
  }
}

void ClientServices::DrainWhileModal() {
  if (linkState != LinkState::kConnected) return;
  // Frames are taken in only while the backlog has room for them; the rest waits in the socket
  // (and behind it in the server's send queue), so a box open for long loses nothing and fails
  // nothing, and the receive ticks after it take in and dispatch the rest in order.
  while (link.ReceiveStepWithinLimit() && AcceptNewestFrame()) drainedFrames_ = true;
}

// ---- leaving

void ClientServices::LeaveServer() {
  linkState = LinkState::kLeaving;
  online = 0;
  if (link.IsConnected()) link.Disconnect();
  linkTimer = 1.0f;
  if (gConnectionHooks == nullptr) return;
  // In the world this uninstalls the client components, this object among them.
  gConnectionHooks->LeaveWorld();
  RequestQuit();
}
