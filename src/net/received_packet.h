#pragma once
// One complete received frame, descrambled, waiting in the backlog until the dispatcher has read
// past its end.
#include <cstdint>
#include <deque>
#include <memory>

struct ReceivedPacket {
  uint16_t length = 0;
  uint16_t checksum = 0;            // as the frame's header gave it
  std::unique_ptr<uint8_t[]> data;  // exactly length bytes
  int32_t readPosition = 0;
};

// First in, first out; the head is the frame being read.
using PacketBacklog = std::deque<ReceivedPacket>;
