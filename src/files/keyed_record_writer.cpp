/*
 * Collects named values in memory and serialises them in the layout that
 * KeyedRecord::ReadKeyedRecord parses. The typed adders turn their value into bytes and hand them
 * to AddBytes, which checks the limits and extends the key table and the data block together.
 * AppendTo writes both out without changing them, so it can be called again after more keys.
 */
#include "files/keyed_record_writer.h"

#include "files/keyed_record.h"
#include "shell/byte_order.h"

namespace {

void AppendUint32(std::vector<uint8_t>& out, uint32_t value) {
  AppendInt32(out, static_cast<int32_t>(value));
}

}  // namespace

bool KeyedRecordEncoder::AddBytes(std::string_view key, const std::vector<uint8_t>& bytes) {
  if (key.empty() || key.size() > KeyedRecord::kNameSize) return false;
  if (keys_.size() >= static_cast<size_t>(KeyedRecord::kMaxKeys)) return false;
  if (data_.size() + bytes.size() > KeyedRecord::kDataCapacity) return false;
  // The offset is the block's size before the insert below: an int and then the text "abc" get
  // offsets 0 and 4, sizes 4 and 7. A repeated name is accepted, but KeyedRecord's lookup stops at
  // the first.
  keys_.push_back({std::string(key), static_cast<uint32_t>(data_.size()), static_cast<uint32_t>(bytes.size())});
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return true;
}

bool KeyedRecordEncoder::AddInt(std::string_view key, int32_t value) {
  std::vector<uint8_t> bytes;
  AppendInt32(bytes, value);
  return AddBytes(key, bytes);
}

bool KeyedRecordEncoder::AddInts(std::string_view key, const std::vector<int32_t>& values) {
  std::vector<uint8_t> bytes;
  for (int32_t v : values) AppendInt32(bytes, v);
  return AddBytes(key, bytes);
}

bool KeyedRecordEncoder::AddString(std::string_view key, std::string_view text) {
  std::vector<uint8_t> bytes;
  AppendUint32(bytes, static_cast<uint32_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return AddBytes(key, bytes);
}

bool KeyedRecordEncoder::AddFixedText(std::string_view key, std::string_view text, size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  // A text of size bytes or more fills the field and leaves no zero byte at its end.
  for (size_t i = 0; i < text.size() && i < size; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
  return AddBytes(key, bytes);
}

void KeyedRecordEncoder::AppendTo(std::vector<uint8_t>& out) const {
  AppendUint32(out, static_cast<uint32_t>(keys_.size()));
  for (const Key& k : keys_) {
    out.push_back(static_cast<uint8_t>(k.name.size()));
    out.insert(out.end(), k.name.begin(), k.name.end());
    AppendUint32(out, k.offset);
    AppendUint32(out, k.size);
  }
  AppendUint32(out, static_cast<uint32_t>(data_.size()));
  out.insert(out.end(), data_.begin(), data_.end());
}
