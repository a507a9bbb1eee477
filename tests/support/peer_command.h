#pragma once
// The client's commands as a peer reads them back from a received frame: the type and the fields
// in order, numbers and texts apart, so a test can compare them with what was written.
#include <cstdint>
#include <string>
#include <vector>

#include "net/wire_layout.h"

class PacketStream;

struct PeerCommand {
  uint8_t type = 0;
  std::vector<int64_t> values;     // bytes, shorts (signed), ints (signed), ids, in order
  std::vector<std::string> texts;  // strings, in order

  bool operator==(const PeerCommand&) const = default;
};

// Numbers (doubles as thousandths) to values and texts to texts, in order.
void AppendFields(const wire::Fields& fields, std::vector<int64_t>& values, std::vector<std::string>& texts);

// Reads every command of the head frame of link with its read primitives (the link's incoming
// offset applies) through the layout table; where the layout depends on what the server knows (the
// amount of a trade offer), the rest of the frame decides. An unknown type or a malformed command
// ends the decoding with a command of that type and no fields.
std::vector<PeerCommand> DecodeCommands(PacketStream& link);
