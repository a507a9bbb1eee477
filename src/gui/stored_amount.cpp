/*
 * Sends each read and write to the secure store when a handle is held, and to plain otherwise;
 * handle 0 means none.
 */
#include "gui/stored_amount.h"

#include "shell/components.h"
#include "shell/secure_data_manager.h"

StoredAmount::StoredAmount(int32_t initial) {
  // Must precede Set, which picks the destination by the handle.
  if (gSecureDataManager) handle = gSecureDataManager->Allocate();
  Set(initial);
}

StoredAmount::~StoredAmount() {
  if (handle != 0 && gSecureDataManager) gSecureDataManager->Release(handle);
}

int32_t StoredAmount::Get() const {
  if (handle != 0 && gSecureDataManager) return gSecureDataManager->GetInt(handle);
  return plain;
}

void StoredAmount::Set(int32_t value) {
  if (handle != 0 && gSecureDataManager) {
    gSecureDataManager->SetInt(handle, value);
  } else {
    plain = value;
  }
}
