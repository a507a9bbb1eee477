#pragma once
// One end of the framed, checksummed, scrambled message link: its socket, the frame being built,
// the frame being received, the backlog of complete received frames and the two scrambler states,
// with the typed read and write primitives every message is decoded and encoded with.
//
// Both ends use it. The client's stream starts with the initial incoming/outgoing type offsets;
// the server's stream passes them the other way round and enters the connected state on a socket
// its listener accepted (AttachAccepted).
//
// Incoming frames: one inbox holds the backlog of complete frames (each with its header, its
// payload descrambled in place) and behind it the bytes received but not yet a whole frame. A
// receive step reads the socket once, the rest of the frame and the next frame's header, and
// completes the frame in place: frames are never copied or allocated one by one, and what is not
// asked for stays in the socket.
//
// Outgoing frames: SendPending seals the frame being built (header + payload, scrambled once,
// right then) into a fixed outgoing queue and sends as much of the queue as the socket takes; the
// rest of a partial or would-blocked send waits in the queue and goes first on the next send or
// FlushOutgoing. The send buffer is free for new messages at once, so later writes never touch a
// sealed frame. When the queue has no room, the frame stays unsealed (plain) in the send buffer and
// leaves with a later send.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/tcp_socket.h"
#include "net/wire_constants.h"

// The sizes of a stream's buffers. The defaults are the client's own; a server that holds many
// links at once passes sizes fitted to the frames it takes in and sends.
struct LinkBufferSizes {
  // The longest frame body taken in; a header announcing a longer one fails the link.
  int receive = kPayloadBufferSize;
  // The frame being built (its payload never exceeds kMaxPayloadLength either).
  int send = kPayloadBufferSize;
  // Sealed frames waiting for the socket; never less than one whole frame of the send size.
  int queue = 2 * (kFrameHeaderSize + kMaxPayloadLength);
};

// Whether every byte of text may stand in a text field on the wire (0x09..0x0D, 0x20..0x7E):
// the bytes ReadString takes, so the peer takes them too.
bool IsWireText(std::string_view text);

class PacketStream {
public:
  // Two whole maximal frames fit, so one can wait while the next is sealed.
  static constexpr int kOutgoingQueueSize = 2 * (kFrameHeaderSize + kMaxPayloadLength);

  explicit PacketStream(uint32_t incomingTypeOffset = kInitialIncomingTypeOffset,
                        uint32_t outgoingTypeOffset = kInitialOutgoingTypeOffset,
                        const LinkBufferSizes& sizes = LinkBufferSizes{});
  PacketStream(const PacketStream&) = delete;
  PacketStream& operator=(const PacketStream&) = delete;

  // ---- link
  // Disconnects when connected, clears both frames, the flags, the backlog count, the queue and
  // both scrambler states, keeps the port and makes a fresh non-blocking socket.
  void ResetLink(uint16_t port);
  // Starts connecting to host at the stored port; a refusal other than would-block fails the link.
  void BeginConnect(const char* host);
  // True once the peer's first byte has arrived (connected is set then).
  bool ProbeConnected();
  // The server side: resets the link and enters the connected state on an accepted descriptor.
  void AttachAccepted(int descriptor);
  // Completes at most one frame into the backlog; true when a frame was completed.
  bool ReceiveStep();
  // The same, but a frame that would take the backlog past its limit (kLinkCapacity bytes with
  // the headers) is left where it is, in the inbox or the socket: for taking in frames that will
  // not be dispatched for a while. A lone frame is always taken.
  bool ReceiveStepWithinLimit();
  // True when the backlog is empty or the head frame's bytes sum to its checksum.
  bool VerifyHeadChecksum() const;
  // The same test of the newest frame (the one ReceiveStep just completed), which is the frame to
  // check when older frames still wait unread at the head.
  bool VerifyNewestChecksum() const;
  // Send checksum = 16-bit sum of the payload being built.
  void ComputeChecksum();
  // Seals the frame being built and sends (see above); true when the frame left the send buffer.
  bool SendPending();
  // Sends what waits in the outgoing queue; false on a hard error (the link is failed then).
  bool FlushOutgoing();
  // Queues bytes exactly as given (no header, no scrambling) behind any sealed frames and flushes;
  // for peers that must send malformed frames. False when they do not fit or the link is down.
  bool SendRaw(const uint8_t* bytes, int length);
  // Closes the socket, clears connected and failed and releases the backlog.
  void Disconnect();
  // As Disconnect, but sets failed: nothing is received, sent or probed until ResetLink.
  void FailLink();

  // ---- reads from the head frame; a read never continues into the next frame
  // Whether the head frame holds count more bytes; a head frame read to its end leaves the
  // backlog first (the common case, bytes left in the head frame, is one compare).
  bool HasData(int count) {
    if (readPosition_ < headEnd_) return readPosition_ + count <= headEnd_;
    return NextFrameHasData(count);
  }
  // The unread bytes of the head frame, without moving on to the next frame (0 when none): the
  // bound for a count a message announces.
  int32_t HeadFrameBytesLeft() const { return headEnd_ - readPosition_; }
  uint8_t ReadByte() {
    const uint8_t* bytes = Take(1);
    return bytes != nullptr ? bytes[0] : Underflow("ReadByte - underflow");
  }
  uint8_t ReadType() { return static_cast<uint8_t>(ReadByte() - incomingTypeOffset_); }
  uint16_t ReadShort() {
    const uint8_t* bytes = Take(2);
    return bytes != nullptr ? static_cast<uint16_t>(bytes[0] | bytes[1] << 8) : Underflow("ReadShort - underflow");
  }
  uint32_t ReadInt() {
    const uint8_t* bytes = Take(4);
    if (bytes == nullptr) return Underflow("ReadInt - underflow");
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  }
  double ReadDouble();
  // All three bytes from the head frame: an id cut at the frame's end is an underflow, never
  // completed from the next frame.
  uint32_t ReadId() {
    const uint8_t* bytes = Take(3);
    if (bytes == nullptr) return Underflow("ReadByte - underflow");
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16;
  }
  // Text up to a zero byte: only 0x09..0x0D and 0x20..0x7E may appear; anything else, a missing
  // terminator or no data drops the link and yields the empty text. The text is a copy, so it
  // stays valid whatever later reads do.
  std::string ReadString();

