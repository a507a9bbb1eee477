/*
 * Assembles the shapes file from the painted pictures and the fonts. BuildShapeRecords encodes the
 * fixed pictures into their numbered slots, then deals the remaining slots to the two glyph sets
 * and the named art in order. BuildShapesFile adds the name directory as record 0 and writes the
 * whole image.
 */
#include "datagen/ui/shape_catalog.h"

#include <algorithm>
#include <cstring>

#include "datagen/ui/raster_font.h"
#include "datagen/ui/shape_art.h"
#include "files/record_file_writer.h"
#include "shell/system_services.h"

namespace datagen {

namespace {

bool IsFixedSlot(int slot) {
  return slot == kContainerSlot || (slot >= kFirstPointerSlot && slot < kFirstPointerSlot + kPointerFrames) ||
         slot == kConsoleSlot || slot == kTitleSlot || slot == kCharacterSlot;
}

ShapeRecord ImageRecord(int slot, const std::string& name, const Canvas& canvas, int hotX, int hotY) {
  return {slot, name, false, EncodeFrame(canvas, hotX, hotY)};
}

std::vector<uint8_t> Directory(const std::vector<ShapeRecord>& records) {
  std::vector<uint8_t> directory(kShapeSlots * kShapeNameBytes, 0);
  for (const ShapeRecord& r : records) {
    // Names are cut to 35 bytes so that the zero fill always leaves a terminator in the 36-byte
    // entry. Slot 4, for example, starts at byte 144.
    const size_t length = std::min(r.name.size(), static_cast<size_t>(kShapeNameBytes - 1));
    std::memcpy(directory.data() + r.slot * kShapeNameBytes, r.name.data(), length);
  }
  return directory;
}

}  // namespace

bool BuildShapeRecords(std::vector<ShapeRecord>& out) {
  out.clear();
  const RasterFont& window = WindowFont();
  const RasterFont& book = BookFont();
  // Checked before any painting, since the title and character screens letter with these fonts and
  // an unloaded one would draw nothing.
  if (!window.IsLoaded() || !book.IsLoaded() || !TitleFont().IsLoaded()) {
    Trace("morvane-data: the shape fonts could not be rasterised");
    return false;
  }
  out.push_back(ImageRecord(kContainerSlot, "", ContainerBackground(), 0, 0));
  const std::vector<ShapeArt> pointers = PointerFrames();
  for (size_t i = 0; i < pointers.size(); ++i) {
    // The position in the list decides the slot: the 23 frames land in 3..25, so their order in
    // PointerFrames matters.
    out.push_back(ImageRecord(kFirstPointerSlot + static_cast<int>(i), "", pointers[i].canvas, pointers[i].hotX,
                              pointers[i].hotY));
  }
  out.push_back(ImageRecord(kConsoleSlot, "", ConsoleBackground(), 0, 0));
  out.push_back(ImageRecord(kTitleSlot, "", TitlePicture(), 0, 0));
  out.push_back(ImageRecord(kCharacterSlot, "", CharacterBackground(), 0, 0));

  std::vector<ShapeArt> named;
  AddWindowArt(named);
  AddControlArt(named);
  AddNamedPointerArt(named);
  // The lambda steps before it tests, so the first free slot is 2; the next is 26, past the
  // pointers, then 27..30 and 32.
  int slot = 1;
  auto nextSlot = [&slot]() {
    do ++slot;
    while (slot < kShapeSlots && IsFixedSlot(slot));
    return slot;
  };
  out.push_back({nextSlot(), "Font-yellow", true, EncodeGlyphSet(window.Glyphs())});
  out.push_back({nextSlot(), "Font-Book", true, EncodeGlyphSet(book.Glyphs())});
  for (const ShapeArt& art : named) {
    const int s = nextSlot();
    // The 27 fixed slots, the directory and two fonts leave room for 226 named shapes. On this
    // failure out keeps the records made so far.
    if (s >= kShapeSlots) {
      Trace("morvane-data: more shapes than slots");
      return false;
    }
    out.push_back(ImageRecord(s, art.name, art.canvas, art.hotX, art.hotY));
  }
  // Named shapes were dealt into the gaps between fixed slots, so sorting is needed to give slot
  // order.
  std::sort(out.begin(), out.end(), [](const ShapeRecord& a, const ShapeRecord& b) { return a.slot < b.slot; });
  return true;
}

bool BuildShapesFile(std::vector<uint8_t>& out) {
  std::vector<ShapeRecord> records;
  // On failure the caller's buffer is left untouched.
  if (!BuildShapeRecords(records)) return false;
  RecordFileWriter writer(kShapeSlots);
  writer.SetRecord(0, Directory(records));
  for (ShapeRecord& r : records) writer.SetRecord(r.slot, std::move(r.bytes));
  out = writer.Build();
  return true;
}

}  // namespace datagen
