#pragma once
// One scripted townsperson: a real client of the server over loopback, on the client's own link
// code (the framed, scrambled PacketStream and the command writers), reading every message by the
// wire layouts. It logs in with its account's ticket, makes its character the first time, then
// lives around the town's start: it strolls a few tiles and comes back, answers a whisper, and
// answers a trade like a market seller: it offers three apples, locks once the other side has
// locked, and accepts in the accept phase when it is offered something in return (it cancels an
// offer of nothing), and accepts an invitation to a guild. Step() never blocks, so the server's own
// loop drives it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/packet_stream.h"
#include "net/wire_layout.h"
#include "server/world_data.h"

namespace server {

class TownsfolkPlayer {
public:
  // names: the character's name and the ones to try when it is taken.
  TownsfolkPlayer(const WorldData& data, std::string ticket, std::vector<std::string> names, uint32_t seed);
  ~TownsfolkPlayer();
  TownsfolkPlayer(const TownsfolkPlayer&) = delete;
  TownsfolkPlayer& operator=(const TownsfolkPlayer&) = delete;

  // Starts connecting to 127.0.0.1:port.
  void Connect(uint16_t port);
  // Reads what arrived, acts, sends; at virtual seconds now.
  void Step(double now);

  bool Connected() const { return link_.IsConnected(); }
  // The link ended (refused, dropped, or the server went away); Connect starts again.
  bool Gone() const { return state_ == State::kGone; }
  bool InWorld() const { return state_ == State::kInWorld; }
  bool Trading() const { return trade_.open; }
  // The character's name once in the world.
  const std::string& Name() const { return name_; }
  uint32_t Body() const { return body_; }
  // True once after each entry into the world (the server restocks the townsperson then).
  bool TakeEntered();
  // Apples it carries, as its backpack window shows.
  int32_t Apples() const;

private:
  enum class State { kConnecting, kHandshake, kCharacters, kInWorld, kGone };
  struct Carried {
    int type = 0;
    int32_t amount = 1;
  };
  struct TradeState {
    bool open = false;
    uint32_t partner = 0;
    bool offered = false;
    bool locked = false;
    bool theirLock = false;
    int theirItems = 0;
  };
  class Knowledge;

  void Receive();
  bool HandleMessage();
  void OnFields(const wire::Fields& fields);
  void OnHandshake();
  void OnCharacterList(const wire::Fields& fields);
  void CreateCharacter();
  void OnChat(const wire::Fields& fields);
  void OnTradeOffer(const wire::Fields& fields);
  void OnTradeState(const wire::Fields& fields);
  void Stroll(double now);
  bool Steppable(int x, int y) const;
  void Whisper(uint32_t to, std::string_view words);
  void Send();

  const WorldData& data_;
  std::string ticket_;
  std::vector<std::string> names_;
  size_t nameTried_ = 0;
  PacketStream link_;
  std::unique_ptr<Knowledge> knowledge_;
  State state_ = State::kConnecting;
  std::string name_;
  bool entered_ = false;
  uint32_t character_ = 0;
  uint32_t body_ = 0;
  int map_ = 0, x_ = 0, y_ = 0, homeX_ = 0, homeY_ = 0;
  double nextStroll_ = 0;
  uint32_t random_;
  int appleType_ = -1;
  std::map<uint32_t, Carried> backpack_;
  std::map<uint32_t, std::string> seen_;  // names the server gave objects
  TradeState trade_;
};

}  // namespace server
