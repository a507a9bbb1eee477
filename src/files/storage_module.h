#pragma once
// A file of keyed records that starts with the 16-byte marker "STORAGEMODULE_V1" (no zero byte).
#include <string_view>

#include "files/file_stream.h"
#include "files/keyed_record.h"

class StorageModule {
public:
  static constexpr std::string_view kMarker = "STORAGEMODULE_V1";

  StorageModule() = default;
  virtual ~StorageModule();
  StorageModule(const StorageModule&) = delete;
  StorageModule& operator=(const StorageModule&) = delete;

  // Opens read-only and checks the marker byte for byte; false (file closed) on a mismatch.
  virtual bool OpenForReading(std::string_view path);
  // Reads the next record when open; returns true in every case.
  virtual bool ReadNext();
  virtual bool GetValue(std::string_view key, void* destination, size_t size);
  virtual bool GetString(std::string_view key, char* destination, size_t capacity);
  template <size_t N>
  bool GetString(std::string_view key, char (&destination)[N]) {
    return GetString(key, destination, N);
  }
  virtual void Close();

  // Writing (the data set builder): creates the file anew with the marker, then each WriteNext
  // writes the record built in Record().
  bool OpenForWriting(std::string_view path);
  bool WriteNext();

  bool IsOpen() const { return open_; }
  KeyedRecord& Record() { return record_; }

private:
  KeyedRecord record_;
  FileStream stream_;
  bool open_ = false;
};
