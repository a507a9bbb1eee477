// Hostile bytes as a table file of keyed records and as a marked storage file: the readers must
// stay inside their fixed table and block and end every string they copy.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/file_stream.h"
#include "files/keyed_record.h"
#include "files/storage_module.h"
#include "fuzz_support.h"

namespace {

// Keys the table loaders ask for, plus names at the table's length limits.
const char* const kKeys[] = {
    "Id", "Name", "Flags", "Frames", "", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"};

void Query(KeyedRecord& record) {
  for (const char* key : kKeys) {
    uint8_t value[64];
    record.GetValue(key, value, 4);
    record.GetValue(key, value, sizeof value);
    char text[24];
    std::memset(text, 0, sizeof text);
    record.GetString(key, text, sizeof text);
    if (text[sizeof text - 1] != 0) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("keyed-record");
  setup.NextRun();

  WriteFuzzInput("table", data, size);
  {
    FileStream stream;
    if (!stream.Open("table", kFileModeRead)) abort();
    KeyedRecord record;
    for (int i = 0; i < 16; ++i) {
      record.ReadKeyedRecord(stream);
      Query(record);
    }
  }
  std::string marked(StorageModule::kMarker);
  marked.append(reinterpret_cast<const char*>(data), size);
  WriteFuzzInput("skills", reinterpret_cast<const uint8_t*>(marked.data()), marked.size());
  StorageModule module;
  if (!module.OpenForReading("skills")) abort();
  for (int i = 0; i < 16; ++i) {
    module.ReadNext();
    Query(module.Record());
  }
  module.Close();
  // Every file of the run was closed again.
  for (int slot = 0; slot < FileManager::kSlotCount; ++slot) {
    if (!setup.manager.SlotPath(slot).empty()) abort();
  }
  return 0;
}
