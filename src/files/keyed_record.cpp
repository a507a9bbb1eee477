#include "files/keyed_record.h"

#include <algorithm>
#include <cstring>

#include "files/file_manager.h"
#include "files/file_stream.h"
#include "shell/byte_order.h"
#include "shell/system_services.h"

namespace {

// Reads a little-endian 32-bit word. A short read leaves the bytes not read at zero, so the word
// holds what was read; returns false when fewer than 4 bytes came.
bool ReadWord(FileStream& stream, uint32_t& value) {
  std::array<uint8_t, 4> bytes{};
  int32_t got = stream.Read(bytes.data(), 4);
  value = ReadLittleWord(bytes.data());
  return got == 4;
}

bool WriteWord(FileStream& stream, uint32_t value) {
  std::array<uint8_t, 4> bytes{};
  WriteLittleInt(bytes.data(), static_cast<int32_t>(value));
  return stream.Write(bytes.data(), 4) == 4;
}

// Moves the stream past count bytes that have no room in the record.
bool SkipBytes(FileStream& stream, int64_t count) {
  return count <= 0 || stream.Seek(count, kSeekCurrent);
}

}  // namespace

KeyedRecord::KeyedRecord()
    : keys_(std::make_unique<std::array<KeyEntry, kMaxKeys>>()),
      data_(std::make_unique<std::array<uint8_t, kDataCapacity>>()) {}

KeyedRecord::~KeyedRecord() = default;

bool KeyedRecord::ReadEntry(FileStream& stream, KeyEntry& entry) {
  uint8_t length = 0;
  if (stream.Read(&length, 1) != 1) return false;
  // Only the bytes that have room are stored; the rest of a long name is skipped so that the
  // record's layout stays in step. Name bytes beyond the length keep the previous record's bytes.
  size_t stored = std::min<size_t>(length, kNameSize);
  int32_t got = stream.Read(entry.name.data(), static_cast<int32_t>(stored));
  if (got != static_cast<int32_t>(stored)) return false;
  const char* zero = static_cast<const char*>(std::memchr(entry.name.data(), 0, stored));
  if (zero) {
    entry.nameLength = static_cast<uint8_t>(zero - entry.name.data());
  } else if (length > kNameSize) {
    // The name goes on past the table's room: no requested key can be compared with it whole.
    entry.nameLength = kNameSize + 1;
  } else {
    entry.nameLength = static_cast<uint8_t>(stored);
  }
  if (!SkipBytes(stream, static_cast<int64_t>(length) - static_cast<int64_t>(stored))) return false;
  bool complete = ReadWord(stream, entry.offset);
  return ReadWord(stream, entry.size) && complete;
}

bool KeyedRecord::ReadKeyedRecord(FileStream& stream) {
  reading_ = true;
  keyCount_ = 0;
  dataSize_ = 0;
  uint32_t count = 0;
  // A cut-off count holds no keys; a count outside 0..255 ends the record right after the count.
  if (!ReadWord(stream, count) || count > static_cast<uint32_t>(kMaxKeys)) return false;
  // Only entries that arrived whole count: an entry the file cut off, and those after it, still
  // hold an earlier record's keys, which must not be found in this one.
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadEntry(stream, (*keys_)[i])) return false;
    keyCount_ = static_cast<int>(i) + 1;
  }
  uint32_t size = 0;
  bool complete = ReadWord(stream, size);
  uint32_t stored = std::min(size, kDataCapacity);
  if (size > kDataCapacity) {
    Trace("KeyedRecord - data block of %u bytes cut to %u", size, kDataCapacity);
  }
  if (complete && stored > 0) {
    int32_t got = stream.Read(data_->data(), static_cast<int32_t>(stored));
    dataSize_ = got > 0 ? static_cast<uint32_t>(got) : 0;
    complete = dataSize_ == stored && SkipBytes(stream, static_cast<int64_t>(size) - stored);
  }
  return complete && size <= kDataCapacity;
}

const KeyedRecord::KeyEntry* KeyedRecord::FindKey(std::string_view key) {
  if (!reading_ || key.size() > kNameSize) return nullptr;
  for (int i = 0; i < keyCount_; ++i) {
    const KeyEntry& entry = (*keys_)[i];
    if (entry.nameLength == key.size() && std::memcmp(entry.name.data(), key.data(), key.size()) == 0) {
      readPosition_ = entry.offset;
      return &entry;
    }
  }
  return nullptr;
}

