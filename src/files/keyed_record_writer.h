#pragma once
// Builds keyed records (the row format of the type, animation and skill files) into a file image,
// within the reader's own limits (KeyedRecord::kMaxKeys, kNameSize, kDataCapacity), so that every
// record written is one the client reads whole. Strings are a 4-byte length and the text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class KeyedRecordEncoder {
public:
  // Each Add fails (and adds nothing) for an empty or over-long name, past the most keys or past
  // the data block's capacity.
  bool AddInt(std::string_view key, int32_t value);
  bool AddInts(std::string_view key, const std::vector<int32_t>& values);
  bool AddString(std::string_view key, std::string_view text);
  // Raw bytes of a fixed-size field, zero-padded to size (text longer than size is cut).
  bool AddFixedText(std::string_view key, std::string_view text, size_t size);

  // Appends the record to out.
  void AppendTo(std::vector<uint8_t>& out) const;
  size_t KeyCount() const { return keys_.size(); }

private:
  struct Key {
    std::string name;
    uint32_t offset;
    uint32_t size;
  };
  bool AddBytes(std::string_view key, const std::vector<uint8_t>& bytes);

  std::vector<Key> keys_;
  std::vector<uint8_t> data_;
};
