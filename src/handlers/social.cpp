// The guild, pet and other-player messages. Each handler reads all of its fields even when no
// window shows them.
#include "handlers/dispatch_table.h"
#include "handlers/handlers.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "screens/control_box_gump.h"

namespace {

// ---- pets

DispatchStep PetNotice(PacketStream& link) {
  link.ReadByte();
  return link.IsConnected() ? DispatchStep::kContinue : DispatchStep::kEnd;
}

DispatchStep PetEntry(PacketStream& link) {
  const int32_t slot = link.ReadByte();
  const auto pet = static_cast<int32_t>(link.ReadId());
  const int32_t mode = link.ReadByte();
  const int32_t health = link.ReadByte();
  const int32_t maximum = link.ReadByte();
  if (!link.IsConnected()) return DispatchStep::kEnd;
  if (ControlBoxGump* window = ControlBoxGump::Current()) window->AddFollower(pet, slot, mode, health, maximum);
  return DispatchStep::kContinue;
}

}  // namespace

void RegisterSocialHandlers() {
  RegisterHandler(kMsgPetNotice, PetNotice);
  RegisterHandler(kMsgPetEntry, PetEntry);
}
