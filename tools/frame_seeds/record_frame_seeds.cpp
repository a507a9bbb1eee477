// morvane-record-frame-seeds: records the bytes a client of the local server reads from its
// socket, exactly as they arrive (frame headers and all), as the seeds of the fuzz_frames target.
// The server's own code runs on the demo data set in a temporary folder, unscrambled (seed 0); a
// scripted player logs in, creates a character, enters the world, walks among the creatures,
// chats and asks for names while a second player talks to it, then founds a guild and recruits
// the second player, and uses the store. Virtual time and a fixed script make every run write the
// same bytes.
//
// After a change of the server's messages, write the seeds again with scripts/record-frame-seeds
// (or: morvane-record-frame-seeds <seed folder>).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datagen/data_set.h"
#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/game_server.h"
#include "server/log.h"
#include "server/world.h"
#include "server_harness.h"
#include "support/temp_game_folder.h"

namespace server_test {
namespace {

// The fuzz target's input limit.
constexpr size_t kMaxSeedBytes = 160000;

// Moves whatever is waiting on from to to; bytes read are also appended to record when given.
void Relay(int from, int to, std::vector<uint8_t>* record) {
  uint8_t buffer[65536];
  for (ssize_t got; (got = recv(from, buffer, sizeof(buffer), MSG_DONTWAIT)) > 0;) {
    if (record != nullptr) record->insert(record->end(), buffer, buffer + got);
    for (ssize_t sent = 0; sent < got;) {
      const ssize_t n = send(to, buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += n;
    }
  }
}

// A scripted client whose link runs over a socket pair, with the test in between relaying to
// the server's socket: what the server sends is kept before the client reads it.
class TappedPlayer {
public:
  explicit TappedPlayer(uint16_t port) {
    server_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // Loopback: the kernel completes the connection before the server accepts it.
    connected_ = connect(server_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    int ends[2] = {-1, -1};
    connected_ = connected_ && socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0;
    tap_ = ends[0];
    int buffer = 1 << 20;
    setsockopt(tap_, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
    client_.Link().AttachAccepted(ends[1]);
  }
  ~TappedPlayer() {
    close(server_);
    close(tap_);
  }

  bool Connected() const { return connected_; }
  // Passes bytes both ways.
  void Relay() {
    server_test::Relay(tap_, server_, nullptr);
    server_test::Relay(server_, tap_, &received);
  }
  // Relays, then reads every frame that has reached the client into the inbox.
  void Pump() {
    Relay();
    while (client_.Link().IsConnected() && client_.ReceiveFrame(0)) {
      std::vector<ServerMessage> messages = ReadServerMessages(client_.Link());
      inbox.insert(inbox.end(), messages.begin(), messages.end());
    }
  }
  ScriptedClient& Client() { return client_; }
  PacketStream& Link() { return client_.Link(); }
  // Bytes received since the last call: one seed.
  std::vector<uint8_t> TakeSection() {
    std::vector<uint8_t> section(received.begin() + static_cast<std::ptrdiff_t>(sectionStart_), received.end());
    sectionStart_ = received.size();
    return section;
  }
  const ServerMessage* Last(uint8_t type) const {
    for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
      if (it->type == type) return &*it;
    return nullptr;
  }

  std::vector<uint8_t> received;
  std::vector<ServerMessage> inbox;

private:
  ScriptedClient client_;
  int server_ = -1;
  int tap_ = -1;
  bool connected_ = false;
  size_t sectionStart_ = 0;
};

// The session: the server between the tapped players, stepped on virtual time. Each step that
// must hold (a login answered, a world entered) is checked; the first that fails ends the run.
class Recorder {
public:
  explicit Recorder(std::filesystem::path folder) : seeds_(std::move(folder)) {}

  bool Start() {
    if (!datagen::WriteDataSet(folder_.Path(), datagen::kDefaultServerName)) return Fail("the data set");
    if (!data_.Load(folder_.Path() + "/Data/" + datagen::kDefaultServerName).empty()) return Fail("loading it");
    if (!db_.Open(folder_.Path() + "/server.db").empty()) return Fail("the database");
    server::SetLogLevel(server::LogLevel::kError);
    options_.port = 0;
    options_.serverName = datagen::kDefaultServerName;
    options_.seedZero = true;
    server_ = std::make_unique<server::GameServer>(options_, db_, data_);
    if (!server_->Listen().empty()) return Fail("listening");
    return true;
  }
  bool Record();

private:
  bool Fail(const char* what) {
    std::fprintf(stderr, "morvane-record-frame-seeds: %s failed\n", what);
    return false;
  }
  // Server passes over the given virtual time, one tick each, every player pumped in between.
  void Advance(int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
      now_ += server::kTickSeconds;
      Pass();
    }
  }
  // One server pass at the current time between two pumps, so commands sent reach it and its
  // answers reach the clients.
  void Pass() {
    for (TappedPlayer* player : players_) player->Pump();
    server_->Step(now_, 5);
    for (TappedPlayer* player : players_) player->Pump();
  }
  void Send(TappedPlayer& player) {
    player.Client().SendFrame();
    Pass();
  }
  // Logs in with the ticket and creates the character; the part before creation is kept as the
  // login seed when asked.
  bool Enter(TappedPlayer& player, const char* ticket, const char* name, const char* loginSeed) {
    if (!player.Connected()) return Fail("connecting");
    // The handshake is left for the login to read.
    Pass();
    player.Relay();
    if (!player.Client().Login(ticket, "0011223344550000", 0)) return Fail("the login");
    players_.push_back(&player);
    Pass();
    if (player.Last(kMsgCharacterList) == nullptr) return Fail("the character list");
    if (loginSeed != nullptr && !Keep(loginSeed, player.TakeSection())) return false;
    WriteCreateCharacter(player.Link(), 0, name, 0, 0, 10, 5, 5, 5);
    Send(player);
    Advance(2);
    if (player.Last(kMsgWorldEntry) == nullptr) return Fail("the world entry");
    return true;
  }
  // Asks for the name of every mobile the player has seen.
  void AskNames(TappedPlayer& player) {
    std::set<uint32_t> seen;
    for (const ServerMessage& message : player.inbox)
      if (message.type == kMsgMobileInView) seen.insert(static_cast<uint32_t>(message.values[0]));
    for (uint32_t id : seen) WriteNameRequest(player.Link(), id);
    Send(player);
  }
  bool Keep(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() >= kMaxSeedBytes) {
      std::fprintf(stderr, "morvane-record-frame-seeds: seed %s has %zu bytes\n", name.c_str(), bytes.size());
      return false;
    }
    const std::filesystem::path path = seeds_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return Fail(path.c_str());
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return true;
  }

  std::filesystem::path seeds_;
  TempGameFolder folder_;
  server::WorldData data_;
  server::Database db_;
  server::Options options_;
  std::unique_ptr<server::GameServer> server_;
  std::vector<TappedPlayer*> players_;
  double now_ = 0;
};

bool Recorder::Record() {
  TappedPlayer ann(server_->Port());
  if (!Enter(ann, "seed-ann", "Ann", "login_character_list")) return false;
  AskNames(ann);
  if (!Keep("world_entry_first_view", ann.TakeSection())) return false;

  // Around the start and back, among the villagers; the blocked steps are answered too.
  static constexpr uint8_t kWalk[] = {5, 5, 5, 4, 3, 3, 3, 2, 1, 1, 1, 1, 8, 7, 7, 7, 6, 5, 5, 5,
                                      3, 3, 3, 3, 1, 1, 1, 7, 7, 7, 7, 5, 5, 6, 6, 2, 2, 4, 4, 8};
  for (uint8_t direction : kWalk) {
    WriteMove(ann.Link(), direction);
    Send(ann);
    Advance(2);
  }
  AskNames(ann);
  if (!Keep("walk_creatures_moving", ann.TakeSection())) return false;

  // A second player arrives and talks on each channel; Ann's own commands bring the system
  // lines, a question (answered), a notice and a reveal row.
  // Bob connects only now: a connection that stays silent before its login is closed.
  TappedPlayer bob(server_->Port());
  if (!Enter(bob, "seed-bob", "Bob", nullptr)) return false;
  for (uint8_t direction : {1, 1, 1, 1, 1, 1, 7, 7, 7}) {
    WriteMove(bob.Link(), direction);
    Send(bob);
    Advance(1);
  }
  AskNames(ann);
  WriteChatSay(bob.Link(), 1, "hello @F1there, Ann");
  WriteChatSay(bob.Link(), 2, "guild news for everyone");
  WriteChatSay(bob.Link(), 1, "/burden");
  Send(bob);
  for (const char* text : {"Bob a word in your ear", "Nobody here?", "/burden", "/burden", "/notice", "/ask"})
    WriteChatSay(ann.Link(), 1, text);
  Send(ann);
  Advance(1);
  WriteMessageBoxAnswer(ann.Link(), 1);
  WriteChatSay(ann.Link(), 1, "/reveal");
  Send(ann);
  Advance(3);
  if (!Keep("chat_names_questions", ann.TakeSection())) return false;

  // Ann founds a guild, names it, gives it a tag and recruits Bob, who talks on the guild channel;
  // she opens the window again, removes him and disbands the guild.
  WriteGuildRequest(ann.Link());
  Send(ann);
  WriteMessageBoxAnswer(ann.Link(), 1);
  Send(ann);
  WriteGuildSetName(ann.Link(), "Seed Keepers");
  WriteGuildSetTag(ann.Link(), "SK");
  WriteChoosePlayer(ann.Link(), static_cast<uint32_t>(bob.Last(kMsgWorldEntry)->values[1]));
  Send(ann);
  WriteMessageBoxAnswer(bob.Link(), 1);
  WriteChatSay(bob.Link(), 2, "for the guild only");
  Send(bob);
  WriteGuildRequest(ann.Link());
  Send(ann);
  WriteGuildRemoveMember(ann.Link(), static_cast<uint32_t>(bob.Last(kMsgWorldEntry)->values[0]));
  WriteGuildDisband(ann.Link());
  Send(ann);
  Advance(1);
  if (!Keep("guild_window", ann.TakeSection())) return false;

  // The store: tokens granted, the catalogue and the window, a purchase, a refusal, details, a
  // rename and a transfer to Bob; the store's clock is fixed so the expiry seconds repeat.
  server_->Store().clock = [] { return int64_t{1800000000}; };
  std::optional<int64_t> account = server_->Store().Ledger().AccountNamed("Ann");
  if (!account || !server_->Store().Ledger().ChangeTokens(*account, 500)) return false;
  WriteStoreRequest(ann.Link());
  Send(ann);
  WriteStorePurchase(ann.Link(), 1);
  WriteStorePurchase(ann.Link(), 2011);
  WriteStorePurchase(ann.Link(), 2);
  WriteStoreRecurring(ann.Link(), 1, true);
  WriteStoreUse(ann.Link(), 10, 1, "");
  Send(ann);
  WriteStoreUse(ann.Link(), 2011, 0, "Annora");
  WriteTokenTransfer(ann.Link(), "Bob", 50);
  Send(ann);
  Advance(3);
  if (!Keep("store_purchase_transfer", ann.TakeSection())) return false;
  return Keep("whole_session", ann.received);
}

}  // namespace
}  // namespace server_test

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: morvane-record-frame-seeds <seed folder>\n");
    return 2;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(argv[1], error)) {
    std::fprintf(stderr, "morvane-record-frame-seeds: %s is not a folder\n", argv[1]);
    return 2;
  }
  server_test::Recorder recorder(argv[1]);
  return recorder.Start() && recorder.Record() ? 0 : 1;
}
