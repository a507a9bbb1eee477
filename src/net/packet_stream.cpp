/*
 * Moves length-prefixed, checksummed frames between a TCP socket and typed reads and writes. A
 * receive step adds socket bytes to the inbox and takes a whole frame into the backlog,
 * descrambled in place; the read methods then walk the head frame and drop it once they look past
 * its end. Writes fill the send buffer, after which the caller runs ComputeChecksum and then
 * SendPending, which scrambles only the queued copy. Checksums cover the plain payload and are
 * compared only in the Verify methods. ResetLink or AttachAccepted has to come first on each new
 * link.
 */
#include "net/packet_stream.h"

#include <algorithm>
#include <cstring>

#include "net/traffic_scrambler.h"
#include "shell/system_services.h"

namespace {

uint16_t LoadShort(const uint8_t* bytes) {
  // Low byte first: the bytes 0x34 0x12 load as 0x1234.
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void StoreShort(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

bool IsTextByte(uint8_t byte) {
  return (byte >= 0x09 && byte <= 0x0D) || (byte >= 0x20 && byte <= 0x7E);
}

// The inbox's size: a backlog at its limit even of one-byte frames (each with its header) and room
// behind it for two whole frames, so the next frame can always be completed and only the limit
// itself ever fails the link. Pages never written cost no memory.
int32_t InboxCapacity(int receiveCapacity) {
  return (1 + kFrameHeaderSize) * kLinkCapacity + 2 * (kFrameHeaderSize + std::min(receiveCapacity, kMaxPayloadLength));
}

// A frame in the inbox: its header's checksum against its (descrambled) payload.
bool FrameChecksumMatches(const uint8_t* frame) {
  return PayloadChecksum(frame + kFrameHeaderSize, LoadShort(frame)) == LoadShort(frame + 2);
}

}  // namespace

bool IsWireText(std::string_view text) {
  for (const char c : text) {
    if (!IsTextByte(static_cast<uint8_t>(c))) return false;
  }
  return true;
}

// Sizes are raised to at least 1 and the queue to at least one full frame; with less, MakeRoom
// could never succeed for a maximal frame and SendPending would keep refusing it. Later
// initializers use earlier members, so the declaration order in the class matters.
PacketStream::PacketStream(uint32_t incomingTypeOffset, uint32_t outgoingTypeOffset, const LinkBufferSizes& sizes)
    : incomingTypeOffset_(incomingTypeOffset),
      outgoingTypeOffset_(outgoingTypeOffset),
      receiveCapacity_(std::max(1, sizes.receive)),
      sendCapacity_(std::max(1, sizes.send)),
      maxPayload_(std::min(sendCapacity_, kMaxPayloadLength)),
      queueCapacity_(std::max(sizes.queue, kFrameHeaderSize + maxPayload_)),
      inboxCapacity_(InboxCapacity(receiveCapacity_)),
      inbox_(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(inboxCapacity_))),
      sendFrame_(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(kFrameHeaderSize + sendCapacity_))),
      queue_(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(queueCapacity_))) {
  // The buffer starts uninitialized, and SendChecksum may read the header before any
  // ComputeChecksum.
  StoreShort(sendFrame_.get(), 0);
  StoreShort(sendFrame_.get() + 2, 0);
}

// ---- link

void PacketStream::ClearFrames() {
  // The backlog count and inbox offsets are left alone here, so callers run ReleaseBacklog first.
  // The type offsets survive as well: a link that needs different ones must call SetTypeOffsets.
  StoreShort(sendFrame_.get(), 0);
  StoreShort(sendFrame_.get() + 2, 0);
  sendLength_ = 0;
  connected_ = 0;
  failed_ = 0;
  backlogBytes_ = 0;
  receiveState_ = 0;
  sendState_ = 0;
  queueStart_ = 0;
  queueEnd_ = 0;
}

