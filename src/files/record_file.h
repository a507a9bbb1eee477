#pragma once
// The container of numbered records used by the shapes and music files: an 8-byte header (record
// count, append position), a table of (offset, size) pairs, then the records' bytes anywhere
// behind the table. Offset or size 0 means an empty record. RecordFileWriter
// (files/record_file_writer.h) builds the same layout.
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/file_stream.h"

// Bytes of the header (record count, append position) and of one table entry (offset, size).
inline constexpr int32_t kRecordFileHeaderBytes = 8;
inline constexpr int32_t kRecordFileEntryBytes = 8;

class RecordFile {
public:
  // More records than any data file of the client holds; a larger count marks a damaged file.
  static constexpr int32_t kMaxRecords = 65536;

  RecordFile() = default;
  virtual ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens with a FileStream mode (0 = read only) and reads the table. A count of 0 makes a new
  // table of capacity records, written at once when the file is writable. False when the file
  // cannot be opened or its header or table is damaged (traced).
  virtual bool Open(std::string_view path, int mode, int32_t capacity);
  // Reads record i into destination (at most capacity bytes); returns the bytes read, 0 for an
  // empty record, an index out of range, a record larger than capacity or one behind the file's end.
  virtual int32_t ReadRecord(uint8_t* destination, int32_t capacity, int32_t i);
  // The size from the table; 0 for an empty record, an index out of range or a record whose bytes
  // would lie outside the file.
  virtual int32_t RecordSize(int32_t i) const;
  virtual void Close();

  int32_t Count() const { return count_; }
  bool IsOpen() const { return stream_.IsOpen(); }

private:
  struct Entry {
    int32_t offset;
    int32_t size;
  };
  // Whether the record's bytes lie inside the file.
  bool InsideFile(const Entry& entry) const;

  FileStream stream_;
  std::unique_ptr<Entry[]> table_;
  int32_t count_ = 0;
  int64_t fileSize_ = 0;
};
