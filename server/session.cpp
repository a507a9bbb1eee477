#include "server/session.h"

namespace server {

// The server's stream reads with the client's outgoing offset and writes with its incoming one.
Session::Session(int sessionNumber)
    : number(sessionNumber),
      link(std::make_unique<PacketStream>(kInitialOutgoingTypeOffset, kInitialIncomingTypeOffset)) {}

}  // namespace server
