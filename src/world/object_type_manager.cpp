/*
 * Fills a fixed table from a file of keyed records, where a record's place in the file is its type
 * number. Load clears the table, then passes each record to ReadType, which copies the keys into
 * fields and builds the light map of a light source. Lookups go through GetType, which holds the
 * one range check.
 */
#include "world/object_type_manager.h"

#include "files/data_file_path.h"
#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/keyed_record.h"
#include "shell/system_services.h"

namespace {

void ReadInt(KeyedRecord& record, const char* key, int32_t& field) {
  record.GetValue(key, &field, sizeof field);
}

}  // namespace

ObjectTypeManager::ObjectTypeManager() : types_(std::make_unique<std::array<ObjectType, kTypeCount>>()) {}

ObjectTypeManager::~ObjectTypeManager() = default;

bool ObjectTypeManager::Install() {
  return Load(DataFilePath("Types"));
}

void ObjectTypeManager::ClearTable() {
  // Assigning a fresh ObjectType also frees the old light map. The array stays in place, so
  // pointers from GetType remain valid across a second Load but see the new contents.
  for (ObjectType& type : *types_) type = ObjectType{};
}

void ObjectTypeManager::ReadType(KeyedRecord& record, ObjectType& type) {
  // GetString ends the copy inside the field: a longer name in the file is cut to 31 characters.
  record.GetString("name", type.name);
  ReadInt(record, "anim", type.anim);
  ReadInt(record, "icon", type.icon);
  ReadInt(record, "fam", type.fam);
  int32_t flags = 0;
  ReadInt(record, "flags", flags);
  type.flags = static_cast<uint32_t>(flags);
  ReadInt(record, "li_v", type.li_v);
  ReadInt(record, "li_r", type.li_r);
  if (type.fam == kFamilyCreature) ReadInt(record, "n_alng", type.n_alng);
  if (type.flags & kTypeLightSource) {
    type.lightMap = std::make_unique<LightMap>();
    // Needs li_v and li_r read first: 60 and 4 give 60 x (1 - 1/4) = 45 at the centre. Later
    // changes to either field do not rebuild the map.
    BuildLightMap(*type.lightMap, type.li_v, type.li_r);
  }
}

bool ObjectTypeManager::Load(std::string_view path) {
  ClearTable();
  FileStream stream;
  if (path.empty() || !stream.Open(path, kFileModeRead)) {
    Trace("Object types: cannot open %.*s", static_cast<int>(path.size()), path.data());
    return false;
  }
  int32_t prefix = 0;
  // The value is not used; the read only moves the stream to the first record.
  stream.Read(&prefix, sizeof prefix);
  KeyedRecord record;
  for (int32_t n = 0; n < kTypeCount; ++n) {
    if (!record.ReadKeyedRecord(stream)) {
      Trace("Object types: the file ends at type %d of %d", static_cast<int>(n), static_cast<int>(kTypeCount));
      return false;
    }
    ReadType(record, (*types_)[static_cast<size_t>(n)]);
  }
  return true;
}

bool ObjectTypeManager::IsStackable(int32_t type) const {
  const ObjectType* record = GetType(type);
  return record != nullptr && (record->flags & kTypeStackable) != 0;
}

ObjectType* ObjectTypeManager::MutableType(int32_t type) {
  // The cast is valid because the table itself is not const; null still comes back outside the
  // range.
  return const_cast<ObjectType*>(GetType(type));
}

const ObjectType* ObjectTypeManager::GetType(int32_t type) const {
  if (type < 0 || type >= kTypeCount) return nullptr;
  return &(*types_)[static_cast<size_t>(type)];
}
