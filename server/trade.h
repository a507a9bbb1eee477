#pragma once
// Trade between two players. A trade starts when a player drops an item onto another player, or
// uses another player, standing within reach. Each side offers up to 16 items of its own backpack
// (stacks in part), locks its offer, and once both are locked the accept phase opens; when both
// accept, every offered item changes owner in ONE ItemBatch, so a crash leaves both players with
// what they had or with exactly what they agreed, never half of it. Nothing moves before that:
// an offer is only a promise, checked again at the exchange. Any change to an offer releases the
// locks and ends the accept phase. The trade ends (166/3 to both) when it is done, when either
// side asks, walks out of reach, leaves the world or loses its connection.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "net/wire_layout.h"
#include "server/item_rules.h"
#include "server/session.h"
#include "server/world.h"
#include "server/world_data.h"

namespace server {

class StackKnowledge;

// The kinds of message 166.
enum TradeStateKind : uint8_t {
  kTradeTheirUnlock = 0,
  kTradeTheirLock = 1,
  kTradeTheirItem = 2,
  kTradeFinished = 3,
  kTradeTheirItemGone = 4,
  kTradeReleaseYourLock = 5,
  kTradeAcceptOpen = 6,
  kTradeAcceptClosed = 7,
};

class TradeModule {
public:
  static constexpr int kSlots = 16;

  TradeModule(ItemRules& items, const WorldData& data, World& world);

  // Who plays the body (or character) object id, or null: the game server's sessions.
  std::function<Session*(uint32_t object)> findPlayer;

  // A use, or a drop onto an object, aimed at another player starts a trade with that player (the
  // item in hand goes back where it was). True when the command was that (and is answered).
  bool StartsTrade(Session& session, const wire::Fields& fields);
  // Command 167, read whole: the empty text, or why the connection must end.
  static bool Handles(uint8_t command);
  std::string HandleCommand(Session& session, const wire::Fields& fields);
  // After the player's own item command (it may have eaten, dropped or moved what it offered):
  // an offer that no longer holds is withdrawn, the partner is shown so, and the locks go.
  void ItemsChanged(Session& session);
  // After a step: a player out of reach of its partner ends the trade.
  void PlayerMoved(Session& session);
  // The player leaves the world (or the connection ends): its trade ends, nothing changes owner.
  void Leave(Session& session);

  bool InTrade(const Session& session) const { return trades_.count(&session) != 0; }

  // For the tests: the items a side offers, by slot (0 when empty).
  struct Offer {
    uint32_t item = 0;
    int32_t amount = 0;
  };
  std::array<Offer, kSlots> OffersOf(const Session& session) const;

private:
  struct Side {
    Session* session = nullptr;
    std::array<Offer, kSlots> offers{};
    bool locked = false;
    bool accepted = false;
  };
  struct Trade {
    std::array<Side, 2> sides;
    bool acceptPhase = false;
  };

  bool Begin(Session& session, Session& partner);
  bool Reaches(const Session& a, const Session& b) const;
  Trade* TradeOf(const Session& session);
  Side& Own(Trade& trade, const Session& session);
  Side& Other(Trade& trade, const Session& session);
  void SendColumn(Session& session);
  void SendTradeable(Session& session, const Item& item);
  void SendState(Session& session, TradeStateKind kind);
  void SendTheirItem(Session& session, int slot, const Item& item, int32_t amount);

  std::string OnOffer(Trade& trade, Session& session, uint32_t item, int32_t amount);
  void OnTakeBack(Trade& trade, Session& session, uint32_t item);
  void OnLock(Trade& trade, Session& session);
  void OnRelease(Trade& trade, Session& session);
  void OnAccept(Trade& trade, Session& session);
  // An offer changed: both locks go and the accept phase ends.
  void Unsettle(Trade& trade, Session& changer);
  void CloseAcceptPhase(Trade& trade);
  // Every offer changes owner in one batch; false (and nothing moved) when any offer no longer holds.
  bool Exchange(Trade& trade);
  void End(Trade& trade, std::string_view why = {});
  bool Stackable(int type) const;
  StackKnowledge Knowledge() const;
  bool Offerable(const Session& session, const Item& item) const;

  ItemRules& items_;
  const WorldData& data_;
  World& world_;
  std::list<Trade> list_;
  std::unordered_map<const Session*, Trade*> trades_;
};

}  // namespace server