void PacketStream::ResetLink(uint16_t port) {
  if (connected_ != 0) Disconnect();
  ReleaseBacklog();
  ClearFrames();
  port_ = port;
  socket_.Create();
  socket_.SetNonBlocking();
}

void PacketStream::BeginConnect(const char* host) {
  connected_ = 0;
  if (failed_ != 0) return;
  if (!socket_.Connect(host, port_) && !socket_.LastErrorIsWouldBlock()) failed_ = 1;
}

bool PacketStream::ProbeConnected() {
  if (failed_ != 0) return false;
  // Peek gives 0 for a closed peer and -1 for an error; both mean "not connected" here and leave
  // failed_ unset. Sending needs connected_, so on a connecting stream the peer has to speak
  // first.
  if (socket_.Peek() != 1) return false;
  connected_ = 1;
  failed_ = 0;
  return true;
}

void PacketStream::AttachAccepted(int descriptor) {
  if (connected_ != 0) Disconnect();
  ReleaseBacklog();
  ClearFrames();
  socket_.Adopt(descriptor);
  connected_ = socket_.IsOpen() ? 1 : 0;
}

void PacketStream::ReleaseBacklog() {
  readPosition_ = headEnd_ = headStart_ = newestStart_ = completeEnd_ = rawEnd_ = 0;
  backlogCount_ = 0;
  backlogBytes_ = 0;
}

void PacketStream::Disconnect() {
  // Queued output and the frame being built stay in their buffers. With connected_ at 0 they
  // cannot be sent, and the next ResetLink or AttachAccepted discards them.
  socket_.Close();
  connected_ = 0;
  failed_ = 0;
  ReleaseBacklog();
}

void PacketStream::FailLink() {
  Disconnect();
  // Must follow Disconnect, which clears failed_.
  failed_ = 1;
}

// ---- receiving

bool PacketStream::ReceiveStep() {
  return Receive(false);
}

bool PacketStream::ReceiveStepWithinLimit() {
  return Receive(true);
}

bool PacketStream::Receive(bool withinLimit) {
  if (failed_ != 0 || connected_ == 0) return false;
  // backlogBytes_ counts payloads without headers. The frame that crosses the limit is still
  // taken; the link fails on the next step unless reads have brought the backlog down by then.
  if (backlogBytes_ > kLinkCapacity) {
    Trace("Packet Backlog was too big.");
    FailLink();
    return false;
  }
  // A frame held back by the limit, or a damaged header, is settled without asking the socket.
  Taken taken = TakeFrame(withinLimit);
  // A read that brings a header alone asks again at once for the body it announces.
  for (int reads = 0; reads < 2 && taken == Taken::kPartial; ++reads) {
    if (!ReadSocket(withinLimit)) return false;
    taken = TakeFrame(withinLimit);
    if (rawEnd_ - completeEnd_ != kFrameHeaderSize) break;
  }
  return taken == Taken::kFrame;
}

PacketStream::Taken PacketStream::TakeFrame(bool withinLimit) {
  const int32_t received = rawEnd_ - completeEnd_;
  if (received < kFrameHeaderSize) return Taken::kPartial;
  const int32_t start = completeEnd_;
  const int32_t length = LoadShort(inbox_.get() + start);
  if (length == 0 || length > receiveCapacity_) {
    FailLink();
    return Taken::kFailed;
  }
  if (received < kFrameHeaderSize + length) return Taken::kPartial;
  const int32_t held = backlogBytes_ + backlogCount_ * kFrameHeaderSize;
  if (withinLimit && backlogCount_ > 0 && held + kFrameHeaderSize + length > kLinkCapacity) return Taken::kHeld;
  // Descrambling in place has to come after the returns above: a frame left for a later call would
  // otherwise be descrambled twice.
  if (receiveState_ != 0)
    ScrambleTraffic(inbox_.get() + start + kFrameHeaderSize, static_cast<size_t>(length), receiveState_);
  completeEnd_ = start + kFrameHeaderSize + length;
  newestStart_ = start;
  backlogBytes_ += length;
  if (backlogCount_++ == 0) EnterHead(start);
  return Taken::kFrame;
}

