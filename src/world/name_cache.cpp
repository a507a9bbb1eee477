/*
 * Keeps id and name pairs in a linked list that is searched from the newest end, so a later
 * AddName for an id wins over an earlier one. Lookups walk the list, and entries are freed only
 * with the cache.
 */
#include "world/name_cache.h"

#include <cstring>

namespace {

std::unique_ptr<char[]> CopyOf(std::string_view text) {
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

}  // namespace

NameCache::~NameCache() {
  while (head_ != nullptr) {
    Entry* next = head_->next;
    if (ownsEntries_) delete head_;
    head_ = next;
  }
  tail_ = nullptr;
}

void NameCache::AddName(int32_t id, std::string_view name) {
  Entry* entry = new Entry;
  entry->id = id;
  entry->name = CopyOf(name);
  entry->next = head_;
  if (head_ != nullptr) head_->prev = entry;
  head_ = entry;
  if (tail_ == nullptr) tail_ = entry;
}

NameCache::Entry* NameCache::Find(int32_t id) const {
  for (Entry* entry = head_; entry != nullptr; entry = entry->next) {
    if (entry->id == id) return entry;
  }
  return nullptr;
}

void NameCache::RenameName(int32_t id, std::string_view name) {
  // Frees the old text, so a pointer obtained earlier from FindName for this entry is no longer
  // valid.
  if (Entry* entry = Find(id)) entry->name = CopyOf(name);
}

const char* NameCache::FindName(int32_t id) const {
  const Entry* entry = Find(id);
  return entry != nullptr ? entry->name.get() : nullptr;
}
