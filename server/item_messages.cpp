#include "server/item_messages.h"

#include "net/packet_stream.h"
#include "net/wire_constants.h"

namespace server {
namespace {

constexpr int kFamilyWeapon = 4;
constexpr int kFamilyArmour = 5;
constexpr int kDamageKinds = 6;

}  // namespace

void WriteContainerOpen(PacketStream& link, uint32_t container) {
  link.WriteType(kMsgContainerOpen);
  link.WriteId(container);
}

void WriteContainerItem(PacketStream& link, uint32_t id, uint32_t container, int type, int x, int y) {
  link.WriteType(kMsgContainerItem);
  link.WriteId(id);
  link.WriteId(container);
  link.WriteShort(static_cast<uint16_t>(type));
  link.WriteShort(static_cast<uint16_t>(x));
  link.WriteShort(static_cast<uint16_t>(y));
}

void WriteContainerItemGone(PacketStream& link, uint32_t id, uint32_t container) {
  link.WriteType(kMsgContainerItemGone);
  link.WriteId(id);
  link.WriteId(container);
}

void WriteAmountRequest(PacketStream& link, int32_t maximum) {
  link.WriteType(kMsgAmountRequest);
  link.WriteInt(static_cast<uint32_t>(maximum));
}

void WriteTargetCursor(PacketStream& link, uint8_t kind) {
  link.WriteType(kMsgTargetCursor);
  link.WriteByte(kind);
}

void WriteInspectItem(PacketStream& link, int type, std::string_view owner, std::string_view taker, int family,
                      int magic) {
  link.WriteType(kMsgInspectItem);
  link.WriteShort(static_cast<uint16_t>(type));
  link.WriteString(owner);
  link.WriteString(taker);
  if (family == kFamilyArmour) {
    for (int kind = 0; kind < kDamageKinds; ++kind) link.WriteByte((magic >> kind & 1) != 0 ? 1 : 0);
  } else if (family == kFamilyWeapon) {
    link.WriteByte(static_cast<uint8_t>(magic));
  }
}

}  // namespace server
