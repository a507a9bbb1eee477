/*
 * Sends the server the request to enter the world as soon as the screen is constructed, so for a
 * new character gNewCharacter must be filled in beforehand.
 */
#include "screens/launch_gump.h"

#include "render/frame_buffer.h"
#include "screens/components.h"
#include "screens/connection_requests.h"
#include "screens/new_character.h"

LaunchGump::LaunchGump(int32_t characterSlot, bool isNew)
    : BaseGump(nullptr, kId, EventRightButton | EventCommand), slot(characterSlot), newCharacter(isNew ? 1 : 0) {
  rect = GumpRect{0, 0, gFrameWidth - 1, gFrameHeight - 1};
  gLaunchGump = this;
  if (newCharacter) {
    SendCreateCharacter(slot, gNewCharacter);
  } else {
    SendSelectCharacter(slot);
  }
}

void LaunchGump::OnClose() {
  // Leaves the pointer alone when a newer screen has taken it over.
  if (gLaunchGump == this) gLaunchGump = nullptr;
}
