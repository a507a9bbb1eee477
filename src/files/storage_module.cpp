/*
 * Reads or writes a marked file of keyed records, one record at a time. Both open calls first
 * close whatever was open, and open_ turns true only once the marker has been matched or written.
 * Reading and writing share one record, which the getters query and WriteNext stores.
 */
#include "files/storage_module.h"

#include <array>
#include <cstring>

#include "files/file_manager.h"

StorageModule::~StorageModule() {
  // In a destructor this runs the class's own Close, not an override in a derived class.
  Close();
}

bool StorageModule::OpenForReading(std::string_view path) {
  Close();
  if (!stream_.Open(path, kFileModeRead)) return false;
  std::array<char, kMarker.size()> marker{};
  int32_t got = stream_.Read(marker.data(), static_cast<int32_t>(marker.size()));
  if (got != static_cast<int32_t>(marker.size()) || std::memcmp(marker.data(), kMarker.data(), marker.size()) != 0) {
    stream_.Close();
    return false;
  }
  open_ = true;
  return true;
}

bool StorageModule::ReadNext() {
  if (open_) record_.ReadKeyedRecord(stream_);
  return true;
}

bool StorageModule::GetValue(std::string_view key, void* destination, size_t size) {
  return record_.GetValue(key, destination, size);
}

bool StorageModule::GetString(std::string_view key, char* destination, size_t capacity) {
  return record_.GetString(key, destination, capacity);
}

void StorageModule::Close() {
  stream_.Close();
  open_ = false;
  // Opening also passes through here, so a record to be written must be filled after
  // OpenForWriting.
  record_.Clear();
}

bool StorageModule::OpenForWriting(std::string_view path) {
  Close();
  if (!stream_.Open(path, kFileModeCreate)) return false;
  if (stream_.Write(kMarker.data(), static_cast<int32_t>(kMarker.size())) != static_cast<int32_t>(kMarker.size())) {
    stream_.Close();
    return false;
  }
  open_ = true;
  return true;
}

bool StorageModule::WriteNext() {
  if (!open_) return false;
  bool ok = record_.WriteKeyedRecord(stream_);
  // Cleared even after a failed write, so a retry has to fill the record again.
  record_.Clear();
  return ok;
}
