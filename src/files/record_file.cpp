/*
 * Opens a container of numbered records, keeps its offset table in memory and reads single records
 * on request. Open loads or creates the table and notes the file size, against which InsideFile
 * checks an entry whenever its size or bytes are asked for. An entry pointing outside the file
 * thus makes one record empty and leaves the others readable.
 */
#include "files/record_file.h"

#include <cstring>
#include <vector>

#include "files/file_manager.h"
#include "shell/byte_order.h"
#include "shell/system_services.h"

RecordFile::~RecordFile() {
  Close();
}

bool RecordFile::Open(std::string_view path, int mode, int32_t capacity) {
  Close();
  if (!stream_.Open(path, mode)) return false;
  uint8_t header[kRecordFileHeaderBytes] = {};
  const int32_t got = stream_.Read(header, kRecordFileHeaderBytes, 0);
  int32_t count = got == kRecordFileHeaderBytes ? ReadLittleInt(header) : 0;
  const bool writable = mode != kFileModeRead;
  const bool fresh = count == 0;
  // The capacity takes the count's place before the range check below, so a negative or oversized
  // one is refused as well. On a read-only file the new table exists only in memory.
  if (fresh) count = capacity;
  if (got != kRecordFileHeaderBytes && !writable) {
    Trace("RecordFile - \"%.*s\" has no header", static_cast<int>(path.size()), path.data());
    stream_.Close();
    return false;
  }
  if (count < 0 || count > kMaxRecords) {
    Trace("RecordFile - \"%.*s\" has a damaged record count %d", static_cast<int>(path.size()), path.data(), count);
    stream_.Close();
    return false;
  }
  count_ = count;
  // The entries start as zeros, so a fresh table needs no filling to hold empty records.
  table_ = std::make_unique<Entry[]>(static_cast<size_t>(count) + 1);
  // The range check above keeps this product small: 65536 records take 524288 bytes.
  const int32_t tableBytes = count * kRecordFileEntryBytes;
  std::vector<uint8_t> raw(static_cast<size_t>(tableBytes));
  if (fresh) {
    if (writable) {
      // A new file: the header and an empty table at once; the append position is behind the table.
      WriteLittleInt(header, count);
      // With 3 records the table takes 24 bytes and the append position is 8 + 24 = 32.
      WriteLittleInt(header + 4, kRecordFileHeaderBytes + tableBytes);
      stream_.Write(header, kRecordFileHeaderBytes, 0);
      if (tableBytes > 0) stream_.Write(raw.data(), tableBytes, kRecordFileHeaderBytes);
    }
  } else if (stream_.Read(raw.data(), tableBytes, kRecordFileHeaderBytes) != tableBytes) {
    Trace("RecordFile - \"%.*s\" has a short table", static_cast<int>(path.size()), path.data());
    Close();
    return false;
  }
  if (!fresh) {
    for (int32_t i = 0; i < count; ++i) {
      table_[static_cast<size_t>(i)] = Entry{ReadLittleInt(&raw[static_cast<size_t>(i) * kRecordFileEntryBytes]),
                                             ReadLittleInt(&raw[static_cast<size_t>(i) * kRecordFileEntryBytes + 4])};
    }
  }
  fileSize_ = stream_.Size();
  int32_t damaged = 0;
  for (int32_t i = 0; i < count; ++i) {
    const Entry& entry = table_[static_cast<size_t>(i)];
    if (entry.offset != 0 && entry.size != 0 && !InsideFile(entry)) ++damaged;
  }
  if (damaged > 0) {
    Trace("RecordFile - %d records of \"%.*s\" lie outside the file", damaged, static_cast<int>(path.size()),
          path.data());
  }
  return true;
}

bool RecordFile::InsideFile(const Entry& entry) const {
  // The sum is 64-bit because offset 2147483000 plus size 1000 is already past the 32-bit range.
  return entry.offset > 0 && entry.size > 0 && static_cast<int64_t>(entry.offset) + entry.size <= fileSize_;
}

int32_t RecordFile::RecordSize(int32_t i) const {
  if (table_ == nullptr || i < 0 || i >= count_) return 0;
  const Entry& entry = table_[static_cast<size_t>(i)];
  // A record whose bytes would lie outside the file counts as empty.
  return InsideFile(entry) ? entry.size : 0;
}

int32_t RecordFile::ReadRecord(uint8_t* destination, int32_t capacity, int32_t i) {
  // RecordSize also checks the index and the table, so it must come before table_ is indexed.
  if (destination == nullptr || RecordSize(i) == 0) return 0;
  const Entry& entry = table_[static_cast<size_t>(i)];
  if (entry.size > capacity) return 0;
  return stream_.Read(destination, entry.size, entry.offset);
}

void RecordFile::Close() {
  table_.reset();
  count_ = 0;
  fileSize_ = 0;
  stream_.Close();
}
