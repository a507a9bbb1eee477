#include "net/packet_stream.h"

#include <algorithm>
#include <cstring>

#include "net/traffic_scrambler.h"
#include "shell/system_services.h"

namespace {

uint16_t LoadShort(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void StoreShort(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

bool IsTextByte(uint8_t byte) {
  return (byte >= 0x09 && byte <= 0x0D) || (byte >= 0x20 && byte <= 0x7E);
}

bool FrameChecksumMatches(const ReceivedPacket& packet) {
  return PayloadChecksum(packet.data.get(), packet.length) == packet.checksum;
}

}  // namespace

PacketStream::PacketStream(uint32_t incomingTypeOffset, uint32_t outgoingTypeOffset, const LinkBufferSizes& sizes)
    : incomingTypeOffset_(incomingTypeOffset),
      outgoingTypeOffset_(outgoingTypeOffset),
      receiveCapacity_(std::max(1, sizes.receive)),
      sendCapacity_(std::max(1, sizes.send)),
      maxPayload_(std::min(sendCapacity_, kMaxPayloadLength)),
      queueCapacity_(std::max(sizes.queue, kFrameHeaderSize + maxPayload_)),
      receiveBuffer_(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(receiveCapacity_))),
      sendFrame_(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(kFrameHeaderSize + sendCapacity_))),
      queue_(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(queueCapacity_))) {
  StoreShort(sendFrame_.get(), 0);
  StoreShort(sendFrame_.get() + 2, 0);
}

// ---- link

void PacketStream::ClearFrames() {
  receiveHeader_.fill(0);
  StoreShort(sendFrame_.get(), 0);
  StoreShort(sendFrame_.get() + 2, 0);
  sendLength_ = 0;
  connected_ = 0;
  failed_ = 0;
  receivingBody_ = 0;
  receivedSoFar_ = 0;
  expectedLength_ = -1;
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
  backlog_.clear();
  backlogBytes_ = 0;
}

void PacketStream::Disconnect() {
  socket_.Close();
  connected_ = 0;
  failed_ = 0;
  ReleaseBacklog();
}

void PacketStream::FailLink() {
  Disconnect();
  failed_ = 1;
}

// ---- receiving

bool PacketStream::Received(int result) {
  if (result > 0) return true;
  if (result == 0) {
    Disconnect();
  } else if (!socket_.LastErrorIsWouldBlock()) {
    FailLink();
  }
  return false;
}

bool PacketStream::ReceiveHeader() {
  const int result = socket_.Receive(receiveHeader_.data() + receivedSoFar_, kFrameHeaderSize - receivedSoFar_);
  if (!Received(result)) return false;
  receivedSoFar_ += result;
  if (receivedSoFar_ < kFrameHeaderSize) return false;
  receivedSoFar_ = 0;
  expectedLength_ = LoadShort(receiveHeader_.data());
  if (expectedLength_ == 0 || expectedLength_ > receiveCapacity_) {
    FailLink();
    return false;
  }
  receivingBody_ = 1;
  return true;
}

bool PacketStream::ReceiveBody() {
  const int result = socket_.Receive(receiveBuffer_.get() + receivedSoFar_, expectedLength_ - receivedSoFar_);
  if (!Received(result)) return false;
  receivedSoFar_ += result;
  return receivedSoFar_ >= expectedLength_;
}

void PacketStream::CompleteFrame() {
  const auto length = static_cast<uint16_t>(expectedLength_);
  receivedSoFar_ = 0;
  expectedLength_ = -1;
  receivingBody_ = 0;
  if (receiveState_ != 0) ScrambleTraffic(receiveBuffer_.get(), length, receiveState_);
  ReceivedPacket packet;
  packet.length = length;
  packet.checksum = LoadShort(receiveHeader_.data() + 2);
  packet.data = std::make_unique<uint8_t[]>(length);
  std::memcpy(packet.data.get(), receiveBuffer_.get(), length);
  backlogBytes_ += length;
  backlog_.push_back(std::move(packet));
}

bool PacketStream::ReceiveStep() {
  if (failed_ != 0 || connected_ == 0) return false;
  if (backlogBytes_ > kLinkCapacity) {
    Trace("Packet Backlog was too big.");
    FailLink();
    return false;
  }
  if (expectedLength_ == -1 && !ReceiveHeader()) return false;
  if (receivingBody_ == 0 || !ReceiveBody()) return false;
  CompleteFrame();
  return true;
}

bool PacketStream::VerifyHeadChecksum() const {
  return backlog_.empty() || FrameChecksumMatches(backlog_.front());
}

bool PacketStream::VerifyNewestChecksum() const {
  return backlog_.empty() || FrameChecksumMatches(backlog_.back());
}

// ---- sending

uint16_t PacketStream::SendChecksum() const {
  return LoadShort(sendFrame_.get() + 2);
}