void PacketStream::CompactInbox() {
  // Everything before keep has been read. With no backlog only a partial frame has to move, so
  // that is done whenever keep is not 0; a backlog is moved only when room is short.
  const int32_t keep = backlogCount_ > 0 ? headStart_ : completeEnd_;
  const bool roomShort = inboxCapacity_ - rawEnd_ < WantedBytes();
  if (keep == 0 || (backlogCount_ > 0 && !roomShort)) return;
  std::memmove(inbox_.get(), inbox_.get() + keep, static_cast<size_t>(rawEnd_ - keep));
  // headStart_ and newestStart_ can lie before keep here, and the subtraction below would make
  // them negative.
  if (backlogCount_ == 0) readPosition_ = headEnd_ = headStart_ = newestStart_ = keep;
  for (int32_t* offset : {&readPosition_, &headEnd_, &headStart_, &newestStart_, &completeEnd_, &rawEnd_})
    *offset -= keep;
}

int32_t PacketStream::WantedBytes() const {
  const int32_t received = rawEnd_ - completeEnd_;
  if (received < kFrameHeaderSize) return kFrameHeaderSize - received;
  // The rest of this frame and the next one's header: one read per frame, and nothing beyond the
  // next header leaves the socket, so whoever waits for the socket to be readable still sees
  // every frame that is not yet taken.
  return kFrameHeaderSize + LoadShort(inbox_.get() + completeEnd_) - received + kFrameHeaderSize;
}

bool PacketStream::ReadSocket(bool withinLimit) {
  CompactInbox();
  const int32_t room = std::min(inboxCapacity_ - rawEnd_, WantedBytes());
  if (room <= 0) {
    // Only a backlog that is never dispatched can fill the inbox; taking in more would lose bytes.
    if (withinLimit) return false;
    Trace("Packet Backlog was too big.");
    FailLink();
    return false;
  }
  const int result = socket_.Receive(inbox_.get() + rawEnd_, room);
  if (result > 0) {
    rawEnd_ += result;
    return true;
  }
  // A close by the peer also drops complete frames still unread, because Disconnect releases the
  // backlog.
  if (result == 0) {
    Disconnect();
  } else if (!socket_.LastErrorIsWouldBlock()) {
    FailLink();
  }
  return false;
}

void PacketStream::EnterHead(int32_t start) {
  headStart_ = start;
  readPosition_ = start + kFrameHeaderSize;
  headEnd_ = readPosition_ + LoadShort(inbox_.get() + start);
}

bool PacketStream::VerifyHeadChecksum() const {
  return backlogCount_ == 0 || FrameChecksumMatches(inbox_.get() + headStart_);
}

bool PacketStream::VerifyNewestChecksum() const {
  return backlogCount_ == 0 || FrameChecksumMatches(inbox_.get() + newestStart_);
}

// ---- sending

uint16_t PacketStream::SendChecksum() const {
  return LoadShort(sendFrame_.get() + 2);
}

void PacketStream::ComputeChecksum() {
  // Run this after the last write and before SendPending, which copies the header's checksum as it
  // stands; a write in between makes it stale.
  StoreShort(sendFrame_.get() + 2, PayloadChecksum(SendPayload(), static_cast<size_t>(sendLength_)));
}

bool PacketStream::MakeRoom(int count) {
  // Sent bytes are reclaimed only when the tail is too short. With capacity 100, start 60 and end
  // 90, 20 more bytes do not fit, so the 30 pending bytes move to 0 and the new end would be 50.
  if (queueEnd_ + count > queueCapacity_ && queueStart_ > 0) {
    std::memmove(queue_.get(), queue_.get() + queueStart_, static_cast<size_t>(queueEnd_ - queueStart_));
    queueEnd_ -= queueStart_;
    queueStart_ = 0;
  }
  return queueEnd_ + count <= queueCapacity_;
}