  // ---- writes into the frame being built (never sends)
  void WriteByte(uint8_t value);
  void WriteType(uint8_t type);
  void WriteShort(uint16_t value);
  void WriteInt(uint32_t value);
  // The low 24 bits, low byte first.
  void WriteId(uint32_t value);
  // The text and a zero byte; when it does not fit, the part that does and a terminator in the
  // last byte, then the link is dropped.
  void WriteString(std::string_view text);

  // ---- scrambler and type offsets
  // The handshake's seed starts both keystreams (0 leaves scrambling off).
  void SetScramblerStates(uint32_t receiveState, uint32_t sendState);
  void SetTypeOffsets(uint32_t incoming, uint32_t outgoing);

  // ---- state
  bool IsConnected() const { return connected_ != 0; }
  bool IsFailed() const { return failed_ != 0; }
  uint16_t Port() const { return port_; }
  int SendLength() const { return sendLength_; }
  const uint8_t* SendPayload() const { return sendFrame_.get() + kFrameHeaderSize; }
  uint16_t SendChecksum() const;
  int QueuedOutput() const { return queueEnd_ - queueStart_; }
  int32_t BacklogBytes() const { return backlogBytes_; }
  size_t BacklogCount() const { return static_cast<size_t>(backlogCount_); }
  uint32_t ReceiveScramblerState() const { return receiveState_; }
  uint32_t SendScramblerState() const { return sendState_; }
  uint32_t IncomingTypeOffset() const { return incomingTypeOffset_; }
  uint32_t OutgoingTypeOffset() const { return outgoingTypeOffset_; }
  TcpSocket& Socket() { return socket_; }

private:
  enum class Taken { kFrame, kPartial, kHeld, kFailed };
  bool Receive(bool withinLimit);
  // Takes the whole frame at the start of the inbox's received bytes into the backlog.
  Taken TakeFrame(bool withinLimit);
  // How much the next socket read asks for.
  int32_t WantedBytes() const;
  // One socket read into the inbox's free room; false when nothing came (the link is handled:
  // would-block kept, peer close disconnected, hard error failed).
  bool ReadSocket(bool withinLimit);
  // Moves what the inbox still needs to its start when the room behind it is short.
  void CompactInbox();
  void EnterHead(int32_t start);
  bool NextFrameHasData(int count);
  // The next count bytes of the head frame, the read position moved past them; null when the
  // head frame does not hold them.
  const uint8_t* Take(int count) {
    if (readPosition_ + count > headEnd_ && !HasData(count)) return nullptr;
    const uint8_t* bytes = inbox_.get() + readPosition_;
    readPosition_ += count;
    return bytes;
  }
  // A read past the head frame's end: traced, the link dropped, 0 read.
  uint8_t Underflow(const char* line);
  void ReleaseBacklog();
  bool HasRoom(int count) const { return sendLength_ + count <= maxPayload_; }
  void Append(const uint8_t* bytes, int count);
  // Compacts the queue when needed; true when count more bytes fit.
  bool MakeRoom(int count);
  bool Queue(const uint8_t* bytes, int count);
  void ClearFrames();

  uint32_t incomingTypeOffset_;
  uint32_t outgoingTypeOffset_;
  // The buffers are not cleared when made: every byte is written before it is read, and pages
  // never written cost no memory.
  int receiveCapacity_;
  int sendCapacity_;
  int maxPayload_;
  int queueCapacity_;
  // The inbox: from headStart_ to completeEnd_ the backlog's frames (header, then payload), the
  // head frame read up to readPosition_ and ending at headEnd_; from completeEnd_ to rawEnd_ the
  // bytes received since. With an empty backlog readPosition_ == headEnd_.
  int32_t inboxCapacity_;
  std::unique_ptr<uint8_t[]> inbox_;
  int32_t readPosition_ = 0;
  int32_t headEnd_ = 0;
  int32_t headStart_ = 0;
  int32_t newestStart_ = 0;
  int32_t completeEnd_ = 0;
  int32_t rawEnd_ = 0;
  int32_t backlogCount_ = 0;
  // Header then payload, so that a frame is one contiguous run of bytes.
  std::unique_ptr<uint8_t[]> sendFrame_;
  int32_t sendLength_ = 0;
  int32_t backlogBytes_ = 0;
  uint8_t connected_ = 0;
  uint8_t failed_ = 0;
  uint16_t port_ = 0;
  uint32_t receiveState_ = 0;
  uint32_t sendState_ = 0;
  TcpSocket socket_;
  std::unique_ptr<uint8_t[]> queue_;
  int32_t queueStart_ = 0;
  int32_t queueEnd_ = 0;
};