void PacketStream::ComputeChecksum() {
  StoreShort(sendFrame_.get() + 2, PayloadChecksum(SendPayload(), static_cast<size_t>(sendLength_)));
}

bool PacketStream::MakeRoom(int count) {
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
  const int sealedAt = queueEnd_;
  Queue(sendFrame_.get(), frameSize);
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

bool PacketStream::HasData(int count) {
  while (!backlog_.empty()) {
    const ReceivedPacket& head = backlog_.front();
    if (head.readPosition < head.length) return head.readPosition + count <= head.length;
    backlogBytes_ -= head.length;
    if (backlogBytes_ < 0) {
      Trace("Backlog Size is going below 0.");
      backlogBytes_ = 0;
    }
    backlog_.pop_front();
  }
  return false;
}

int32_t PacketStream::HeadFrameBytesLeft() const {
  if (backlog_.empty()) return 0;
  const ReceivedPacket& head = backlog_.front();
  return head.readPosition < head.length ? head.length - head.readPosition : 0;
}

uint8_t PacketStream::ReadByte() {
  if (!HasData(1)) {
    Trace("ReadByte - underflow");
    Disconnect();
    return 0;
  }
  ReceivedPacket& head = backlog_.front();
  return head.data[static_cast<size_t>(head.readPosition++)];
}

uint8_t PacketStream::ReadType() {
  return static_cast<uint8_t>(ReadByte() - incomingTypeOffset_);
}

uint16_t PacketStream::ReadShort() {
  if (!HasData(2)) {
    Trace("ReadShort - underflow");
    Disconnect();
    return 0;
  }
  ReceivedPacket& head = backlog_.front();
  const uint16_t value = LoadShort(&head.data[static_cast<size_t>(head.readPosition)]);
  head.readPosition += 2;
  return value;
}

uint32_t PacketStream::ReadInt() {
  if (!HasData(4)) {
    Trace("ReadInt - underflow");
    Disconnect();
    return 0;
  }
  ReceivedPacket& head = backlog_.front();
  const uint8_t* bytes = &head.data[static_cast<size_t>(head.readPosition)];
  head.readPosition += 4;
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

double PacketStream::ReadDouble() {
  if (!HasData(8)) {
    Trace("ReadDouble - underflow");
    Disconnect();
    return 0.0;
  }
  ReceivedPacket& head = backlog_.front();
  double value = 0.0;
  // Little-endian IEEE-754, as this platform stores it.
  std::memcpy(&value, &head.data[static_cast<size_t>(head.readPosition)], sizeof(value));
  head.readPosition += 8;
  return value;
}

uint32_t PacketStream::ReadId() {
  // All three bytes from the head frame: byte by byte, an id cut at the frame's end would take
  // its last bytes from the next frame.
  if (!HasData(3)) {
    Trace("ReadByte - underflow");
    Disconnect();
    return 0;
  }
  const uint32_t low = ReadByte();
  const uint32_t middle = ReadByte();
  const uint32_t high = ReadByte();
  return low | (middle << 8) | (high << 16);
}

std::string PacketStream::ReadString() {
  if (!HasData(1)) {
    Trace("ReadString - underflow");
    Disconnect();
    return {};
  }
  ReceivedPacket& head = backlog_.front();
  const uint8_t* start = &head.data[static_cast<size_t>(head.readPosition)];
  const size_t available = static_cast<size_t>(head.length - head.readPosition);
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
  head.readPosition += static_cast<int32_t>(length + 1);
  return std::string(reinterpret_cast<const char*>(start), length);
}

// ---- writes

void PacketStream::Append(const uint8_t* bytes, int count) {
  // An empty text may have no bytes at all (a null pointer), which memcpy must not be given.
  if (count <= 0) return;
  std::memcpy(sendFrame_.get() + kFrameHeaderSize + sendLength_, bytes, static_cast<size_t>(count));
  sendLength_ += count;
}

void PacketStream::WriteByte(uint8_t value) {
  if (!HasRoom(1)) {
    Trace("WriteByte - overflow");
    return;
  }
  Append(&value, 1);
}

void PacketStream::WriteType(uint8_t type) {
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
  const uint8_t bytes[3] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16)};
  Append(bytes, 3);
}

void PacketStream::WriteString(std::string_view text) {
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
    Append(reinterpret_cast<const uint8_t*>(text.data()), room - 1);
    const uint8_t terminator = 0;
    Append(&terminator, 1);
  }
  Trace("WriteString - overflow");
  Disconnect();
}

// ---- scrambler and offsets

void PacketStream::SetScramblerStates(uint32_t receiveState, uint32_t sendState) {
  receiveState_ = receiveState;
  sendState_ = sendState;
}

void PacketStream::SetTypeOffsets(uint32_t incoming, uint32_t outgoing) {
  incomingTypeOffset_ = incoming;
  outgoingTypeOffset_ = outgoing;
}