bool PacketStream::Queue(const uint8_t* bytes, int count) {
  if (!MakeRoom(count)) return false;
  std::memcpy(queue_.get() + queueEnd_, bytes, static_cast<size_t>(count));
  queueEnd_ += count;
  return true;
}

bool PacketStream::FlushOutgoing() {
  if (failed_ != 0 || connected_ == 0) return false;
  while (queueStart_ < queueEnd_) {
    const int result = socket_.Send(queue_.get() + queueStart_, queueEnd_ - queueStart_);
    if (result < 0) {
      // Not a failure: queueStart_ marks the first unsent byte, and the next flush resumes there.
      if (socket_.LastErrorIsWouldBlock()) return true;
      FailLink();
      return false;
    }
    queueStart_ += result;
  }
  queueStart_ = 0;
  queueEnd_ = 0;
  return true;
}

bool PacketStream::SendPending() {
  if (failed_ != 0 || connected_ == 0) return false;
  if (sendLength_ == 0) {
    FlushOutgoing();
    return false;
  }
  const int frameSize = kFrameHeaderSize + sendLength_;
  // Room first: a frame that cannot be sealed stays plain in the send buffer for a later send.
  if (!MakeRoom(frameSize) && (!FlushOutgoing() || !MakeRoom(frameSize))) return false;
  StoreShort(sendFrame_.get(), static_cast<uint16_t>(sendLength_));
  // Still valid after Queue: the room was made above, so Queue does not compact again and shift
  // the frame.
  const int sealedAt = queueEnd_;
  Queue(sendFrame_.get(), frameSize);
  // The header stays plain, since the receiver needs the length before it can descramble the
  // payload.
  if (sendState_ != 0) {
    ScrambleTraffic(queue_.get() + sealedAt + kFrameHeaderSize, static_cast<size_t>(sendLength_), sendState_);
  }
  sendLength_ = 0;
  return FlushOutgoing();
}

bool PacketStream::SendRaw(const uint8_t* bytes, int length) {
  if (failed_ != 0 || connected_ == 0 || length < 0) return false;
  if (!Queue(bytes, length)) return false;
  return FlushOutgoing();
}

// ---- reads

bool PacketStream::NextFrameHasData(int count) {
  while (backlogCount_ > 0) {
    if (readPosition_ < headEnd_) return readPosition_ + count <= headEnd_;
    // A frame counts against the limit until a read or HasData looks past its end; only then is
    // its payload length taken off.
    backlogBytes_ -= headEnd_ - headStart_ - kFrameHeaderSize;
    if (backlogBytes_ < 0) {
      Trace("Backlog Size is going below 0.");
      backlogBytes_ = 0;
    }
    // Frames lie back to back, so the next header starts at headEnd_. TakeFrame refuses
    // zero-length frames, so a new head has unread bytes and the next pass returns.
    if (--backlogCount_ > 0) EnterHead(headEnd_);
  }
  return false;
}

uint8_t PacketStream::Underflow(const char* line) {
  Trace("%s", line);
  // This empties the backlog, so the message's remaining reads underflow too. A decoder sees zeros
  // (from ReadType, 0 minus the offset) and has to check IsConnected to tell them from data.
  Disconnect();
  return 0;
}

