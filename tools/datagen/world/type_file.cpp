/*
 * Turns the type catalogue and the drawn tile table into the bytes of two files, each a 32-bit
 * count followed by its records.
 */
#include "datagen/world/table_files.h"
#include "datagen/world/tiles.h"
#include "datagen/world/type_catalogue.h"
#include "files/format_constants.h"
#include "files/keyed_record_writer.h"
#include "files/record_file_writer.h"
#include "shell/byte_order.h"

namespace datagen {

std::vector<uint8_t> BuildTypeFile() {
  std::vector<uint8_t> out;
  AppendInt32(out, kTypeRecordCount);  // the prefix readers skip
  std::vector<const TypeDesign*> byNumber(kTypeRecordCount, nullptr);
  // Numbers outside the table are dropped without an error; of two designs sharing a number, the
  // later wins.
  for (const TypeDesign& t : TypeCatalogue())
    if (t.number >= 0 && t.number < kTypeRecordCount) byNumber[t.number] = &t;
  // No field holds the type number, so a number without a design still appends its empty record to
  // keep later ones in position.
  for (const TypeDesign* t : byNumber) {
    KeyedRecordEncoder record;
    if (t != nullptr) {
      record.AddString("name", t->name);
      record.AddInt("anim", t->animated ? 1 : 0);
      // The anim field tells which numbering icon uses.
      record.AddInt("icon", t->animated ? t->animation : t->tile);
      record.AddInt("fam", t->family);
      record.AddInt("flags", static_cast<int32_t>(t->flags));
      if (t->family == kFamilyCreature) record.AddInt("n_alng", t->alignment);
      if (t->flags & kTypeLight) {
        record.AddInt("li_v", t->lightValue);
        record.AddInt("li_r", t->lightRadius);
      }
    }
    record.AppendTo(out);
  }
  return out;
}

std::vector<uint8_t> BuildTileFile() {
  std::vector<uint8_t> out;
  AppendInt32(out, kTileCount);
  std::vector<uint8_t> table = BuildTileTable();
  // The count stays outside the XOR; applying the same XOR again restores the table.
  for (uint8_t& b : table) b ^= kTileTableXor;
  out.insert(out.end(), table.begin(), table.end());
  return out;
}

}  // namespace datagen
