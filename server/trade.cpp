/*
 * Runs direct trades between two players, from the use or drop that opens one to the exchange of
 * items. A trade has two sides, each with offer slots, a lock and an acceptance, and trades_ leads
 * from either session to the shared record. Players fill their slots and lock; the second lock
 * opens the accept phase, and the second acceptance moves the goods in one batch. A changed offer
 * undoes the other side's lock, so nobody accepts what they have not seen. Items stay in their
 * owners' backpacks until the exchange, so offers are checked again then.
 */
#include "server/trade.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "net/chat_channels.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "server/item_messages.h"
#include "server/log.h"
#include "server/messages.h"
#include "world/object_type.h"

namespace server {

// What the trade messages' layouts need: whether an item's (or a type's) amount is on the wire.
class StackKnowledge final : public wire::LayoutContext {
public:
  // Holds references to the rules and the data, so it must not outlive either; the module makes a
  // fresh one for each message it writes.
  StackKnowledge(const ItemRules& items, const WorldData& data) : items_(items), data_(data) {}
  bool IsStackableType(int64_t type) const override {
    return (data_.TypeFlags(static_cast<int>(type)) & kTypeStackable) != 0;
  }
  bool IsStackableObject(int64_t id) const override { return items_.IsStackableItem(id); }

private:
  const ItemRules& items_;
  const WorldData& data_;
};

namespace {

// Both players stand on neighbouring tiles (or the same one), as for anything else in reach.
constexpr int kTradeReach = 1;

void Say(Session& session, std::string_view text) {
  WriteChatLine(*session.link, kChannelSystem, text);
}

}  // namespace

TradeModule::TradeModule(ItemRules& items, const WorldData& data, World& world)
    : items_(items), data_(data), world_(world) {}

StackKnowledge TradeModule::Knowledge() const {
  return StackKnowledge(items_, data_);
}

bool TradeModule::Stackable(int type) const {
  return (data_.TypeFlags(type) & kTypeStackable) != 0;
}

// ---- starting

bool TradeModule::StartsTrade(Session& session, const wire::Fields& fields) {
  // False leaves the command for other handlers, while true means it has been dealt with here,
  // even when the answer was a refusal. Without findPlayer set, no trade can start.
  if (session.state != SessionState::kInWorld || !findPlayer) return false;
  uint32_t target = 0;
  if (fields.type == kCmdUseObject) {
    target = static_cast<uint32_t>(fields.Number("object"));
  } else if (fields.type == kCmdDrop && fields.Number("mode") == kDropOntoObject && session.items.held != 0) {
    target = static_cast<uint32_t>(fields.Number("target"));
  } else {
    return false;
  }
  Session* partner = findPlayer(target);
  if (partner == nullptr || partner == &session || partner->state != SessionState::kInWorld) return false;
  // What was dropped onto the player goes back: it is offered from the trade window, if at all.
  if (fields.type == kCmdDrop) items_.ReturnHeld(session);
  // Someone already trading gets no second trade and no message, but the use counts as handled.
  // This comes after ReturnHeld, so a dropped item has gone back by then.
  if (InTrade(session)) return true;
  if (!Reaches(session, *partner)) {
    Say(session, "That is too far away.");
  } else if (InTrade(*partner)) {
    Say(session, "They are busy trading.");
  } else {
    Begin(session, *partner);
  }
  return true;
}

// Diagonals count: from (10, 10) a partner at (11, 11) is in reach, one at (12, 10) is not. A
// player without a body in the world is out of reach of everyone.
bool TradeModule::Reaches(const Session& a, const Session& b) const {
  const Mobile* one = world_.Find(a.bodyId);
  const Mobile* two = world_.Find(b.bodyId);
  return one != nullptr && two != nullptr && one->map == two->map && std::abs(one->x - two->x) <= kTradeReach &&
         std::abs(one->y - two->y) <= kTradeReach;
}

bool TradeModule::Begin(Session& session, Session& partner) {
  // trades_ and the sides keep raw pointers, so the record must stay at its address while other
  // trades come and go, and both sessions must outlive it.
  Trade& trade = list_.emplace_back();
  trade.sides[0].session = &session;
  trade.sides[1].session = &partner;
  trades_[&session] = &trade;
  trades_[&partner] = &trade;
  // Each side is told the other's body id. The window opens before the columns are sent, since the
  // items listed next belong in it.
  wire::WriteMessage(*session.link, kMsgTradeOpen, {partner.bodyId});
  wire::WriteMessage(*partner.link, kMsgTradeOpen, {session.bodyId});
  SendColumn(session);
  SendColumn(partner);
  Log(LogLevel::kInfo, "trade: %s and %s begin", session.character->name.c_str(), partner.character->name.c_str());
  return true;
}

// ---- what the players see

bool TradeModule::Offerable(const Session& session, const Item& item) const {
  // The place alone does not decide it: an item the player is holding is refused even if its place
  // still reads as the backpack.
  return item.place.where == ItemWhere::kBackpack && item.place.owner == session.character->id &&
         session.items.held != item.id;
}

void TradeModule::SendColumn(Session& session) {
  Trade* trade = TradeOf(session);
  const Side* own = trade != nullptr ? &Own(*trade, session) : nullptr;
  for (const Item* item : items_.Store().List(ItemPlace::Backpack(session.character->id))) {
    // An item already in one of the player's slots is left out, or it would show both in the
    // column and in the offer.
    const bool offered = own != nullptr && std::any_of(own->offers.begin(), own->offers.end(),
                                                       [&](const Offer& offer) { return offer.item == item->id; });
    if (!offered && Offerable(session, *item)) SendTradeable(session, *item);
  }
}

// The item's 98 first, so the client knows its type when the 165 lists it.
void TradeModule::SendTradeable(Session& session, const Item& item) {
  WriteContainerItem(*session.link, item.id, session.characterId, item.type, item.place.x, item.place.y);
  // The amount is on the wire only for a stack.
  if (Stackable(item.type)) {
    wire::WriteMessage(*session.link, kMsgTradeOffer, {item.id, item.amount}, Knowledge());
  } else {
    wire::WriteMessage(*session.link, kMsgTradeOffer, {item.id}, Knowledge());
  }
}

void TradeModule::SendState(Session& session, TradeStateKind kind) {
  wire::WriteMessage(*session.link, kMsgTradeState, {static_cast<uint8_t>(kind)});
}

void TradeModule::SendTheirItem(Session& session, int slot, const Item& item, int32_t amount) {
  const auto kind = static_cast<uint8_t>(kTradeTheirItem);
  if (Stackable(item.type)) {
    wire::WriteMessage(*session.link, kMsgTradeState, {kind, item.type, slot, amount}, Knowledge());
  } else {
    wire::WriteMessage(*session.link, kMsgTradeState, {kind, item.type, slot}, Knowledge());
  }
}

// ---- the trade's state

TradeModule::Trade* TradeModule::TradeOf(const Session& session) {
  auto found = trades_.find(&session);
  return found != trades_.end() ? found->second : nullptr;
}

// Expects a session that belongs to this trade: any session other than the first side's yields the
// second side. Other relies on the same.
TradeModule::Side& TradeModule::Own(Trade& trade, const Session& session) {
  return trade.sides[0].session == &session ? trade.sides[0] : trade.sides[1];
}

TradeModule::Side& TradeModule::Other(Trade& trade, const Session& session) {
  return trade.sides[0].session == &session ? trade.sides[1] : trade.sides[0];
}

// Returns a copy, so the caller may keep it after the trade has changed or ended. Without a trade
// the slots are all empty.
std::array<TradeModule::Offer, TradeModule::kSlots> TradeModule::OffersOf(const Session& session) const {
  auto found = trades_.find(&session);
  if (found == trades_.end()) return {};
  const Trade& trade = *found->second;
  return (trade.sides[0].session == &session ? trade.sides[0] : trade.sides[1]).offers;
}

bool TradeModule::Handles(uint8_t command) {
  return command == kCmdTradeAction;
}

std::string TradeModule::HandleCommand(Session& session, const wire::Fields& fields) {
  const int64_t sub = fields.Number("sub");
  // A sub-code of no meaning is read whole (the layout has nothing more for it) and changes nothing.
  if (sub == 5 || sub > kTradeAccept) return {};
  Trade* trade = TradeOf(session);
  // A command of a trade that has ended meanwhile (the client has not heard yet) is answered by
  // the 166/3 already on its way.
  if (trade == nullptr) return {};
  const auto object = static_cast<uint32_t>(fields.Number("object"));
  switch (static_cast<uint8_t>(sub)) {
    case kTradeOfferItem:
      return OnOffer(*trade, session, object, static_cast<int32_t>(fields.Number("amount")));
    case kTradeTakeBack:
      OnTakeBack(*trade, session, object);
      return {};
    case kTradeLockOffer:
      OnLock(*trade, session);
      return {};
    case kTradeReleaseLock:
      OnRelease(*trade, session);
      return {};
    case kTradeCancelAcceptance:
      if (trade->acceptPhase) CloseAcceptPhase(*trade);
      return {};
    case kTradeAccept:
      OnAccept(*trade, session);
      return {};
    default:
      // Any remaining code calls the trade off for both players. End destroys the record, so
      // nothing may touch the trade after it.
      End(*trade);
      return {};
  }
}

std::string TradeModule::OnOffer(Trade& trade, Session& session, uint32_t id, int32_t amount) {
  Side& own = Own(trade, session);
  const Item* item = items_.Store().Find(id);
  if (item == nullptr || !Offerable(session, *item)) {
    Say(session, "You can only trade what you carry.");
    return {};
  }
  // The wire carries an amount only for stacks, so for a single item the field is not used and the
  // count is fixed at 1.
  if (!Stackable(item->type)) amount = 1;
  const bool offered =
      std::any_of(own.offers.begin(), own.offers.end(), [&](const Offer& offer) { return offer.item == id; });
  // Item id 0 marks an empty slot. The first empty one is taken, so after slot 0 of 0 and 1 is
  // taken back, the next offer goes into slot 0 again.
  auto free = std::find_if(own.offers.begin(), own.offers.end(), [](const Offer& offer) { return offer.item == 0; });
  const char* refusal = nullptr;
  // The lock is tested first. Both sides are locked throughout the accept phase, so this also
  // keeps new offers out of it.
  if (own.locked) {
    refusal = "Your offer is locked.";
  } else if (offered) {
    refusal = "You have offered that already.";
  } else if (free == own.offers.end()) {
    refusal = "You cannot offer more than sixteen things.";
  } else if (amount < 1 || amount > item->amount) {
    refusal = "You do not have that many.";
  }
  if (refusal != nullptr) {
    // The client took the item off its column; it goes back there.
    Say(session, refusal);
    // An item offered earlier still lies in its slot, so sending it back to the column would show
    // it twice.
    if (!offered) SendTradeable(session, *item);
    return {};
  }
  *free = {id, amount};
  // The other side's lock was given for the old offer, so it is undone before the new item is
  // shown.
  Unsettle(trade, session);
  SendTheirItem(*Other(trade, session).session, static_cast<int>(free - own.offers.begin()), *item, amount);
  return {};
}

void TradeModule::OnTakeBack(Trade& trade, Session& session, uint32_t id) {
  Side& own = Own(trade, session);
  auto offer = std::find_if(own.offers.begin(), own.offers.end(), [&](const Offer& o) { return o.item == id; });
  // A locked offer cannot shrink: the player has to release the lock first, which tells the
  // partner.
  if (offer == own.offers.end() || own.locked) return;
  *offer = {};
  Unsettle(trade, session);
  wire::WriteMessage(*Other(trade, session).session->link, kMsgTradeState,
                     {static_cast<uint8_t>(kTradeTheirItemGone), static_cast<int>(offer - own.offers.begin())});
  // The item returns to the player's column only if it is still carried; it may have left the
  // backpack since it was offered.
  if (const Item* item = items_.Store().Find(id); item != nullptr && Offerable(session, *item))
    SendTradeable(session, *item);
}

void TradeModule::OnLock(Trade& trade, Session& session) {
  Side& own = Own(trade, session);
  Side& other = Other(trade, session);
  // A repeated lock is ignored, so the partner hears of each lock once.
  if (trade.acceptPhase || own.locked) return;
  own.locked = true;
  SendState(*other.session, kTradeTheirLock);
  // The first lock only informs the partner; the second opens the accept phase for both. The phase
  // therefore implies two locks, and whatever removes one must also close it.
  if (!other.locked) return;
  trade.acceptPhase = true;
  for (Side& side : trade.sides) SendState(*side.session, kTradeAcceptOpen);
}

void TradeModule::OnRelease(Trade& trade, Session& session) {
  Side& own = Own(trade, session);
  if (!own.locked) return;
  own.locked = false;
  SendState(*Other(trade, session).session, kTradeTheirUnlock);
  // Closing the phase clears the partner's lock as well, so after a release in the accept phase
  // both players have to lock again.
  if (trade.acceptPhase) CloseAcceptPhase(trade);
}

// Called after one side's offer has changed. Outside the accept phase the changer's own lock
// stands and only the partner's is undone; within it, both locks and any acceptance go.
void TradeModule::Unsettle(Trade& trade, Session& changer) {
  Side& other = Other(trade, changer);
  if (other.locked) {
    other.locked = false;
    SendState(*other.session, kTradeReleaseYourLock);
    SendState(changer, kTradeTheirUnlock);
  }
  if (trade.acceptPhase) CloseAcceptPhase(trade);
}

// Takes both sides back to open offers, which themselves stay in their slots. Clearing the
// acceptances matters: one left over would count towards the next accept phase.
void TradeModule::CloseAcceptPhase(Trade& trade) {
  trade.acceptPhase = false;
  for (Side& side : trade.sides) {
    side.locked = false;
    side.accepted = false;
    SendState(*side.session, kTradeAcceptClosed);
  }
}

void TradeModule::OnAccept(Trade& trade, Session& session) {
  if (!trade.acceptPhase) return;
  // A first acceptance is just recorded, and the partner is not told. The exchange waits for the
  // second.
  Own(trade, session).accepted = true;
  if (!trade.sides[0].accepted || !trade.sides[1].accepted) return;
  // The trade ends whether or not the goods moved; a failed exchange is not tried again, and both
  // players are told why.
  if (Exchange(trade)) {
    End(trade);
  } else {
    End(trade, "The trade could not be completed.");
  }
}

// ---- the exchange

bool TradeModule::Exchange(Trade& trade) {
  ItemStore& store = items_.Store();
  // Both directions go into one batch, and any failed step returns before Commit, so neither
  // side's goods are committed without the other's.
  ItemBatch batch(store);
  for (int s = 0; s < 2; ++s) {
    const Side& from = trade.sides[static_cast<size_t>(s)];
    const int64_t to = trade.sides[static_cast<size_t>(1 - s)].session->character->id;
    for (const Offer& offer : from.offers) {
      if (offer.item == 0) continue;
      const Item* item = store.Find(offer.item);
      // The offer must still hold: the item in the giver's backpack with the amount promised.
      if (item == nullptr || !Offerable(*from.session, *item) || item->amount < offer.amount) return false;
      // The type is read before Take changes anything, and item is not used after it.
      const int type = item->type;
      const uint32_t part = batch.Take(offer.item, offer.amount);
      if (part == 0) return false;
      // Stackable goods join a stack the receiver already has. If 3 of 12 apples are offered, the
      // part of 3 is merged into the receiver's apples, or moved in as a stack of its own when
      // there are none.
      const Item* stack = Stackable(type) ? store.FindStack(ItemPlace::Backpack(to), type) : nullptr;
      const bool moved = stack != nullptr ? batch.Merge(part, stack->id) : batch.Move(part, ItemPlace::Backpack(to));
      if (!moved) return false;
    }
  }
  if (!batch.Commit()) return false;
  // Announced only after the commit, so players are not shown changes that failed to be stored.
  items_.Announce(batch.Changes());
  Log(LogLevel::kInfo, "trade: %s and %s exchanged", trade.sides[0].session->character->name.c_str(),
      trade.sides[1].session->character->name.c_str());
  return true;
}

void TradeModule::End(Trade& trade, std::string_view why) {
  for (Side& side : trade.sides) {
    SendState(*side.session, kTradeFinished);
    if (!why.empty()) Say(*side.session, why);
    trades_.erase(side.session);
  }
  // Matched by address, as the record has no id. This frees the trade, so it comes last, and the
  // caller's reference is invalid from here on.
  list_.remove_if([&](const Trade& t) { return &t == &trade; });
}

// Meant to run after the player's items have changed in some other way, to withdraw offers that no
// longer hold.
void TradeModule::ItemsChanged(Session& session) {
  Trade* trade = TradeOf(session);
  if (trade == nullptr) return;
  Side& own = Own(*trade, session);
  bool withdrawn = false;
  for (size_t slot = 0; slot < own.offers.size(); ++slot) {
    Offer& offer = own.offers[slot];
    if (offer.item == 0) continue;
    const Item* item = items_.Store().Find(offer.item);
    // A shrunken stack loses its whole offer rather than part of it: with 5 offered, a stack down
    // to 5 still stands, while one down to 3 empties the slot.
    if (item != nullptr && Offerable(session, *item) && item->amount >= offer.amount) continue;
    offer = {};
    withdrawn = true;
    wire::WriteMessage(*Other(*trade, session).session->link, kMsgTradeState,
                       {static_cast<uint8_t>(kTradeTheirItemGone), static_cast<int>(slot)});
  }
  // Changes that leave every offer valid, such as picking something up, disturb neither locks nor
  // acceptances.
  if (!withdrawn) return;
  Say(session, "What you no longer carry is no longer offered.");
  Unsettle(*trade, session);
}

void TradeModule::PlayerMoved(Session& session) {
  Trade* trade = TradeOf(session);
  // Either player's step can break the trade, so the distance is measured between the two sides,
  // whoever moved.
  if (trade != nullptr && !Reaches(*trade->sides[0].session, *trade->sides[1].session)) End(*trade);
}

// Must run while the session still exists: End writes to both links, and a trade left behind would
// keep a pointer to a session that is gone.
void TradeModule::Leave(Session& session) {
  if (Trade* trade = TradeOf(session)) End(*trade);
}

}  // namespace server
