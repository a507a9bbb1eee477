/*
 * Passes the screens' requests on to gClientServices, or writes them as login commands to its
 * link. While gClientServices is null a request does nothing, so screens can call these functions
 * without testing for a connection.
 */
#include "screens/connection_requests.h"

#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "screens/new_character.h"

namespace {

// Keeps only the low eight bits, so 256 would become 0; callers must pass values from 0 to 255.
uint8_t Byte(int32_t value) {
  return static_cast<uint8_t>(value);
}

}  // namespace

void StartConnecting() {
  if (gClientServices) gClientServices->StartConnecting();
}

void LeaveServer() {
  if (gClientServices) gClientServices->LeaveServer();
}

void StoreSelectedSlot(int32_t slot) {
  if (gClientServices) gClientServices->selectedCharacterSlot = slot;
}

int32_t SelectedSlot() {
  // The fallback 0 is also a real slot, so the result does not tell whether a connection exists.
  return gClientServices ? gClientServices->selectedCharacterSlot : 0;
}

void SendSelectCharacter(int32_t slot) {
  if (gClientServices) WriteSelectCharacter(gClientServices->Link(), Byte(slot));
}

void SendCreateCharacter(int32_t slot, const NewCharacter& character) {
  if (!gClientServices) return;
  const auto& a = character.attributes;
  WriteCreateCharacter(gClientServices->Link(), Byte(slot), character.name.data(), Byte(character.profession),
                       Byte(character.figure), Byte(a[0]), Byte(a[1]), Byte(a[2]), Byte(a[3]));
}

void SendDeleteCharacter(int32_t slot) {
  if (gClientServices) WriteDeleteCharacter(gClientServices->Link(), Byte(slot));
}

void SendCancelCreation() {
  if (gClientServices) WriteCancelCreation(gClientServices->Link());
}
