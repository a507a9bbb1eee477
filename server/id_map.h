#pragma once
// A map from object ids to small values, laid out flat: open addressing with linear probing in a
// power-of-two table kept at most half full, and deletion by shifting the following entries back
// (no tombstones). The world asks "does this viewer know that mobile?" hundreds of thousands of
// times a second in a crowd; a node-based map spends most of that time following pointers.
// Id 0 marks an empty entry and is never a key.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace server {

template <typename Value>
class IdMap {
public:
  struct Entry {
    uint32_t id = 0;
    Value value{};
  };

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  Value* Find(uint32_t id) {
    if (size_ == 0) return nullptr;
    for (size_t at = Home(id);; at = Next(at)) {
      Entry& entry = entries_[at];
      if (entry.id == id) return &entry.value;
      if (entry.id == 0) return nullptr;
    }
  }
  const Value* Find(uint32_t id) const { return const_cast<IdMap*>(this)->Find(id); }
  bool Contains(uint32_t id) const { return Find(id) != nullptr; }

  // Inserts or overwrites.
  Value& Put(uint32_t id, const Value& value) {
    if ((size_ + 1) * 2 > entries_.size()) Grow();
    size_t at = Home(id);
    while (entries_[at].id != 0 && entries_[at].id != id) at = Next(at);
    if (entries_[at].id == 0) ++size_;
    entries_[at] = {id, value};
    return entries_[at].value;
  }

  bool Erase(uint32_t id) {
    if (size_ == 0) return false;
    size_t at = Home(id);
    while (entries_[at].id != id) {
      if (entries_[at].id == 0) return false;
      at = Next(at);
    }
    // Every following entry of the run that could not sit in the hole's place stays; the first
    // one that could moves into it, leaving its own place as the hole.
    for (size_t next = Next(at); entries_[next].id != 0; next = Next(next)) {
      const size_t home = Home(entries_[next].id);
      const bool stays = at <= next ? (at < home && home <= next) : (at < home || home <= next);
      if (stays) continue;
      entries_[at] = entries_[next];
      at = next;
    }
    entries_[at] = Entry{};
    --size_;
    return true;
  }

  void Clear() {
    entries_.clear();
    size_ = 0;
    shift_ = 32;
  }

  // Calls visit(id, value) for every entry; the map must not change meanwhile.
  template <typename Visit>
  void ForEach(Visit visit) {
    for (Entry& entry : entries_)
      if (entry.id != 0) visit(entry.id, entry.value);
  }

private:
  // The high bits of a Fibonacci product: ids that differ only high up still spread.
  size_t Home(uint32_t id) const { return static_cast<uint32_t>(id * 2654435761u) >> shift_; }
  size_t Next(size_t at) const { return (at + 1) & (entries_.size() - 1); }

  void Grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.resize(old.empty() ? 16 : old.size() * 2);
    shift_ = 32;
    for (size_t capacity = entries_.size(); capacity > 1; capacity >>= 1) --shift_;
    size_ = 0;
    for (const Entry& entry : old)
      if (entry.id != 0) Put(entry.id, entry.value);
  }

  std::vector<Entry> entries_;
  size_t size_ = 0;
  int shift_ = 32;
};

}  // namespace server
