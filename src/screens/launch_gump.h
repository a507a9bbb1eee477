#pragma once
// The empty screen shown while the server takes the player into the world: it sends the chosen or
// the new character as it opens and closes at world entry.
#include "gui/base_gump.h"

class LaunchGump : public BaseGump {
public:
  static constexpr int32_t kId = 259;

  // For an existing character the select command goes out; for a new one the create command with
  // the values the creation form stored.
  LaunchGump(int32_t slot, bool newCharacter);

  void OnClose() override;

  int32_t slot = 0;
  int32_t newCharacter = 0;
};
