#pragma once
// One thing of the world the server shows the client: a creature, a player, an item on the ground
// or an item inside an open container, in a slot of the object database's pool.
#include <array>
#include <cstdint>
#include <memory>

// Bits of WorldObject::flags.
enum WorldObjectFlag : uint32_t {
  kObjectInUse = 0x00000001,
  kObjectPlaced = 0x00000002,     // has a position the world view and the tile lookups see
  kObjectContained = 0x00000004,  // lies in a container; survives map changes
  kObjectOpen = 0x00000008,       // a container window shows its contents
  kObjectNamed = 0x02000000,
  kObjectDrawn = 0x08000000,     // drawn in the current frame
  kObjectPrepared = 0x10000000,  // display set for drawing
  kObjectMobile = 0x20000000,    // creature or player
  kObjectTitled = 0x40000000,
};

struct WorldObject {
  static constexpr int kTitleSize = 12;

  // Slot numbers of the neighbours in the pool's list; 0 ends the list (slot 0 is never used).
  int32_t next = 0;
  int32_t prev = 0;
  int32_t type = 0;
  int32_t id = 0;  // 0: free slot
  int32_t x = 0;
  int32_t y = 0;
  int32_t map = -1;  // -1: not on a map
  int32_t health = 0;
  int32_t maxHealth = 0;
  int32_t spare = 0;
  uint32_t flags = 0;
  int32_t alignment = 0;
  // The type's icon for a still type or an animation instance for an animated one; 0 or -1 when
  // not prepared.
  int32_t display = 0;
  std::unique_ptr<char[]> name;
  std::array<char, kTitleSize> title{};
  int32_t titleValue = 0;
};

// The palette colour of a name label for an alignment: 0..14 the alignment ramp, 100 the
// protected colour, anything else white.
uint8_t NameColour(int32_t alignment);
