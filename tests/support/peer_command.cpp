#include "support/peer_command.h"

#include "net/packet_stream.h"
#include "net/wire_constants.h"

namespace {

// A trade offer's amount follows only for a stackable object, which only the server knows; the
// peer knows no objects, so it lets the frame decide: an offer that is not the last command of its
// frame, or that ends it with four bytes to spare, carries one.
class PeerContext final : public wire::LayoutContext {
public:
  explicit PeerContext(PacketStream& link) : link_(link) {}
  bool IsStackableObject(int64_t) const override {
    const size_t frames = link_.BacklogCount();
    return link_.HasData(4) && link_.BacklogCount() == frames;
  }

private:
  PacketStream& link_;
};

}  // namespace

void AppendFields(const wire::Fields& fields, std::vector<int64_t>& values, std::vector<std::string>& texts) {
  for (const wire::Value& value : fields.values) {
    if (value.kind == wire::Kind::kString)
      texts.push_back(value.text);
    else if (value.kind == wire::Kind::kDouble)
      values.push_back(static_cast<int64_t>(value.real * 1000));
    else
      values.push_back(value.number);
  }
}

std::vector<PeerCommand> DecodeCommands(PacketStream& link) {
  std::vector<PeerCommand> commands;
  const size_t frames = link.BacklogCount();
  const PeerContext context(link);
  // HasData drops the head once it is read through; a changed count means the frame is done.
  while (link.HasData(1) && link.BacklogCount() == frames) {
    PeerCommand command;
    command.type = link.ReadType();
    const wire::Layout* layout = wire::CommandLayout(command.type);
    wire::Fields fields;
    if (layout == nullptr || !wire::ReadFields(link, *layout, context, fields)) {
      commands.push_back(command);
      break;
    }
    AppendFields(fields, command.values, command.texts);
    commands.push_back(command);
  }
  return commands;
}
