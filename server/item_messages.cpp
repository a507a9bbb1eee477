/*
 * Turns item events into wire messages: each writer hands its values in the order of the message's
 * layout to Send, which encodes them into the link and logs a mismatch instead of reporting it to
 * the caller.
 */
#include "server/item_messages.h"

#include <vector>

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "net/wire_layout.h"
#include "server/log.h"

namespace server {
namespace {

constexpr int kDamageKinds = 6;

void Send(PacketStream& link, uint8_t type, std::span<const wire::Arg> values,
          const wire::LayoutContext& context = wire::NoContext()) {
  if (!wire::WriteMessage(link, type, values, context))
    Log(LogLevel::kError, "message %d does not fit its layout", type);
}

void Send(PacketStream& link, uint8_t type, std::initializer_list<wire::Arg> values) {
  Send(link, type, std::span<const wire::Arg>(values.begin(), values.size()));
}

// The inspected type's family, which decides what follows the texts.
class FamilyContext final : public wire::LayoutContext {
public:
  // Gives the same family whatever type is asked about, because the caller of WriteInspectItem has
  // already looked it up for the one type in the message.
  explicit FamilyContext(int family) : family_(family) {}
  int TypeFamily(int64_t) const override { return family_; }

private:
  int family_;
};

}  // namespace

void WriteContainerOpen(PacketStream& link, uint32_t container) {
  Send(link, kMsgContainerOpen, {container});
}

void WriteContainerItem(PacketStream& link, uint32_t id, uint32_t container, int type, int x, int y) {
  Send(link, kMsgContainerItem, {id, container, type, x, y});
}

void WriteContainerItemGone(PacketStream& link, uint32_t id, uint32_t container) {
  Send(link, kMsgContainerItemGone, {id, container});
}

void WriteAmountRequest(PacketStream& link, int32_t maximum) {
  Send(link, kMsgAmountRequest, {maximum});
}

void WriteTargetCursor(PacketStream& link, uint8_t kind) {
  Send(link, kMsgTargetCursor, {kind});
}

void WriteInspectItem(PacketStream& link, int type, std::string_view owner, std::string_view taker, int family,
                      int magic) {
  std::vector<wire::Arg> values = {type, owner, taker};
  if (family == kFamilyArmour) {
    // Each of the low six bits of magic becomes a value of its own, lowest first: 5 gives 1, 0, 1,
    // 0, 0, 0. Higher bits are not sent.
    for (int kind = 0; kind < kDamageKinds; ++kind) values.emplace_back((magic >> kind & 1) != 0 ? 1 : 0);
  } else if (family == kFamilyWeapon) {
    values.emplace_back(magic);
  }
  Send(link, kMsgInspectItem, values, FamilyContext(family));
}

}  // namespace server
