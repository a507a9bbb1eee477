// Hostile bytes as the command line the launcher passes (ticket, host, port): every field is cut
// to its buffer and ends with a zero byte, the port is a number whatever the text says.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "app/morvane_client.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("command-line");
  setup.NextRun();
  CMorvaneClient client;
  client.ReadCommandLine(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view ticket = client.LoginTicket();
  const std::string_view host = client.ServerHost();
  if (ticket.size() >= kCommandLineFieldSize || host.size() >= kCommandLineFieldSize) abort();
  if (ticket.find('\0') != std::string_view::npos || host.find('\0') != std::string_view::npos) abort();
  return 0;
}
