#pragma once
// The server's messages as a scripted player reads them back, decoded through the wire layout
// table: for the server's own tests and for the journeys against the real server program.
#include <cstdint>
#include <string>
#include <vector>

class PacketStream;

namespace wire {
class LayoutContext;
}

namespace server_test {

// A server message as the client reads it: numbers (bytes, shorts signed, ints, ids) and texts
// in order.
struct ServerMessage {
  uint8_t type = 0;
  std::vector<int64_t> values;
  std::vector<std::string> texts;
};

// Reads every message of the head frame by the layouts of the messages the server sends, asking
// context what the layouts' conditions need (which types stack); an unknown type ends the frame
// with a message of that type and no fields.
std::vector<ServerMessage> ReadServerMessages(PacketStream& link, const wire::LayoutContext& context);

}  // namespace server_test
