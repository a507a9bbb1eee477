#pragma once
// A scripted peer of the link over loopback (127.0.0.1 only), for protocol tests of both sides.
//
//   ScriptedServer server;                     // listens on a free port
//   client.ResetLink(server.Port()); client.BeginConnect("127.0.0.1");
//   server.Accept();                           // the client's connection
//   server.SendHandshake(seed);                // message 1; both scramblers start at seed
//   server.Link().WriteType(kMsgX); ...; server.SendFrame();   // any message, or
//   server.SendRaw(bytes);                     // any bytes at all (malformed frames)
//   auto commands = server.ReceiveCommands();  // the next frame, decoded (peer_command.h)
//
//   ScriptedClient client;                     // for the server's tests
//   client.Connect(port); client.Login("ticket", "0011223344550000");
//   WriteMove(client.Link(), 1); client.SendFrame();
//
// Waits are bounded (poll with a time-out, default 2 s); they never sleep. Everything the peer
// sends is also kept in sentBytes, the raw stream the other side read (seeds for the fuzzer).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "net/packet_stream.h"
#include "support/peer_command.h"

// Waits until descriptor is readable; false on time-out.
bool WaitReadable(int descriptor, int timeoutMs);

class ScriptedPeer {
public:
  static constexpr int kDefaultTimeoutMs = 2000;

  ScriptedPeer(uint32_t incomingTypeOffset, uint32_t outgoingTypeOffset);
  virtual ~ScriptedPeer() = default;

  PacketStream& Link() { return *link_; }
  // Checksum and send of the messages written into Link() since the last frame.
  bool SendFrame();
  // Bytes exactly as given, behind what was sent before.
  bool SendRaw(const std::vector<uint8_t>& bytes);
  // Waits for the next complete frame; true when one arrived, with its checksum checked.
  bool ReceiveFrame(int timeoutMs = kDefaultTimeoutMs);
  // The next frame's commands; empty on time-out.
  std::vector<PeerCommand> ReceiveCommands(int timeoutMs = kDefaultTimeoutMs);
  // Whether the other side closed (a receive saw the end of the stream) within the time.
  bool WaitClosed(int timeoutMs = kDefaultTimeoutMs);

  bool lastChecksumOk = true;
  std::vector<uint8_t> sentBytes;

private:
  std::unique_ptr<PacketStream> link_;
};

class ScriptedServer : public ScriptedPeer {
public:
  // Listens on 127.0.0.1, a port of the system's choice.
  ScriptedServer();
  ~ScriptedServer() override;

  uint16_t Port() const { return port_; }
  // Takes the next connection; false on time-out.
  bool Accept(int timeoutMs = kDefaultTimeoutMs);
  // Writes and sends the handshake (check text, seed), then starts both scramblers at seed.
  bool SendHandshake(uint32_t seed, std::string_view checkText = kHandshakeCheckText);

private:
  int listener_ = -1;
  uint16_t port_ = 0;
};

class ScriptedClient : public ScriptedPeer {
public:
  ScriptedClient();
  // Connects to 127.0.0.1:port and waits for the server's first bytes.
  bool Connect(uint16_t port, int timeoutMs = kDefaultTimeoutMs);
  // Reads the handshake (check text, seed), starts the scramblers and sends the login command.
  bool Login(std::string_view loginTicket, std::string_view machineIdentifier, int timeoutMs = kDefaultTimeoutMs);
};
