#include "server/session.h"

#include <algorithm>
#include <utility>

namespace server {

bool ChatAllowance::Take(double now) {
  if (at_ >= 0) lines_ = std::min(kBurstLines, lines_ + (now - at_) * kLinesPerSecond);
  at_ = now;
  if (lines_ < 1) return false;
  lines_ -= 1;
  told_ = false;
  return true;
}

bool ChatAllowance::FirstRefusal() {
  return !std::exchange(told_, true);
}

// The server's stream reads with the client's outgoing offset and writes with its incoming one.
// Its buffers fit what the server takes and sends rather than the client's: a client's frames are
// small (longer ones end the session at their header), and the frames the server builds stay far
// below the protocol's longest, which is still the size of the frame being built.
Session::Session(int sessionNumber)
    : number(sessionNumber),
      link(std::make_unique<PacketStream>(
          kInitialOutgoingTypeOffset, kInitialIncomingTypeOffset,
          LinkBufferSizes{kMaxClientFrameBytes, kMaxPayloadLength, kFrameHeaderSize + kMaxPayloadLength})) {}

}  // namespace server
