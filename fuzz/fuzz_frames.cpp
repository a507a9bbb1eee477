// Hostile bytes as the server's stream: frames assembled by ReceiveStep, checked and dispatched
// through the handler table, until the bytes run out or the link drops. Nothing may crash, read
// out of bounds or loop forever.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "net/client_services.h"
#include "net/components.h"
#include "net/connection_hooks.h"
#include "net/handlers/dispatch_table.h"

namespace {

// Every handler of the table; boxes and console text go nowhere, leaving ends nothing.
class FuzzHooks : public ConnectionHooks {
public:
  DispatchStep DispatchMessage(uint8_t type, PacketStream& link) override { return ::DispatchMessage(type, link); }
  void AppendConnectText(const char*) override {}
  void ShowMessage(const char*) override {}
  void StepInGameInput() override {}
  bool LeaveWorld() override { return false; }
  void SetQuitFlag() override {}
};

// More than two largest frames, less than a loopback socket buffer holds.
constexpr size_t kMaxInput = 160000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzFolder setup("frames");
  static FuzzHooks hooks;
  setup.NextRun();
  if (size > kMaxInput) return 0;
  InstallDispatchTable();
  gConnectionHooks = &hooks;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) abort();
  int buffer = 1 << 20;
  setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
  setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
  if (size > 0 && write(ends[0], data, size) != static_cast<ssize_t>(size)) abort();
  close(ends[0]);
  {
    ClientServices services;
    services.link.AttachAccepted(ends[1]);
    services.linkState = LinkState::kConnected;
    services.online = 1;
    // Each completed frame is one more step; the bytes bound the number of frames.
    for (size_t step = 0; step <= size && services.link.IsConnected(); ++step) {
      services.NetworkUpdate(ClientServices::kReceiveInterval);
      if (gClientServices == nullptr) break;
    }
  }
  gConnectionHooks = nullptr;
  return 0;
}
