#pragma once
// The four character slots of the account, filled by the server's character list and shown by
// the character list screen.
#include <array>
#include <cstdint>

#include "gui/image.h"

struct CharacterSlot {
  static constexpr int32_t kTextBytes = 32;
  // Empty name: an empty slot.
  std::array<char, kTextBytes> name{};
  std::array<char, kTextBytes> line{};
  int32_t type = 0;
  // The byte the list sends with each slot; kept, nothing reads it.
  uint8_t extra = 0;
  // The type's figure, started when the slot is filled and released when the list closes.
  Image figure;

  bool Filled() const { return name[0] != '\0'; }
};

constexpr int32_t kCharacterSlotCount = 4;
extern std::array<CharacterSlot, kCharacterSlotCount> gCharacterSlots;

// Copies name and line (cut to 31 characters), stores the type and starts its figure. A slot
// outside 0..3 is refused with a trace line.
void SetCharacterSlot(int32_t slot, const char* name, const char* line, int32_t type, uint8_t extra = 0);
// The slot's record, or null outside 0..3.
CharacterSlot* FindCharacterSlot(int32_t slot);