double PacketStream::ReadDouble() {
  const uint8_t* bytes = Take(8);
  if (bytes == nullptr) return Underflow("ReadDouble - underflow");
  double value = 0.0;
  // Little-endian IEEE-754, as this platform stores it.
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

std::string PacketStream::ReadString() {
  if (!HasData(1)) {
    Trace("ReadString - underflow");
    Disconnect();
    return {};
  }
  // Taken only after HasData, which may have moved on to the next frame.
  const uint8_t* start = inbox_.get() + readPosition_;
  const auto available = static_cast<size_t>(headEnd_ - readPosition_);
  size_t length = 0;
  while (length < available && start[length] != 0) {
    if (!IsTextByte(start[length])) {
      Trace("ReadString - non alpha numeric, punctuation found.");
      Disconnect();
      return {};
    }
    ++length;
  }
  if (length == available) {
    Trace("ReadString - unterminated string");
    Disconnect();
    return {};
  }
  // The terminator is consumed too: "hi" moves the position by 3.
  readPosition_ += static_cast<int32_t>(length + 1);
  return std::string(reinterpret_cast<const char*>(start), length);
}

// ---- writes

void PacketStream::Append(const uint8_t* bytes, int count) {
  // An empty text may have no bytes at all (a null pointer), which memcpy must not be given.
  if (count <= 0) return;
  // No bounds check here: callers test HasRoom first.
  std::memcpy(sendFrame_.get() + kFrameHeaderSize + sendLength_, bytes, static_cast<size_t>(count));
  sendLength_ += count;
}

void PacketStream::WriteByte(uint8_t value) {
  // A number that does not fit is dropped whole and the link stays up, unlike in WriteString.
  if (!HasRoom(1)) {
    Trace("WriteByte - overflow");
    return;
  }
  Append(&value, 1);
}

void PacketStream::WriteType(uint8_t type) {
  // The sum wraps at 256: type 250 with offset 10 goes out as 4, and a reader subtracting 10 gets
  // 250 back.
  WriteByte(static_cast<uint8_t>(type + outgoingTypeOffset_));
}

void PacketStream::WriteShort(uint16_t value) {
  if (!HasRoom(2)) {
    Trace("WriteShort - overflow");
    return;
  }
  const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  Append(bytes, 2);
}

void PacketStream::WriteInt(uint32_t value) {
  if (!HasRoom(4)) {
    Trace("WriteInt - overflow");
    return;
  }
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  Append(bytes, 4);
}

void PacketStream::WriteId(uint32_t value) {
  if (!HasRoom(3)) {
    Trace("WriteId - overflow");
    return;
  }
  // The top byte is lost: 0x01020304 goes out as 04 03 02 and reads back as 0x020304.
  const uint8_t bytes[3] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16)};
  Append(bytes, 3);
}

void PacketStream::WriteString(std::string_view text) {
  // The clamp keeps a huge size from overflowing int, and text longer than sendCapacity_ still
  // fails HasRoom.
  const int needed = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(sendCapacity_))) + 1;
  if (HasRoom(needed)) {
    Append(reinterpret_cast<const uint8_t*>(text.data()), needed - 1);
    const uint8_t terminator = 0;
    Append(&terminator, 1);
    return;
  }
  // What fits, terminated in the last byte; with no byte left nothing already written is touched.
  const int room = maxPayload_ - sendLength_;
  if (room > 0) {
    // With 3 bytes left, "hello" is written as "he" and a zero. Text that failed HasRoom is at
    // least room bytes long, so this never reads past it.
    Append(reinterpret_cast<const uint8_t*>(text.data()), room - 1);
    const uint8_t terminator = 0;
    Append(&terminator, 1);
  }
  Trace("WriteString - overflow");
  Disconnect();
}

// ---- scrambler and offsets

void PacketStream::SetScramblerStates(uint32_t receiveState, uint32_t sendState) {
  // Applies to frames not yet taken or sealed; those in the backlog or the queue were already
  // processed with the old states.
  receiveState_ = receiveState;
  sendState_ = sendState;
}

void PacketStream::SetTypeOffsets(uint32_t incoming, uint32_t outgoing) {
  // The incoming offset is applied when a type is read, so it also affects frames already waiting
  // in the backlog; types already written keep the old outgoing one.
  incomingTypeOffset_ = incoming;
  outgoingTypeOffset_ = outgoing;
}
