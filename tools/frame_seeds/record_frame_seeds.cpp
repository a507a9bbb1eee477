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

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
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
#include "server/items.h"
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
  const server::Mobile* BodyOf(TappedPlayer& player) const {
    const ServerMessage* entry = player.Last(kMsgWorldEntry);
    return entry != nullptr ? server_->GetWorld().Find(static_cast<uint32_t>(entry->values[1])) : nullptr;
  }
  // The first step of a shortest way from (fromX, fromY) to within reach of (x, y), over walkable
  // tiles free of creatures, searched in a window around both; 0 when there is none.
  int FirstStep(int map, int fromX, int fromY, int x, int y, int reach) const {
    static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    constexpr int kSide = 96;
    const int left = std::min(fromX, x) - 24, top = std::min(fromY, y) - 24;
    auto inside = [&](int cx, int cy) { return cx >= left && cy >= top && cx < left + kSide && cy < top + kSide; };
    std::vector<int> first(kSide * kSide, -1);
    std::vector<std::pair<int, int>> queue = {{fromX, fromY}};
    first[(fromY - top) * kSide + (fromX - left)] = 0;
    for (size_t at = 0; at < queue.size(); ++at) {
      const auto [cx, cy] = queue[at];
      const int via = first[(cy - top) * kSide + (cx - left)];
      if (std::max(std::abs(x - cx), std::abs(y - cy)) <= reach && at > 0) return via;
      for (int d = 0; d < 8; ++d) {
        const int nx = cx + kDx[d], ny = cy + kDy[d];
        if (!inside(nx, ny) || first[(ny - top) * kSide + (nx - left)] >= 0 || !data_.Walkable(map, nx, ny) ||
            data_.PortalAt(map, nx, ny) != nullptr || server_->GetWorld().CreatureAt(map, nx, ny) != nullptr)
          continue;
        first[(ny - top) * kSide + (nx - left)] = at == 0 ? d + 1 : via;
        queue.emplace_back(nx, ny);
      }
    }
    return 0;
  }
  // Walks toward (x, y) until within near tiles of it (or beside a creature standing on it);
  // false when the way stays blocked.
  bool WalkTo(TappedPlayer& player, int x, int y, int near) {
    for (int step = 0; step < 300; ++step) {
      const server::Mobile* body = BodyOf(player);
      if (body == nullptr) return Fail("finding the walker");
      const bool taken = server_->GetWorld().CreatureAt(body->map, x, y) != nullptr;
      const int reach = std::max(near, taken ? 1 : 0);
      if (std::max(std::abs(x - body->x), std::abs(y - body->y)) <= reach) return true;
      if (const int direction = FirstStep(body->map, body->x, body->y, x, y, reach); direction != 0) {
        WriteMove(player.Link(), static_cast<uint8_t>(direction));
        Send(player);
      }
      Advance(2);
    }
    std::fprintf(stderr, "morvane-record-frame-seeds: no way to (%d, %d)\n", x, y);
    return Fail("a walk");
  }
  // The id of the first creature of the kind (its type's name), or 0.
  uint32_t CreatureOfKind(std::string_view kind) const {
    const std::vector<server::CreatureHome>& homes = data_.Creatures();
    for (size_t i = 0; i < homes.size(); ++i)
      if (data_.TypeName(homes[i].place.type) == kind) return server::kFirstCreatureId + static_cast<uint32_t>(i);
    return 0;
  }
  bool TownsfolkBooksAndPets(TappedPlayer& ann);
  // The first item of the type the player's inbox showed in a container, or 0.
  static uint32_t ItemOfType(const TappedPlayer& player, int type) {
    for (const ServerMessage& message : player.inbox)
      if (message.type == kMsgContainerItem && message.values[2] == type)
        return static_cast<uint32_t>(message.values[0]);
    return 0;
  }
  // Things in hand: part of the gold taken and put down, the traveller's chest beside the start
  // opened and a scroll taken from it, the dagger inspected, a bread eaten and a refused pick-up.
  bool HandleItems(TappedPlayer& player) {
    const ServerMessage* entry = player.Last(kMsgWorldEntry);
    const auto backpack = static_cast<uint32_t>(entry->values[0]);
    const int x = static_cast<int>(entry->values[4]), y = static_cast<int>(entry->values[5]);
    uint32_t chest = 0;
    for (const server::ContainerHome& home : data_.Containers())
      if (home.place.x == x - 1 && home.place.y == y + 1)
        chest = server::kFirstObjectId + static_cast<uint32_t>(home.objectIndex);
    const uint32_t gold = ItemOfType(player, data_.TypeNamed("gold coins"));
    const uint32_t bread = ItemOfType(player, data_.TypeNamed("bread"));
    const uint32_t dagger = ItemOfType(player, data_.TypeNamed("dagger"));
    if (chest == 0 || gold == 0 || bread == 0 || dagger == 0) return Fail("the starter kit and the chest");
    WritePickUp(player.Link(), false, gold);
    Send(player);
    WriteAmountAnswer(player.Link(), 30);
    WriteDrop(player.Link(), kDropOntoTile, 0, static_cast<int16_t>(x + 1), static_cast<int16_t>(y));
    WriteUseObject(player.Link(), chest);
    Send(player);
    Advance(1);
    const uint32_t scroll = ItemOfType(player, data_.TypeNamed("scroll"));
    if (scroll == 0) return Fail("the chest's scroll");
    WritePickUp(player.Link(), true, scroll);
    WriteDrop(player.Link(), kDropOntoObject, backpack, 40, 60);
    WritePlayerAction(player.Link(), 4);
    Send(player);
    WriteTargetObject(player.Link(), dagger);
    WriteUseObject(player.Link(), bread);
    WritePickUp(player.Link(), true, 0x5FFFFF);  // nothing of the kind: refused
    Send(player);
    Advance(1);
    return true;
  }
  // What the server's items say stacks, as each player's client would answer for its commands.
  class ServerItems final : public wire::LayoutContext {
  public:
    explicit ServerItems(const server::GameServer& game) : game_(game) {}
    bool IsStackableObject(int64_t id) const override { return game_.Items().IsStackableItem(id); }

  private:
    const server::GameServer& game_;
  };
  // The walker goes up beside the other player; false when it cannot get there.
  bool Approach(TappedPlayer& walker, uint32_t walkerBody, uint32_t toBody) {
    for (int step = 0; step < 40; ++step) {
      const server::Mobile* from = server_->GetWorld().Find(walkerBody);
      const server::Mobile* to = server_->GetWorld().Find(toBody);
      if (from == nullptr || to == nullptr) return false;
      const int dx = (to->x > from->x) - (to->x < from->x);
      const int dy = (to->y > from->y) - (to->y < from->y);
      if (std::abs(to->x - from->x) <= 1 && std::abs(to->y - from->y) <= 1) return true;
      static constexpr uint8_t kDirections[3][3] = {{8, 1, 2}, {7, 0, 3}, {6, 5, 4}};
      // Straight at her, else along one axis or the other round what is in the way.
      const int tries[3][2] = {{dx, dy}, {dx, 0}, {0, dy}};
      const int wasX = from->x, wasY = from->y;
      for (const auto& t : tries) {
        if (t[0] == 0 && t[1] == 0) continue;
        WriteMove(walker.Link(), kDirections[t[1] + 1][t[0] + 1]);
        Send(walker);
        Advance(2);
        const server::Mobile* now = server_->GetWorld().Find(walkerBody);
        if (now != nullptr && (now->x != wasX || now->y != wasY)) break;
      }
    }
    return false;
  }
  // Ann opens a trade with Bob by using him: both offer, lock and accept; a second trade ends
  // with Ann's Escape. False when Bob could not reach her.
  bool Trade(TappedPlayer& ann, TappedPlayer& bob) {
    const auto annBody = static_cast<uint32_t>(ann.Last(kMsgWorldEntry)->values[1]);
    const auto bobBody = static_cast<uint32_t>(bob.Last(kMsgWorldEntry)->values[1]);
    // Bob's pack is still heavy from his "/burden": Ann goes to him.
    if (!Approach(ann, annBody, bobBody)) return Fail("Ann beside Bob for the trade");
    const server::ItemStore& store = server_->Items().Store();
    const server::Item* gold = store.FindStack(server::ItemPlace::Backpack(1), store.GoldType());
    const server::Item* dagger = store.FindStack(server::ItemPlace::Backpack(2), data_.TypeNamed("dagger"));
    if (gold == nullptr || dagger == nullptr) return Fail("the traders' gold and dagger");
    const uint32_t goldId = gold->id, daggerId = dagger->id;
    const ServerItems knows(*server_);
    WriteUseObject(ann.Link(), bobBody);
    Send(ann);
    WriteTradeAction(ann.Link(), kTradeOfferItem, goldId, 10, knows);
    WriteTradeAction(bob.Link(), kTradeOfferItem, daggerId, 1, knows);
    Send(ann);
    Send(bob);
    WriteTradeAction(ann.Link(), kTradeLockOffer, 0, 0, knows);
    WriteTradeAction(ann.Link(), kTradeTakeBack, goldId, 0, knows);
    WriteTradeAction(ann.Link(), kTradeOfferItem, goldId, 10, knows);
    Send(ann);
    WriteTradeAction(ann.Link(), kTradeLockOffer, 0, 0, knows);
    WriteTradeAction(bob.Link(), kTradeLockOffer, 0, 0, knows);
    Send(ann);
    Send(bob);
    WriteTradeAction(ann.Link(), kTradeAccept, 0, 0, knows);
    WriteTradeAction(bob.Link(), kTradeAccept, 0, 0, knows);
    Send(ann);
    Send(bob);
    WriteUseObject(ann.Link(), bobBody);
    Send(ann);
    WriteTradeAction(ann.Link(), kTradeEnd, 0, 0, knows);
    Send(ann);
    Advance(1);
    return true;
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
  if (!HandleItems(ann) || !Keep("items_containers_amounts", ann.TakeSection())) return false;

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

  if (!Trade(ann, bob) || !Keep("trade_window", ann.TakeSection())) return false;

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
  if (!TownsfolkBooksAndPets(ann)) return false;
  return Keep("whole_session", ann.received);
}

