/*
 * Turns relative store expiry into absolute seconds, reads the time through a replaceable clock,
 * and formats times as local dates.
 */
#include "net/store_product.h"

#include <ctime>

namespace {

int64_t SystemNow() {
  return static_cast<int64_t>(std::time(nullptr));
}

StoreClockFunction gStoreClock = SystemNow;

}  // namespace

void StoreProduct::SetExpiry(int32_t seconds, int64_t now) {
  expires = seconds > 0;
  expiryTime = expires ? now + seconds : 0;
}

int64_t StoreNow() {
  return gStoreClock();
}

void SetStoreClock(StoreClockFunction clock) {
  gStoreClock = clock != nullptr ? clock : SystemNow;
}

void FormatStoreDate(int64_t time, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  out[0] = '\0';
  const auto when = static_cast<std::time_t>(time);
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return;
  // When the date does not fit, strftime returns 0 and leaves the buffer's contents unspecified,
  // so it is emptied again.
  if (std::strftime(out, size, "%b, %d %Y", &local) == 0) out[0] = '\0';
}
