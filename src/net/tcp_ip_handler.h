#pragma once
// The component "TCP/IP Handler": the socket library's start-up record, held from the client
// components' install to their uninstall.
#include <array>
#include <cstdint>

struct TcpIpHandler {
  static constexpr size_t kRecordSize = 400;
  std::array<uint8_t, kRecordSize> startupData{};
};