// Ann walks into the inn and talks with the innkeeper to the end, reads the guide on the table by
// the hearth and turns it, then walks out to the farm, takes the farmer's pup, lists it, sets it
// to guard, walks with it and lets it go.
bool Recorder::TownsfolkBooksAndPets(TappedPlayer& ann) {
  const uint32_t innkeeper = CreatureOfKind("innkeeper");
  const uint32_t farmer = CreatureOfKind("farmer");
  const server::BookText* guide = data_.Books().empty() ? nullptr : &data_.Books().front();
  const server::Mobile* body = BodyOf(ann);
  if (innkeeper == 0 || farmer == 0 || guide == nullptr || body == nullptr) return Fail("finding the townsfolk");
  // Up to the street, along it to the inn's lane, down the lane to the innkeeper.
  if (!WalkTo(ann, body->x, 2048, 0) || !WalkTo(ann, 2021, 2048, 0) || !WalkTo(ann, 2021, 2063, 0)) return false;
  WriteUseObject(ann.Link(), innkeeper);
  Send(ann);
  for (int answer : {0, 0, 2, 2}) {
    WriteConversationAnswer(ann.Link(), static_cast<uint8_t>(answer));
    Send(ann);
  }
  if (ann.Last(kMsgConversationClose) == nullptr) return Fail("the innkeeper's conversation");
  const server::Placement& book = data_.Objects()[guide->object];
  if (!WalkTo(ann, book.x, book.y, 1)) return false;
  WriteUseObject(ann.Link(), server::kFirstObjectId + static_cast<uint32_t>(guide->object));
  Send(ann);
  WriteBookClosed(ann.Link());
  Send(ann);
  if (ann.Last(kMsgBookText) == nullptr) return Fail("the book");
  if (!Keep("conversation_book", ann.TakeSection())) return false;

  // Out by the lane and the west gate to the farm; the farmer strays, so Ann follows him.
  for (const auto& [x, y] : {std::pair{2021, 2062}, {2021, 2048}, {2004, 2048}, {1990, 2050}})
    if (!WalkTo(ann, x, y, 0)) return false;
  const server::Mobile* aldo = server_->GetWorld().Find(farmer);
  std::erase_if(ann.inbox, [](const ServerMessage& message) { return message.type == kMsgConversationOpen; });
  for (int tries = 0; aldo != nullptr && ann.Last(kMsgConversationOpen) == nullptr && tries < 20; ++tries) {
    if (!WalkTo(ann, aldo->x, aldo->y, 2)) return false;
    WriteUseObject(ann.Link(), farmer);
    Send(ann);
  }
  for (int answer : {0, 0, 2}) {
    WriteConversationAnswer(ann.Link(), static_cast<uint8_t>(answer));
    Send(ann);
  }
  WritePetControlRequest(ann.Link());
  Send(ann);
  if (ann.Last(kMsgPetEntry) == nullptr) return Fail("the pup");
  WritePetCommand(ann.Link(), 0, 2);
  Send(ann);
  body = BodyOf(ann);
  if (body == nullptr || !WalkTo(ann, body->x, body->y - 4, 0)) return false;
  WritePetControlRequest(ann.Link());
  WritePetCommand(ann.Link(), 0, 4);
  Send(ann);
  Advance(2);
  return Keep("townsfolk_pets", ann.TakeSection());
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
