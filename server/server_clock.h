#pragma once
// Seconds since the server started, from the monotonic clock: the server's real time, which tests
// replace by a virtual one.
#include <chrono>

namespace server {

class ServerClock {
public:
  double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace server
