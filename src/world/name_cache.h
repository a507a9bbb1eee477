#pragma once
// The component "Name Cache": every name the server told for an object id, newest first, kept
// until uninstall so an object that re-enters the view gets its name without asking again.
#include <cstdint>
#include <memory>
#include <string_view>

class NameCache {
public:
  NameCache() = default;
  virtual ~NameCache();
  NameCache(const NameCache&) = delete;
  NameCache& operator=(const NameCache&) = delete;

  // A new entry at the head; an older entry of the same id stays, hidden behind it.
  void AddName(int32_t id, std::string_view name);
  // The first entry of the id takes the new name; nothing when there is none.
  void RenameName(int32_t id, std::string_view name);
  // The first entry of the id from the head; null when none.
  const char* FindName(int32_t id) const;

private:
  struct Entry {
    Entry* next = nullptr;
    Entry* prev = nullptr;
    std::unique_ptr<char[]> name;
    int32_t id = 0;
  };
  Entry* Find(int32_t id) const;

  Entry* head_ = nullptr;
  Entry* tail_ = nullptr;
  int32_t ownsEntries_ = 1;
};
