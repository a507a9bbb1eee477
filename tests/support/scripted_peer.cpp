/*
 * Plays either end of a link over loopback: the server listens and accepts, the client connects
 * and logs in, and both share the framing in ScriptedPeer. The server passes the two type offsets
 * swapped, since what it receives is what the client sends. Messages are written into the
 * PacketStream, then SendFrame sends them as one frame and keeps a copy in sentBytes. Both sides
 * set their scrambler states from the handshake's seed right after that message, and later frames
 * depend on this order.
 */
#include "support/scripted_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "net/commands.h"
#include "net/traffic_scrambler.h"

bool WaitReadable(int descriptor, int timeoutMs) {
  // poll ignores a negative descriptor and would sit out the whole time-out, so a closed one is
  // answered at once.
  if (descriptor < 0) return false;
  pollfd entry{descriptor, POLLIN, 0};
  // A hang-up or an error also counts, so true can mean that the next read finds the end of the
  // stream.
  return poll(&entry, 1, timeoutMs) > 0;
}

// ---- both sides

ScriptedPeer::ScriptedPeer(uint32_t incomingTypeOffset, uint32_t outgoingTypeOffset)
    : link_(std::make_unique<PacketStream>(incomingTypeOffset, outgoingTypeOffset)) {}

bool ScriptedPeer::SendFrame() {
  const int length = link_->SendLength();
  link_->ComputeChecksum();
  const uint16_t checksum = link_->SendChecksum();
  // A local copy, so scrambling the bytes for sentBytes leaves the link's own state for
  // SendPending.
  uint32_t state = link_->SendScramblerState();
  // What the other side reads: the header and the payload as scrambled.
  const size_t start = sentBytes.size();
  sentBytes.resize(start + kFrameHeaderSize + static_cast<size_t>(length));
  uint8_t* out = sentBytes.data() + start;
  // Length and checksum go low byte first: a length of 300 (0x012C) becomes 2C 01.
  out[0] = static_cast<uint8_t>(length);
  out[1] = static_cast<uint8_t>(length >> 8);
  out[2] = static_cast<uint8_t>(checksum);
  out[3] = static_cast<uint8_t>(checksum >> 8);
  std::memcpy(out + kFrameHeaderSize, link_->SendPayload(), static_cast<size_t>(length));
  // The header stays plain, and a state of 0 means that the payload does too.
  if (state != 0) ScrambleTraffic(out + kFrameHeaderSize, static_cast<size_t>(length), state);
  if (link_->SendPending()) return true;
  // The copy was added before the send, so a failed send takes it out again and sentBytes keeps
  // its earlier frames only.
  sentBytes.resize(start);
  return false;
}

bool ScriptedPeer::SendRaw(const std::vector<uint8_t>& bytes) {
  sentBytes.insert(sentBytes.end(), bytes.begin(), bytes.end());
  return link_->SendRaw(bytes.data(), static_cast<int>(bytes.size()));
}

bool ScriptedPeer::ReceiveFrame(int timeoutMs) {
  // A frame may take several reads; each read waits for its bytes within the time-out.
  while (link_->IsConnected()) {
    if (!WaitReadable(link_->Socket().Handle(), timeoutMs)) return false;
    if (link_->ReceiveStep()) {
      // A wrong checksum does not fail the receive; a test has to look at lastChecksumOk.
      lastChecksumOk = link_->VerifyNewestChecksum();
      return true;
    }
  }
  return false;
}

std::vector<PeerCommand> ScriptedPeer::ReceiveCommands(int timeoutMs) {
  if (!ReceiveFrame(timeoutMs)) return {};
  return DecodeCommands(*link_);
}

bool ScriptedPeer::WaitClosed(int timeoutMs) {
  while (link_->IsConnected()) {
    if (!WaitReadable(link_->Socket().Handle(), timeoutMs)) return false;
    // Frames that still arrive are read and passed over, as only reading reveals the end of the
    // stream. Each arrival starts the time-out anew.
    link_->ReceiveStep();
  }
  return true;
}

// ---- the server side

ScriptedServer::ScriptedServer() : ScriptedPeer(kInitialOutgoingTypeOffset, kInitialIncomingTypeOffset) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, so tests running side by side do not collide;
  // getsockname then tells which it was.
  address.sin_port = 0;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener_, 4) != 0) {
    // port_ stays 0 after a failure, and the destructor closes the descriptor if there is one.
    return;
  }
  socklen_t size = sizeof(address);
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
}

ScriptedServer::~ScriptedServer() {
  if (listener_ >= 0) close(listener_);
}

bool ScriptedServer::Accept(int timeoutMs) {
  if (!WaitReadable(listener_, timeoutMs)) return false;
  const int descriptor = accept(listener_, nullptr, nullptr);
  if (descriptor < 0) return false;
  Link().AttachAccepted(descriptor);
  return Link().IsConnected();
}

bool ScriptedServer::SendHandshake(uint32_t seed, std::string_view checkText) {
  Link().WriteType(kMsgHandshake);
  Link().WriteString(checkText);
  Link().WriteInt(seed);
  const bool sent = SendFrame();
  // Set only after the send, because the client learns the seed from this very message and could
  // not unscramble it.
  Link().SetScramblerStates(seed, seed);
  return sent;
}

// ---- the client side

ScriptedClient::ScriptedClient() : ScriptedPeer(kInitialIncomingTypeOffset, kInitialOutgoingTypeOffset) {}

bool ScriptedClient::Connect(uint16_t port, int timeoutMs) {
  Link().ResetLink(port);
  Link().BeginConnect("127.0.0.1");
  // The server must send something first: one that accepts but stays silent lets this time out.
  return WaitReadable(Link().Socket().Handle(), timeoutMs) && Link().ProbeConnected();
}

bool ScriptedClient::Login(std::string_view loginTicket, std::string_view machineIdentifier, int timeoutMs) {
  if (!ReceiveFrame(timeoutMs) || Link().ReadType() != kMsgHandshake) return false;
  // Read only to get to the seed, which follows the check text.
  Link().ReadString();
  const uint32_t seed = Link().ReadInt();
  // Has to come before the login is sent, since the server already expects that frame scrambled
  // from the seed.
  Link().SetScramblerStates(seed, seed);
  WriteLogin(Link(), loginTicket, machineIdentifier);
  return SendFrame();
}
