#pragma once
// The shapes file of the data set: every picture and both shape fonts, placed in their slots, with
// the name directory in record 0.
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr int kShapeSlots = 256;
constexpr int kShapeNameBytes = 36;
// Slots the client addresses by number.
constexpr int kContainerSlot = 1;
constexpr int kFirstPointerSlot = 3;
constexpr int kPointerFrames = 23;
constexpr int kConsoleSlot = 31;
constexpr int kTitleSlot = 38;
constexpr int kCharacterSlot = 39;

struct ShapeRecord {
  int slot = 0;
  std::string name;  // empty for the fixed slots
  bool glyphSet = false;
  std::vector<uint8_t> bytes;
};

// Every shape in slot order. False (with a trace line) when a font cannot be rasterised or the
// shapes do not fit in the slots.
bool BuildShapeRecords(std::vector<ShapeRecord>& out);
// The whole record file image.
bool BuildShapesFile(std::vector<uint8_t>& out);

}  // namespace datagen
