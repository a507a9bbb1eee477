// Hostile bytes as a table file of keyed records and as a marked storage file: the readers must
// stay inside their fixed table and block and end every string they copy.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/file_manager.h"
#include "files/file_stream.h"
#include "files/keyed_record.h"
#include "files/storage_module.h"
#include "platform/headless_platform.h"
#include "shell/components.h"

namespace {

// Keys the table loaders ask for, plus names at the table's length limits.
const char* const kKeys[] = {
    "Id", "Name", "Flags", "Frames", "", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"};

struct Setup {
  Setup() {
    char pattern[] = "/tmp/fuzz-keyed-record-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
    folder = pattern;
    gPlatform = &platform;
    gFileManager = &manager;
    manager.Init();
  }
  // The run's folder goes when the fuzzer exits normally.
  ~Setup() {
    gPlatform = nullptr;
    gFileManager = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
  HeadlessPlatform platform;
  FileManager manager;
};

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

void WriteInput(const char* path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  setup.platform.traces.clear();

  WriteInput("table", data, size);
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
  WriteInput("skills", reinterpret_cast<const uint8_t*>(marked.data()), marked.size());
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
