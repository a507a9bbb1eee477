#pragma once
// An amount a dialog keeps in the protected value store, so that it never sits in memory as
// itself. When the store is not installed (or full) the value is kept plainly instead.
#include <cstdint>

class StoredAmount {
public:
  explicit StoredAmount(int32_t initial);
  // Releases the store's handle.
  ~StoredAmount();
  StoredAmount(const StoredAmount&) = delete;
  StoredAmount& operator=(const StoredAmount&) = delete;

  int32_t Get() const;
  void Set(int32_t value);
  int Handle() const { return handle; }

private:
  int handle = 0;
  int32_t plain = 0;
};
