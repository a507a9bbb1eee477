// Hostile bytes as a player's commands to the server: a client logs in, enters the world with its
// character, and the input arrives as frames of its commands (checksummed, so the server's command
// reader sees every byte), with world ticks between them. Each run is a session of its own on one
// server that lives for the whole fuzzing run, so a run that leaves bad state behind shows in the
// next. Nothing may crash, read out of bounds, loop forever or keep the next session out.
#include <poll.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "net/commands.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "server/database.h"
#include "server/game_server.h"
#include "server/log.h"
#include "server/session.h"
#include "server/world_data.h"

namespace {

// A small world: open ground around the start, a wall, a creature that wanders and one that
// stands, a placed object and a portal to the other map.
void BuildWorld(server::WorldData& data) {
  data.SetStart({0, 100, 100, 0});
  data.SetBlocked(0, 101, 100, true);
  for (int cy = 0; cy < server::kMapChunks; ++cy)
    for (int cx = 0; cx < server::kMapChunks; ++cx) data.SetChunk(0, cx, cy, (cx + cy * 7) % 2048);
  data.MutableCreatures().push_back({{0, 100, 95, 1100}, 0, "Watchman"});
  data.MutableCreatures().push_back({{0, 104, 98, 1100}, 3, "Rat"});
  data.MutableObjects().push_back({0, 103, 103, 700});
  data.AddPortal({{0, 99, 100, 0}, 1, 50, 50});
}

class Fixture {
public:
  Fixture() {
    server::SetLogLevel(server::LogLevel::kError);
    options_.port = 0;
    options_.serverName = "Fuzz";
    options_.seedZero = true;
    options_.databasePath = ":memory:";
    if (!db_.Open(options_.databasePath).empty()) abort();
    BuildWorld(data_);
    game_ = std::make_unique<server::GameServer>(options_, db_, data_);
    if (!game_->Listen().empty()) abort();
  }

  // One session: in the world, the input's frames, then gone.
  void Run(const uint8_t* data, size_t size) {
    PacketStream client(kInitialIncomingTypeOffset, kInitialOutgoingTypeOffset);
    if (!EnterWorld(client)) abort();
    for (size_t at = 0; at < size && client.IsConnected();) {
      const size_t length = std::min<size_t>(size - at, server::kMaxClientFrameBytes);
      for (size_t i = 0; i < length; ++i) client.WriteByte(data[at + i]);
      at += length;
      client.ComputeChecksum();
      client.SendPending();
      Step(5);
      Drain(client);
    }
    client.Disconnect();
    // The session must end, and the world be left, before the next run logs in again.
    for (int step = 0; step < 200 && game_->SessionCount() > 0; ++step) Step(1);
    if (game_->SessionCount() != 0 || game_->PlayersInWorld() != 0) abort();
  }

private:
  void Step(int timeoutMs) {
    now_ += server::kTickSeconds;
    game_->Step(now_, timeoutMs);
  }

  static bool Readable(PacketStream& link, int timeoutMs) {
    pollfd entry{link.Socket().Handle(), POLLIN, 0};
    return poll(&entry, 1, timeoutMs) > 0;
  }

  // Reads every frame that has come and throws its messages away.
  static void Drain(PacketStream& link) {
    while (link.IsConnected() && Readable(link, 0)) {
      if (!link.ReceiveStep()) continue;
      while (link.IsConnected() && link.HasData(1)) link.ReadByte();
    }
  }

  // Waits for the next frame and returns the type of its first message (0 on time-out); the rest
  // of the frame is read and thrown away.
  uint8_t NextMessage(PacketStream& link) {
    for (int wait = 0; wait < 100 && link.IsConnected(); ++wait) {
      Step(1);
      if (!Readable(link, 10) || !link.ReceiveStep()) continue;
      const uint8_t type = link.ReadType();
      while (link.IsConnected() && link.HasData(1)) link.ReadByte();
      return type;
    }
    return 0;
  }

  bool EnterWorld(PacketStream& client) {
    client.ResetLink(game_->Port());
    client.BeginConnect("127.0.0.1");
    Step(20);
    if (!Readable(client, 2000) || !client.ProbeConnected() || NextMessage(client) != kMsgHandshake) return false;
    WriteLogin(client, "fuzz-player", "0011223344550000");
    Send(client);
    // The server's name and the character list come in one frame.
    if (NextMessage(client) != kMsgServerInfo) return false;
    if (created_) {
      WriteSelectCharacter(client, 0);
    } else {
      WriteCreateCharacter(client, 0, "Fuzzer", 0, 0, 10, 5, 5, 5);
      created_ = true;
    }
    Send(client);
    for (int step = 0; step < 100 && game_->PlayersInWorld() == 0; ++step) Step(1);
    Drain(client);
    return game_->PlayersInWorld() == 1;
  }

  void Send(PacketStream& client) {
    client.ComputeChecksum();
    client.SendPending();
    Step(5);
  }

  server::Options options_;
  server::Database db_;
  server::WorldData data_;
  std::unique_ptr<server::GameServer> game_;
  double now_ = 0;
  bool created_ = false;
};

// Four of the longest frames a client may send.
constexpr size_t kMaxInput = 4 * server::kMaxClientFrameBytes;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size > kMaxInput) return 0;
  fixture.Run(data, size);
  return 0;
}
