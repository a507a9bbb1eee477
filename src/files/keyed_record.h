#pragma once
// A keyed record is a small directory of named values followed by the value bytes:
//   int32 key count K (0..255); K entries of {byte name length L, L name bytes, uint32 offset,
//   uint32 size}; uint32 data size N (at most 131072); N data bytes. All little-endian.
// Readers ask for values by name, so rows may carry keys in any order and omit keys.
// KeyedRecordWriter (files/keyed_record_writer.h) builds records within the limits below.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class FileStream;

class KeyedRecord {
public:
  // The limits of one record, the reader's and every writer's: at most this many keys (a larger
  // count marks a damaged record), names of 1 to kNameSize bytes, a data block of kDataCapacity.
  static constexpr int kMaxKeys = 255;
  static constexpr size_t kNameSize = 32;
  static constexpr uint32_t kDataCapacity = 131072;

  KeyedRecord();
  virtual ~KeyedRecord();
  KeyedRecord(const KeyedRecord&) = delete;
  KeyedRecord& operator=(const KeyedRecord&) = delete;

  // Reads the next record at the stream's position and switches to reading mode. Returns false
  // when the record was cut short by the end of the file or did not fit (see the .cpp).
  virtual bool ReadKeyedRecord(FileStream& stream);
  // Copies size bytes from the start of the value. A value shorter than size copies nothing;
  // returns false only for a missing key (or when not reading).
  virtual bool GetValue(std::string_view key, void* destination, size_t size);
  // Copies the value's 4-byte length S, then at most capacity - 1 of its S text bytes, and ends the
  // text with a zero byte. Returns false for a missing key.
  virtual bool GetString(std::string_view key, char* destination, size_t capacity);
  template <size_t N>
  bool GetString(std::string_view key, std::array<char, N>& destination) {
    return GetString(key, destination.data(), N);
  }
  template <size_t N>
  bool GetString(std::string_view key, char (&destination)[N]) {
    return GetString(key, destination, N);
  }

  // Building: Clear starts an empty record; AddValue / AddString append a key; WriteKeyedRecord
  // writes the record at the stream's position. Adding fails once kMaxKeys keys or the data block are
  // used up, or for a name that is empty or longer than 32 bytes.
  void Clear();
  bool AddValue(std::string_view key, const void* data, uint32_t size);
  bool AddInt(std::string_view key, int32_t value);
  bool AddString(std::string_view key, std::string_view text);
  bool WriteKeyedRecord(FileStream& stream) const;

  bool IsReading() const { return reading_; }
  int KeyCount() const { return keyCount_; }
  uint32_t DataSize() const { return dataSize_; }

private:
  struct KeyEntry {
    std::array<char, kNameSize> name{};
    // Bytes of the name up to its first zero byte or its stored length; a name longer than the
    // table holds is marked kNameSize + 1 and matches no key.
    uint8_t nameLength = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
  };

  // The entry of a key, or null. Also starts a new access at the value's first byte.
  const KeyEntry* FindKey(std::string_view key);
  // Copies the next count bytes of the accessed value when they stay inside it and the block.
  bool CopyNext(const KeyEntry& entry, void* destination, size_t count);
  bool ReadEntry(FileStream& stream, KeyEntry& entry);

  bool reading_ = false;
  int keyCount_ = 0;
  std::unique_ptr<std::array<KeyEntry, kMaxKeys>> keys_;
  std::unique_ptr<std::array<uint8_t, kDataCapacity>> data_;
  uint32_t dataSize_ = 0;
  uint32_t readPosition_ = 0;
};
