#pragma once
// The server's own townsfolk: scripted players (TownsfolkPlayer) that connect to the server they
// belong to over loopback like any client, so a person who comes to play is never alone and has
// someone to trade with. Each has a closed account made afresh at start with a random ticket held
// only in memory (no password is built in or written anywhere); a fresh account is a fresh
// character, so the townsfolk start each run with their stall stocked and nothing of the last.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/database.h"
#include "server/game_server.h"
#include "server/townsfolk_player.h"
#include "server/world_data.h"

namespace server {

class TownsfolkPlayers {
public:
  // Account names with this beginning are the townsfolk's: "account add" refuses them.
  static constexpr std::string_view kAccountPrefix = "townsfolk-";
  // Apples a townsperson carries when it enters the world.
  static constexpr int32_t kAppleStock = 12;

  TownsfolkPlayers(GameServer& game, Database& db, const WorldData& data);

  // Makes the accounts and starts count players connecting to the game's port. The empty text
  // or why they cannot play.
  std::string Start(int count);
  // Drives every townsperson one step (after the server's own step).
  void Step(double now);

  const std::vector<std::unique_ptr<TownsfolkPlayer>>& Players() const { return players_; }

private:
  GameServer& game_;
  Database& db_;
  const WorldData& data_;
  std::vector<std::unique_ptr<TownsfolkPlayer>> players_;
  // They come one at a time (the server checks only a few closed-account logins from one
  // address at once); one whose link ended comes back after a while.
  size_t started_ = 0;
  std::vector<double> returnAt_;
};

}  // namespace server
