#pragma once
// The component "Client Services": the one connection to the game server. It owns the link, drives
// it once per main-loop pass (the connection attempt, one received frame per 50 ms handed to the
// dispatcher, everything written since the last send as one frame per 200 ms, the lost-connection
// test) and leaves the server. It also holds the values that windows and server messages share.
//
// Upward calls (handlers, console, message boxes, the in-game screen, the application) go through
// gConnectionHooks. Leaving the server while in the world uninstalls the client components, which
// destroys this object: operations that can lead there touch nothing of it afterwards.
#include <array>
#include <cstdint>
#include <string_view>

#include "net/chat_channels.h"
#include "net/packet_stream.h"
#include "net/store_product.h"

enum class LinkState : int32_t { kIdle = 0, kConnecting = 1, kConnected = 2, kLeaving = 3 };

class ClientServices {
public:
  static constexpr float kReceiveInterval = 0.05f;
  static constexpr float kSendInterval = 0.2f;
  static constexpr int32_t kConnectGiveUpSeconds = 10;
  static constexpr size_t kTextFieldSize = 64;

  // Publishes gClientServices; the destructor clears it.
  ClientServices();
  ~ClientServices();
  ClientServices(const ClientServices&) = delete;
  ClientServices& operator=(const ClientServices&) = delete;

  // The values of the command line the connection uses (cut to 63 bytes). The ticket is a
  // secret: it is only ever written into the login command, never traced.
  void SetServerAddress(std::string_view host, uint16_t port);
  void SetLoginIdentity(std::string_view loginTicket, std::string_view machineIdentifier);

  // The connecting screen opens: a fresh link to the server's address, the attempt started.
  void StartConnecting();
  // Once per main-loop pass with the frame time.
  void NetworkUpdate(float delta);
  void ConnectStep(float delta);
  // Every message of the backlog, through gConnectionHooks.
  void DispatchMessages();
  // Ends the connection and the program (see the header's note on destruction).
  void LeaveServer();
  // While a modal box runs: received frames still enter the backlog (verified as they complete)
  // as long as it has room, so the server's frames keep flowing; nothing is dispatched or sent.
  // What the backlog has no room for stays in the socket until the box has closed.
  void DrainWhileModal();

  // Throttled requests: true (and the flag set) when the caller may send one now.
  bool TakeRequestSlot();

  PacketStream& Link() { return link; }
  const char* ServerHost() const { return serverHost_.data(); }
  uint16_t ServerPort() const { return serverPort_; }
  const char* LoginTicket() const { return loginTicket_.data(); }
  const char* MachineIdentifier() const { return machineIdentifier_.data(); }

  // ---- fields
  int32_t burdenNoticeCountdown = 0;
  float pickUpInterval = 0.0f;
  float linkTimer = 0.0f;
  LinkState linkState = LinkState::kIdle;
  float receiveTimer = 0.0f;
  PacketStream link;
  int32_t online = 0;
  int32_t connectSeconds = 0;
  int32_t dialogOpen = 0;
  int32_t chatChannel = kChannelNormal;
  int32_t requestPending = 0;
  float saveClock = 0.0f;
  int32_t secondsSinceSave = 0;
  int32_t selectedCharacterSlot = 0;
  int32_t tokenBalance = 0;
  // The last track the server chose; music switched on later starts with it.
  int32_t musicTrack = 0;
  ProductCatalogue productCatalogue;
  uint8_t purchaseInProgress = 0;
  uint8_t storeEnabled = 1;

private:
  void ReceiveTick(float delta);
  // True when the update must end (the link was lost and the server left).
  bool LostConnectionTest();
  void SendTick(float delta);
  // The frame ReceiveStep just completed is checked before anything reads it; a mismatch drops
  // the link. True when it may be dispatched.
  bool AcceptNewestFrame();

  std::array<char, kTextFieldSize> serverHost_{};
  std::array<char, kTextFieldSize> loginTicket_{};
  std::array<char, kTextFieldSize> machineIdentifier_{};
  uint16_t serverPort_ = 0;
  // Frames came in during a modal box and wait for the next receive tick's dispatch.
  bool drainedFrames_ = false;
  // Set by the destructor when an operation on the stack must stop touching this object.
  bool* destroyed_ = nullptr;
};
