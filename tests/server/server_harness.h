#pragma once
// An in-process server on a small hand-made world, stepped by hand with virtual time, and
// scripted players that talk to it over loopback and read its messages back.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/database.h"
#include "server/game_server.h"
#include "server/world_data.h"
#include "support/scripted_peer.h"
#include "support/server_messages.h"

namespace server_test {

// The server's messages of the head frame, read with what the test world's types are (which
// stack, which family).
std::vector<ServerMessage> ReadServerMessages(PacketStream& link);

// Where things stand in the test world (map 0, every tile walkable unless said here).
constexpr int kStartX = 100;
constexpr int kStartY = 100;
constexpr int kWallX = 101;   // a blocked tile east of the start
constexpr int kPortalX = 99;  // west of the start: to map 1 (50, 50)
constexpr int kCreatureX = 100;
constexpr int kCreatureY = 95;  // a creature that stays put, in view of the start

// The test world's types and its two containers: a chest north-east of the start holding two
// scrolls and 150 gold, and a bank box south-west of it.
constexpr int kTestChest = 102;
constexpr int kTestBankBox = 103;
constexpr int kTestGold = 120;
constexpr int kTestBread = 123;
constexpr int kTestDagger = 200;
constexpr int kTestHelmet = 243;
constexpr int kTestScroll = 301;
constexpr int kChestX = kStartX + 1;
constexpr int kChestY = kStartY - 1;
constexpr int kBankX = kStartX - 1;
constexpr int kBankY = kStartY + 1;

void BuildTestWorld(server::WorldData& data);

// A database file of the version right before a schema step, to show that the step migrates in
// place: it holds account 1 with the character "Elder" in slot 0 at (7, 9) on map 0, written with
// the columns every version has. The folder is removed with the object.
class OlderDatabase {
public:
  static constexpr int kElderX = 7;
  static constexpr int kElderY = 9;

  explicit OlderDatabase(std::string_view step);
  ~OlderDatabase();
  // Empty when the file was made; otherwise what went wrong.
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }
  int Version() const { return version_; }

private:
  std::filesystem::path folder_;
  std::string path_;
  std::string error_;
  int version_ = -1;
};

class ServerHarness {
public:
  explicit ServerHarness(bool openAccounts = true, std::filesystem::path folder = {});
  // The test world with more in it (townsfolk, books) before the server starts.
  explicit ServerHarness(const std::function<void(server::WorldData&)>& addToWorld);
  ~ServerHarness();

  // One server pass at the current virtual time, waiting briefly for bytes in flight.
  void Step(int timeoutMs = 20);
  // Advances virtual time in ticks, stepping the server at each.
  void Advance(double seconds);
  // Stops the server (saves everyone) and starts a new one on the same database.
  void Restart();

  server::GameServer& Server() { return *server_; }
  server::Database& Db() { return db_; }
  uint16_t Port() const { return server_->Port(); }
  double now = 0;
  server::Options options;

private:
  std::filesystem::path folder_;
  bool ownFolder_ = false;
  server::Database db_;
  server::WorldData data_;
  std::unique_ptr<server::GameServer> server_;
};

class TestPlayer {
public:
  explicit TestPlayer(ServerHarness& harness) : harness_(harness) {}

  // Connects and reads the handshake, then logs in with the ticket.
  bool Login(const std::string& ticket);
  // Logs in and creates a character in slot 0 with five points on strength.
  bool EnterAsNew(const std::string& ticket, const std::string& name);
  PacketStream& Link() { return client_.Link(); }
  ScriptedClient& Client() { return client_; }
  // Sends what was written and lets the server handle it.
  void Send();
  // Steps the server and reads every frame that has arrived into the inbox.
  void Collect();
  // Steps the server (each step waits up to 20 ms for events) and collects until a message of
  // the type has arrived or the steps are used up; true when it arrived.
  bool AwaitMessage(uint8_t type, int steps = 250);
  size_t Count(uint8_t type) const;
  // The last message of the type, or null.
  const ServerMessage* Last(uint8_t type) const;
  bool Closed();

  std::vector<ServerMessage> inbox;

private:
  ServerHarness& harness_;
  ScriptedClient client_;
};

}  // namespace server_test
