#pragma once
// The messages of the items module, one writer each, in the style of messages.h: the logical
// type and the fields in order, appended to the frame being built.
#include <array>
#include <cstdint>
#include <string_view>

class PacketStream;

namespace server {

constexpr int kFamilyWeapon = 4;
constexpr int kFamilyArmour = 5;

void WriteContainerOpen(PacketStream& link, uint32_t container);
// x, y: the place inside the container's window.
void WriteContainerItem(PacketStream& link, uint32_t id, uint32_t container, int type, int x, int y);
void WriteContainerItemGone(PacketStream& link, uint32_t id, uint32_t container);
void WriteAmountRequest(PacketStream& link, int32_t maximum);
void WriteTargetCursor(PacketStream& link, uint8_t kind);
// The inspection of an item of the family: armour carries its six resistance bytes, a weapon its
// damage kind, other families nothing more.
void WriteInspectItem(PacketStream& link, int type, std::string_view owner, std::string_view taker, int family,
                      int magic);

}  // namespace server
