/*
 * Turns the data waiting on a link into a list of decoded messages. Each message's type picks a
 * layout, and the layout drives the reading of its fields; the loop ends when the link drops, runs
 * out of data or meets a message it cannot decode.
 */
#include "support/server_messages.h"

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "net/wire_layout.h"
#include "support/peer_command.h"

namespace server_test {

std::vector<ServerMessage> ReadServerMessages(PacketStream& link, const wire::LayoutContext& context) {
  std::vector<ServerMessage> messages;
  while (link.IsConnected() && link.HasData(0)) {
    ServerMessage message;
    message.type = link.ReadType();
    const wire::Layout* layout = wire::MessageLayout(message.type);
    wire::Fields fields;
    // A failed field read ends the list just like an unknown type, since nothing then tells where
    // the next message starts.
    if (layout == nullptr || !wire::ReadFields(link, *layout, context, fields)) {
      messages.push_back(message);
      break;
    }
    AppendFields(fields, message.values, message.texts);
    // The client reads everything after a type offset change with the new offset.
    if (message.type == kMsgTypeOffsetChange)
      link.SetTypeOffsets(static_cast<uint32_t>(message.values[0]), link.OutgoingTypeOffset());
    messages.push_back(message);
  }
  return messages;
}

}  // namespace server_test
