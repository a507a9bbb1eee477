#include "server/townsfolk_players.h"

#include <sodium.h>

#include <array>

#include "server/account_store.h"
#include "server/items.h"
#include "server/log.h"
#include "world/object_type.h"

namespace server {
namespace {

// Each townsperson has a name of its own and the next ones to try when a player took it.
constexpr std::array<const char*, 10> kNames = {"Marta",  "Orrin",  "Tilda", "Bram",   "Wenna",
                                                "Hollis", "Maudie", "Cobb",  "Elsbet", "Fenwick"};

constexpr double kReturnSeconds = 30;

std::string AccountName(int index) {
  return std::string(TownsfolkPlayers::kAccountPrefix) + std::to_string(index + 1);
}

}  // namespace

TownsfolkPlayers::TownsfolkPlayers(GameServer& game, Database& db, const WorldData& data)
    : game_(game), db_(db), data_(data) {}

std::string TownsfolkPlayers::Start(int count) {
  if (sodium_init() < 0) return "the random generator cannot start";
  AccountStore accounts(db_);
  for (int i = 0; i < count; ++i) {
    const std::string account = AccountName(i);
    // The last run's account (and its character and items) goes: the stall opens anew.
    accounts.Remove(account);
    std::optional<std::string> ticket = accounts.AddClosed(account);
    if (!ticket) return "cannot make the account " + account;
    std::vector<std::string> names;
    for (size_t n = 0; n < kNames.size(); ++n) names.emplace_back(kNames[(static_cast<size_t>(i) + n) % kNames.size()]);
    players_.push_back(std::make_unique<TownsfolkPlayer>(data_, *ticket, std::move(names), randombytes_random()));
  }
  returnAt_.assign(players_.size(), -1);
  if (count > 0) Log(LogLevel::kInfo, "townsfolk: %d scripted players are coming into town", count);
  return {};
}

void TownsfolkPlayers::Step(double now) {
  // The next one sets out once the one before is in town (or has given up).
  if (started_ < players_.size() &&
      (started_ == 0 || players_[started_ - 1]->InWorld() || players_[started_ - 1]->Gone()))
    players_[started_++]->Connect(game_.Port());
  for (size_t i = 0; i < started_; ++i) {
    TownsfolkPlayer& player = *players_[i];
    player.Step(now);
    if (player.TakeEntered() && !game_.Restock(player.Name(), "apple", kAppleStock))
      Log(LogLevel::kWarning, "townsfolk %s: no apples to sell", player.Name().c_str());
    if (!player.Gone()) continue;
    if (returnAt_[i] < 0) returnAt_[i] = now + kReturnSeconds;
    if (now < returnAt_[i]) continue;
    returnAt_[i] = -1;
    player.Connect(game_.Port());
  }
}

// ---- the game server's side: a townsperson's stock

bool GameServer::Restock(const std::string& character, std::string_view typeName, int32_t amount) {
  const int type = data_.TypeNamed(typeName);
  Session* session = SessionOfBody(world_.PlayerNamed(character));
  if (type < 0 || session == nullptr || !session->character) return false;
  ItemStore& store = items_.Store();
  const int64_t row = session->character->id;
  const int64_t have = store.CountOf(ItemPlace::Backpack(row), type);
  if (have >= amount) return true;
  ItemBatch batch(store);
  const bool stackable = (data_.TypeFlags(type) & kTypeStackable) != 0;
  if (batch.Give(row, type, static_cast<int32_t>(amount - have), stackable) == 0 || !batch.Commit()) return false;
  items_.Announce(batch.Changes());
  return true;
}

}  // namespace server