bool KeyedRecord::CopyNext(const KeyEntry& entry, void* destination, size_t count) {
  // 64-bit sums: offsets and sizes come from the file and may be anything.
  uint64_t end = static_cast<uint64_t>(readPosition_) + count;
  uint64_t valueEnd = static_cast<uint64_t>(entry.offset) + entry.size;
  if (end > valueEnd || end > dataSize_) return false;
  if (count > 0) std::memcpy(destination, data_->data() + readPosition_, count);
  readPosition_ = static_cast<uint32_t>(end);
  return true;
}

bool KeyedRecord::GetValue(std::string_view key, void* destination, size_t size) {
  const KeyEntry* entry = FindKey(key);
  if (!entry) return false;
  CopyNext(*entry, destination, size);
  return true;
}

bool KeyedRecord::GetString(std::string_view key, char* destination, size_t capacity) {
  const KeyEntry* entry = FindKey(key);
  if (!entry) return false;
  uint8_t lengthBytes[4] = {};
  if (!CopyNext(*entry, lengthBytes, 4) || capacity == 0) return true;
  uint32_t length = ReadLittleWord(lengthBytes);
  // The whole text must be in the value; only what fits the destination is kept.
  uint64_t end = static_cast<uint64_t>(readPosition_) + length;
  if (end > static_cast<uint64_t>(entry->offset) + entry->size || end > dataSize_) return true;
  size_t kept = std::min<size_t>(length, capacity - 1);
  std::memcpy(destination, data_->data() + readPosition_, kept);
  destination[kept] = '\0';
  readPosition_ = static_cast<uint32_t>(end);
  return true;
}

void KeyedRecord::Clear() {
  reading_ = false;
  keyCount_ = 0;
  dataSize_ = 0;
  readPosition_ = 0;
}

bool KeyedRecord::AddValue(std::string_view key, const void* data, uint32_t size) {
  if (reading_) Clear();
  if (key.empty() || key.size() > kNameSize || keyCount_ >= kMaxKeys) return false;
  if (size > kDataCapacity - dataSize_ || (size > 0 && data == nullptr)) return false;
  KeyEntry& entry = (*keys_)[keyCount_++];
  entry.name.fill(0);
  key.copy(entry.name.data(), key.size());
  entry.nameLength = static_cast<uint8_t>(key.size());
  entry.offset = dataSize_;
  entry.size = size;
  if (size > 0) std::memcpy(data_->data() + dataSize_, data, size);
  dataSize_ += size;
  return true;
}

bool KeyedRecord::AddInt(std::string_view key, int32_t value) {
  uint8_t bytes[4] = {};
  WriteLittleInt(bytes, value);
  return AddValue(key, bytes, 4);
}

bool KeyedRecord::AddString(std::string_view key, std::string_view text) {
  if (text.size() > kDataCapacity - 4) return false;
  std::string value(4 + text.size(), '\0');
  WriteLittleInt(reinterpret_cast<uint8_t*>(value.data()), static_cast<int32_t>(text.size()));
  text.copy(value.data() + 4, text.size());
  return AddValue(key, value.data(), static_cast<uint32_t>(value.size()));
}

bool KeyedRecord::WriteKeyedRecord(FileStream& stream) const {
  if (reading_) return false;
  bool ok = WriteWord(stream, static_cast<uint32_t>(keyCount_));
  for (int i = 0; i < keyCount_ && ok; ++i) {
    const KeyEntry& entry = (*keys_)[i];
    uint8_t length = entry.nameLength;
    ok = stream.Write(&length, 1) == 1 && stream.Write(entry.name.data(), length) == length &&
         WriteWord(stream, entry.offset) && WriteWord(stream, entry.size);
  }
  ok = ok && WriteWord(stream, dataSize_);
  if (ok && dataSize_ > 0)
    ok = stream.Write(data_->data(), static_cast<int32_t>(dataSize_)) == static_cast<int32_t>(dataSize_);
  return ok;
}
