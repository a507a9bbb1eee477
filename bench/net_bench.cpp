// The link's hot paths: taking in and dispatching a stream of frames full of small messages,
// beside a plain memcpy of the same bytes, and encoding one send tick's worth of commands. The
// "Split" runs time the parts every receive must do on the same bytes: the socket's write and
// one read, the scrambler's keystream and the checksum.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "net/client_services.h"
#include "net/commands.h"
#include "net/connection_hooks.h"
#include "net/traffic_scrambler.h"

namespace {

constexpr int kFrames = 8;
constexpr int kMessagesPerFrame = 400;
constexpr uint32_t kSeed = 0x1234567u;

// Reads each message as an object move: id, two shorts, a byte.
class BenchHooks : public ConnectionHooks {
public:
  DispatchStep DispatchMessage(uint8_t, PacketStream& link) override {
    checksum += link.ReadId() + link.ReadShort() + link.ReadShort() + link.ReadByte();
    return DispatchStep::kContinue;
  }
  void AppendConnectText(const char*) override {}
  void ShowMessage(const char*) override {}
  void StepInGameInput() override {}
  bool LeaveWorld() override { return false; }
  uint64_t checksum = 0;
};

// kFrames frames of kMessagesPerFrame 9-byte messages, scrambled as the server sends them.
std::vector<uint8_t> ServerStream() {
  std::vector<uint8_t> stream;
  uint32_t state = kSeed;
  for (int f = 0; f < kFrames; ++f) {
    std::vector<uint8_t> payload;
    for (int m = 0; m < kMessagesPerFrame; ++m) {
      const uint8_t message[] = {static_cast<uint8_t>(kMsgObjectMoved + kInitialIncomingTypeOffset),
                                 static_cast<uint8_t>(m),
                                 2,
                                 3,
                                 10,
                                 0,
                                 20,
                                 0,
                                 4};
      payload.insert(payload.end(), message, message + sizeof(message));
    }
    const uint16_t sum = PayloadChecksum(payload.data(), payload.size());
    ScrambleTraffic(payload.data(), payload.size(), state);
    const auto length = static_cast<uint16_t>(payload.size());
    for (const uint16_t field : {length, sum}) {
      stream.push_back(static_cast<uint8_t>(field));
      stream.push_back(static_cast<uint8_t>(field >> 8));
    }
    stream.insert(stream.end(), payload.begin(), payload.end());
  }
  return stream;
}

struct ConnectedServices {
  ConnectedServices() {
    socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
    services = std::make_unique<ClientServices>();
    services->link.AttachAccepted(ends[1]);
  }
  ~ConnectedServices() {
    services.reset();
    close(ends[0]);
  }
  int ends[2] = {-1, -1};
  std::unique_ptr<ClientServices> services;
};

void BM_ReceiveAndDispatchOurs(benchmark::State& state) {
  const std::vector<uint8_t> stream = ServerStream();
  BenchHooks hooks;
  gConnectionHooks = &hooks;
  ConnectedServices connection;
  PacketStream& link = connection.services->link;
  uint32_t receiveState = kSeed;
  for (auto _ : state) {
    link.SetScramblerStates(receiveState, 0);
    if (write(connection.ends[0], stream.data(), stream.size()) != static_cast<ssize_t>(stream.size())) break;
    for (int f = 0; f < kFrames; ++f) {
      if (!link.ReceiveStep() || !link.VerifyNewestChecksum()) state.SkipWithError("frame lost");
      connection.services->DispatchMessages();
    }
    receiveState = kSeed;
  }
  benchmark::DoNotOptimize(hooks.checksum);
  gConnectionHooks = nullptr;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReceiveAndDispatchOurs);

void BM_ReceiveAndDispatchMemcpyReference(benchmark::State& state) {
  const std::vector<uint8_t> stream = ServerStream();
  std::vector<uint8_t> copy(stream.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), stream.data(), stream.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReceiveAndDispatchMemcpyReference);

// The stream through the socket pair with one write and one read: what the kernel costs.
void BM_ReceiveSplitSocket(benchmark::State& state) {
  const std::vector<uint8_t> stream = ServerStream();
  std::vector<uint8_t> copy(stream.size());
  int ends[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return state.SkipWithError("no socket pair");
  for (auto _ : state) {
    if (write(ends[0], stream.data(), stream.size()) != static_cast<ssize_t>(stream.size())) break;
    size_t got = 0;
    while (got < copy.size()) {
      const ssize_t result = recv(ends[1], copy.data() + got, copy.size() - got, 0);
      if (result <= 0) break;
      got += static_cast<size_t>(result);
    }
    benchmark::ClobberMemory();
  }
  close(ends[0]);
  close(ends[1]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ReceiveSplitSocket);

// The receive keystream over the same number of bytes.
void BM_ReceiveSplitScrambler(benchmark::State& state) {
  std::vector<uint8_t> bytes = ServerStream();
  for (auto _ : state) {
    uint32_t keystream = kSeed;
    ScrambleTraffic(bytes.data(), bytes.size(), keystream);
    benchmark::DoNotOptimize(keystream);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReceiveSplitScrambler);

// The checksum over the same number of bytes.
void BM_ReceiveSplitChecksum(benchmark::State& state) {
  const std::vector<uint8_t> bytes = ServerStream();
  for (auto _ : state) {
    benchmark::DoNotOptimize(PayloadChecksum(bytes.data(), bytes.size()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReceiveSplitChecksum);

// One 200 ms tick of a busy player: steps, a target, uses, a chat line; sealed and sent.
void BM_EncodeTickOurs(benchmark::State& state) {
  ConnectedServices connection;
  PacketStream& link = connection.services->link;
  link.SetScramblerStates(0, kSeed);
  uint8_t sink[4096];
  for (auto _ : state) {
    for (uint8_t step = 1; step <= 8; ++step) WriteMove(link, step);
    WriteSetTarget(link, 0x123456);
    for (uint32_t object = 0; object < 4; ++object) WriteUseObject(link, object);
    WriteChatSay(link, 1, "Anyone selling arrows near the north gate?");
    link.ComputeChecksum();
    link.SendPending();
    benchmark::DoNotOptimize(recv(connection.ends[0], sink, sizeof(sink), 0));
  }
}
BENCHMARK(BM_EncodeTickOurs);

}  // namespace
