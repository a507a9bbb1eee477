/*
 * Runs a game server inside the test process and drives scripted clients against it over loopback.
 * The server's loop moves on only when the harness steps it, so the clients' methods step it
 * between sending and reading. What a client receives is appended to its inbox, which Last and
 * Count search. The database and world data belong to the harness and outlive each server, which
 * is how a restart keeps its characters. A separate helper writes a database of an earlier schema
 * version for migration tests.
 */
#include "server_harness.h"

#include <unistd.h>

#include <map>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "net/wire_layout.h"
#include "support/peer_command.h"
#include "world/object_type.h"
#include "world/skill_manager.h"

namespace server_test {
namespace {

// The test player is never described by its own character's id, so no mobile is "self"; the
// test world's types stack and belong to families as BuildTestWorld makes them.
class TestWorldContext final : public wire::LayoutContext {
public:
  bool IsStackableType(int64_t type) const override { return type == kTestGold || type == kTestBread; }
  int TypeFamily(int64_t type) const override {
    return type == kTestDagger ? kFamilyWeapon : type == kTestHelmet ? kFamilyArmour : 1;
  }
};

const wire::LayoutContext& HarnessContext() {
  static const TestWorldContext context;
  return context;
}

}  // namespace

std::vector<ServerMessage> ReadServerMessages(PacketStream& link) {
  return ReadServerMessages(link, HarnessContext());
}

void BuildTestWorld(server::WorldData& data) {
  data.SetStart({0, kStartX, kStartY, 0});
  data.SetBlocked(0, kWallX, kStartY, true);
  // Neighbouring chunks get different numbers: one step in cx adds 1 and one in cy adds 7, so
  // chunk (3, 2) gets 3 + 14 = 17. The remainder keeps the numbers within 0 to 2047.
  for (int cy = 0; cy < server::kMapChunks; ++cy)
    for (int cx = 0; cx < server::kMapChunks; ++cx) data.SetChunk(0, cx, cy, (cx + cy * 7) % 2048);
  data.MutableCreatures().push_back({{0, kCreatureX, kCreatureY, 1100}, 0, "Watchman"});
  data.MutableObjects().push_back({0, kStartX + 3, kStartY + 3, 700});
  // The creature that stays put is a foe: it can be fought.
  data.SetType(1100, "brigand", 2, 0, kMonsterAlignment);
  // The stackable flags here and the answers of TestWorldContext must agree, so a new stackable
  // type has to be added in both places.
  data.SetType(kTestGold, "gold coins", 1, kTypeStackable);
  data.SetType(kTestBread, "bread", 1, kTypeStackable);
  data.SetType(kTestScroll, "scroll", 1, 0);
  data.SetType(kTestDagger, "dagger", kFamilyWeapon, 0);
  data.SetType(kTestHelmet, "iron helmet", kFamilyArmour, 0);
  data.SetType(kTestChest, "wooden chest", 1, kTypeContainer | kTypeFixed);
  data.SetType(kTestBankBox, "bank box", 1, kTypeContainer | kTypeFixed);
  data.AddContainer({0, kChestX, kChestY, kTestChest}, false, {{kTestScroll, 2}, {kTestGold, 150}});
  data.AddContainer({0, kBankX, kBankY, kTestBankBox}, true);
  data.AddPortal({{0, kPortalX, kStartY, 0}, 1, 50, 50});
  // The fighting skills: unarmed blows train the first, dagger blows the second.
  for (const auto& [id, name] : {std::pair{12, "Combat Knowledge"}, std::pair{13, "Dagger Combat"}}) {
    SkillRecord* skill = data.MutableSkills().GetSkill(id);
    std::snprintf(skill->name.data(), skill->name.size(), "%s", name);
  }
}

// Stops the schema just before the named step, then adds one account and its character. Failures
// are kept in error_ instead of thrown, so a test checks Error() before it uses the file.
OlderDatabase::OlderDatabase(std::string_view step) {
  char pattern[] = "/tmp/morvane-older-db-XXXXXX";
  folder_ = mkdtemp(pattern);
  path_ = (folder_ / "server.db").string();
  version_ = server::Database::VersionBefore(step);
  if (version_ < 1) {
    error_ = "no schema step named " + std::string(step);
    return;
  }
  server::Database db;
  error_ = db.Open(path_, version_);
  if (!error_.empty()) return;
  if (db.SchemaVersion() != version_) error_ = "the database is at version " + std::to_string(db.SchemaVersion());
  // Plain SQL names just the columns it fills, so the row does not lean on the stores, which work
  // with the current schema.
  const std::string character =
      "INSERT INTO characters (account, slot, name, profession, figure, strength, intelligence, dexterity, "
      "constitution, map, x, y) VALUES (1, 0, 'Elder', 0, 0, 10, 5, 5, 5, 0, " +
      std::to_string(kElderX) + ", " + std::to_string(kElderY) + ")";
  // The account goes in first because the character refers to it as account 1. An earlier version
  // error skips both writes and is kept.
  if (error_.empty() &&
      (!db.Prepare("INSERT INTO accounts (id, name, closed, secret) VALUES (1, 'old', 1, '')").Run() ||
       !db.Prepare(character).Run()))
    error_ = "cannot write the account and its character";
}

OlderDatabase::~OlderDatabase() {
  std::filesystem::remove_all(folder_);
}

ServerHarness::ServerHarness(bool openAccounts, std::filesystem::path folder) : folder_(std::move(folder)) {
  if (folder_.empty()) {
    char pattern[] = "/tmp/morvane-server-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    ownFolder_ = true;
  }
  // Port 0 lets the system pick a free port; clients ask the harness for the real one.
  options.port = 0;
  options.openAccounts = openAccounts;
  options.serverName = "Test";
  options.databasePath = (folder_ / "server.db").string();
  server::SetLogLevel(server::LogLevel::kError);
  db_.Open(options.databasePath);
  BuildTestWorld(data_);
  Restart();
}

ServerHarness::ServerHarness(const std::function<void(server::WorldData&)>& addToWorld) : ServerHarness() {
  // The delegated constructor has already started a server on data_, so that one is ended before
  // the world changes and a new one is started after.
  server_.reset();
  addToWorld(data_);
  Restart();
}

ServerHarness::~ServerHarness() {
  server_.reset();
  // A folder passed in by the caller is left in place.
  if (ownFolder_) std::filesystem::remove_all(folder_);
}

void ServerHarness::Restart() {
  // The old server must be gone before the new one is built; assignment alone would build the new
  // one while the old still ran on the same database.
  server_.reset();
  server_ = std::make_unique<server::GameServer>(options, db_, data_);
  server_->Listen();
  Step(0);
}

void ServerHarness::Step(int timeoutMs) {
  server_->Step(now, timeoutMs);
}

void ServerHarness::Advance(double seconds) {
  for (double passed = 0; passed < seconds; passed += server::kTickSeconds) {
    now += server::kTickSeconds;
    Step(0);
  }
}

// True only if the character list has already come. False need not be a refusal: a closed
// account's ticket is checked off the loop, so its answer is awaited with AwaitMessage.
bool TestPlayer::Login(const std::string& ticket) {
  Link().ResetLink(harness_.Port());
  Link().BeginConnect("127.0.0.1");
  harness_.Step(200);
  if (!WaitReadable(Link().Socket().Handle(), 2000) || !Link().ProbeConnected()) return false;
  if (!client_.Login(ticket, "0011223344550000")) return false;
  Collect();
  return Last(kMsgCharacterList) != nullptr;
}

bool TestPlayer::EnterAsNew(const std::string& ticket, const std::string& name) {
  if (!Login(ticket)) return false;
  WriteCreateCharacter(Link(), 0, name, 0, 0, 10, 5, 5, 5);
  Send();
  Collect();
  harness_.Advance(0.1);  // the first view
  Collect();
  return Last(kMsgWorldEntry) != nullptr;
}

void TestPlayer::Send() {
  client_.SendFrame();
  harness_.Step(50);
}

void TestPlayer::Collect() {
  harness_.Step(0);
  // Reading ends once nothing arrives for 5 ms, so a later answer needs another call.
  while (Link().IsConnected() && WaitReadable(Link().Socket().Handle(), 5) && client_.ReceiveFrame(20)) {
    std::vector<ServerMessage> messages = ReadServerMessages(Link());
    inbox.insert(inbox.end(), messages.begin(), messages.end());
  }
}

// A message already in the inbox counts, so clear the inbox first to wait for a new one. The
// simulated clock stands still here.
bool TestPlayer::AwaitMessage(uint8_t type, int steps) {
  for (int step = 0; step < steps && Last(type) == nullptr; ++step) {
    harness_.Step(20);
    Collect();
  }
  return Last(type) != nullptr;
}

size_t TestPlayer::Count(uint8_t type) const {
  size_t count = 0;
  for (const ServerMessage& message : inbox) count += message.type == type;
  return count;
}

// The pointer leads into inbox, so a later Collect that adds messages can leave it dangling.
const ServerMessage* TestPlayer::Last(uint8_t type) const {
  for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
    if (it->type == type) return &*it;
  return nullptr;
}

bool TestPlayer::Closed() {
  harness_.Step(20);
  return client_.WaitClosed(500);
}

}  // namespace server_test
