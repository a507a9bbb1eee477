/*
 * Serves the token store's commands: opening it, buying, switching renewal, using a product and
 * sending tokens to another player. OnCommand checks that the session has an account and a
 * character, then hands over to one handler for each command. The handlers let the ledger decide
 * and change the records, and only then tell the client, through Result when it is done or Refuse
 * when it is not. Each session keeps the balance its client was last told, so that OpenStore can
 * report a change made elsewhere. A returned text marks a request as impossible, while ordinary
 * refusals are answered in chat and return nothing.
 */
#include "server/store.h"

#include <ctime>
#include <string>

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "net/wire_layout.h"
#include "server/log.h"
#include "server/messages.h"
#include "server/session.h"
#include "server/world.h"
#include "server/world_data.h"
#include "world/object_type_manager.h"

namespace server {
namespace {

// The kinds of a purchase result: refused goes with product 0, changed with a bundle's parts and
// the renewal switch, bought with the product paid for, used with a delivery or a rename.
constexpr uint8_t kResultRefused = 0;
constexpr uint8_t kResultChanged = 1;
constexpr uint8_t kResultBought = 2;
constexpr uint8_t kResultUsed = 3;
// Added is for a balance that grew, by a transfer received or found higher when the store opens;
// changed is for one that fell.
constexpr uint8_t kBalanceAdded = 1;
constexpr uint8_t kBalanceChanged = 2;
constexpr uint8_t kTransferKind = 1;
// The two actions of the use command; Use turns down any other number.
constexpr int64_t kUseAction = 0;
constexpr int64_t kDetailsAction = 1;
// The client's name box holds 50 characters; a longer name is no client of ours.
constexpr size_t kMaxRecipientLength = 50;
// Only a bound on what is taken from the client. Whether a shorter name will do is for the ledger,
// whose refusal is answered in chat.
constexpr size_t kMaxNewNameLength = 31;
constexpr uint8_t kSystemChannel = 0;

// A message whose values do not match its layout is logged and not reported to the caller, so a
// wrong value list shows up only in the log.
void Send(PacketStream& link, uint8_t type, std::span<const wire::Arg> values) {
  if (!wire::WriteMessage(link, type, values)) Log(LogLevel::kError, "message %d does not fit its layout", type);
}

void Say(Session& session, const std::string& text) {
  WriteChatLine(*session.link, kSystemChannel, text);
}

// The offer may be null, for a product the catalogue lacks or for a transfer, which has no
// product; the name then reads "that". A verdict without a line of its own gets the general text
// at the end.
std::string RefusalText(StoreVerdict verdict, const StoreOffer* offer) {
  const std::string name = offer != nullptr ? offer->name : "that";
  switch (verdict) {
    case StoreVerdict::kUnknownProduct:
      return "@FDThe store no longer sells that.";
    case StoreVerdict::kNotEnoughTokens:
      return "@FDYou do not have enough tokens for " + name + ".";
    case StoreVerdict::kAtMaximum:
      return "@FDYou already hold as many of " + name + " as you may.";
    case StoreVerdict::kMissingRequirement:
      return "@FD" + name + " needs a product you do not hold yet.";
    case StoreVerdict::kNotHeld:
      return "@FDYou do not hold " + name + ".";
    case StoreVerdict::kNotUsable:
      return "@FD" + name + " is not used that way.";
    case StoreVerdict::kNotRecurring:
      return "@FD" + name + " cannot be made recurring.";
    case StoreVerdict::kNameInvalid:
      return "@FDThat name cannot be used: letters, digits and single spaces, starting with a letter, 2 to 16 "
             "characters.";
    case StoreVerdict::kNameTaken:
      return "@FDThat name is already taken.";
    case StoreVerdict::kNoDelivery:
      return "@FD" + name + " cannot be delivered to your backpack here.";
    case StoreVerdict::kUnknownRecipient:
      return "@FDThere is no character of that name.";
    case StoreVerdict::kOwnAccount:
      return "@FDThose tokens are already yours.";
    case StoreVerdict::kRecipientFull:
      return "@FDThat player cannot hold so many tokens.";
    default:
      return "@FDThe store could not do that just now. Nothing was changed.";
  }
}

// Calendar time, unlike the steady clock in ServerClock, which begins at zero with each run: the
// time left on a holding has to mean the same after a restart.
int64_t SystemNow() {
  return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

// Gives the catalogue a way to turn an object's name into its type number. The lookup keeps a
// reference to data, so data must live as long as the lookup is used.
StoreCatalogue CatalogueFor(const WorldData& data) {
  return StoreCatalogue::Standard([&data](std::string_view name) {
    const ObjectTypeManager* types = data.Types();
    // Tries the types in rising order, so the lowest number wins when two share a name. Without a
    // type table the loop does not run and the answer is -1, the same as for an unknown name.
    for (int32_t type = 0; types != nullptr && type < ObjectTypeManager::kTypeCount; ++type) {
      const ObjectType* found = types->GetType(type);
      // The match is exact, letter case included, and the type's name is read up to its first zero
      // byte.
      if (found != nullptr && name == found->name.data()) return static_cast<int>(type);
    }
    return -1;
  });
}

// The order of the values is the order of the message: the flag, then for each offer thirteen
// single values and its two lists, then a closing 0. A value added or moved here must be matched
// in the message's layout.
void WriteStoreCatalogue(PacketStream& link, bool enabled, const StoreCatalogue& catalogue,
                         const std::map<int32_t, Holding>& holdings, int64_t now) {
  std::vector<wire::Arg> values = {enabled ? 1 : 0};
  for (const StoreOffer& offer : catalogue.Offers()) {
    const auto held = holdings.find(offer.id);
    // A product the account does not hold is sent with the values of an empty Holding, so each
    // offer has the same shape.
    const Holding holding = held != holdings.end() ? held->second : Holding{};
    values.insert(values.end(),
                  {wire::Arg(offer.id), wire::Arg(offer.kind), wire::Arg(offer.name), wire::Arg(offer.description),
                   wire::Arg(offer.price), wire::Arg(offer.maximum), wire::Arg(offer.usable ? 1 : 0),
                   wire::Arg(offer.category), wire::Arg(holding.count), wire::Arg(holding.SecondsLeft(now)),
                   wire::Arg(0), wire::Arg(offer.recurringAllowed ? 1 : 0), wire::Arg(offer.icon)});
    // Each list goes out as its length and then its ids: a bundle of 7 and 9 with nothing required
    // adds 2, 7, 9, 0.
    values.emplace_back(static_cast<int32_t>(offer.bundle.size()));
    for (int32_t id : offer.bundle) values.emplace_back(id);
    values.emplace_back(static_cast<int32_t>(offer.required.size()));
    for (int32_t id : offer.required) values.emplace_back(id);
  }
  values.emplace_back(0);
  Send(link, kMsgStoreCatalogue, values);
}

// For product 0 the message ends after three values; otherwise the holding's count, renewal and
// seconds left follow, six in all.
void WritePurchaseResult(PacketStream& link, uint8_t kind, int32_t balance, int32_t product, const Holding& holding,
                         int64_t now) {
  std::vector<wire::Arg> values = {kind, balance, product};
  if (product != 0) values.insert(values.end(), {holding.count, holding.recurring, holding.SecondsLeft(now)});
  Send(link, kMsgPurchaseResult, values);
}

void WriteTokenBalance(PacketStream& link, uint8_t kind, int32_t balance) {
  const std::array<wire::Arg, 2> values = {kind, balance};
  Send(link, kMsgTokenBalance, values);
}

// The ledger is given the member catalogue_, because the parameter has been moved from by then;
// catalogue_ must therefore be declared before ledger_. The clock and the trade check start with
// working defaults, under which nobody counts as trading.
StoreModule::StoreModule(Database& db, World& world, const Sessions& sessions, StoreCatalogue catalogue)
    : clock(SystemNow),
      inTrade([](const Session&) { return false; }),
      world_(world),
      sessions_(sessions),
      catalogue_(std::move(catalogue)),
      ledger_(db, catalogue_) {}

// Has to agree with OnCommand, whose default case is the token transfer: a type added here without
// a case there would run as a transfer.
bool StoreModule::Handles(uint8_t type) {
  return type == kCmdStoreRequest || type == kCmdStorePurchase || type == kCmdStoreRecurring || type == kCmdStoreUse ||
         type == kCmdTokenTransfer;
}

std::string StoreModule::OnCommand(Session& session, const wire::Fields& fields) {
  // The handlers below read the account and the character without checking again, so this must
  // stay ahead of them.
  if (!session.account || !session.character) return "store command without a character";
  switch (fields.type) {
    case kCmdStoreRequest:
      OpenStore(session);
      return {};
    case kCmdStorePurchase:
      return Purchase(session, fields);
    case kCmdStoreRecurring:
      return Recurring(session, fields);
    case kCmdStoreUse:
      return Use(session, fields);
    default:
      return Transfer(session, fields);
  }
}

// Keeps the note of what the client knows in step with what is sent; sending a balance without it
// would make the next OpenStore compare against an old number.
void StoreModule::TellBalance(Session& session, int32_t balance, uint8_t kind) {
  session.storeBalanceTold = balance;
  WriteTokenBalance(*session.link, kind, balance);
}

// Renewals come first, since they spend tokens and lengthen holdings: the balance and the
// catalogue sent afterwards then already include them.
void StoreModule::OpenStore(Session& session) {
  const int64_t account = session.account->id;
  for (int32_t product : ledger_.RenewRecurring(account, clock())) {
    const StoreOffer* offer = catalogue_.Find(product);
    Say(session,
        "@45" + (offer != nullptr ? offer->name : std::string("A product")) + " was renewed from your tokens.");
  }
  const int32_t balance = ledger_.Balance(account);
  // A negative storeBalanceTold means nothing was told since the login, so the balance the client
  // got then is used instead.
  const int32_t told = session.storeBalanceTold >= 0 ? session.storeBalanceTold : session.account->tokens;
  // With 100 told, a balance of 130 goes out as added, 70 as changed, and 100 sends nothing.
  if (balance != told) TellBalance(session, balance, balance > told ? kBalanceAdded : kBalanceChanged);
  session.storeBalanceTold = balance;
  WriteStoreCatalogue(*session.link, true, catalogue_, ledger_.Holdings(account, clock()), clock());
  WriteBare(*session.link, kMsgStoreOpen);
}

// Reads the balance and the holding afresh, so it must be called after the ledger's change. It
// also counts as telling the balance, and OpenStore will not repeat it.
void StoreModule::Result(Session& session, uint8_t kind, int32_t product) {
  const int64_t account = session.account->id;
  session.storeBalanceTold = ledger_.Balance(account);
  WritePurchaseResult(*session.link, kind, session.storeBalanceTold, product,
                      ledger_.HoldingOf(account, product, clock()), clock());
}

void StoreModule::Refuse(Session& session, StoreVerdict verdict, const StoreOffer* offer) {
  // Product 0 carries only the balance: the client's purchase ends without a line about the
  // product, and this line says why.
  Result(session, kResultRefused, 0);
  Say(session, RefusalText(verdict, offer));
}

// The offer is looked up before the verdict so that a refusal can name it. It may be null, and is
// read without a check once the purchase is done: this relies on the ledger refusing any product
// that the catalogue lacks.
std::string StoreModule::Purchase(Session& session, const wire::Fields& fields) {
  const auto product = static_cast<int32_t>(fields.Number("product"));
  const StoreOffer* offer = catalogue_.Find(product);
  const StoreVerdict verdict = ledger_.Purchase(session.account->id, product, clock());
  if (verdict != StoreVerdict::kDone) {
    Refuse(session, verdict, offer);
    return {};
  }
  // The bundle's contents change silently first; the bundle's own result thanks the player.
  for (int32_t part : offer->bundle) Result(session, kResultChanged, part);
  Result(session, kResultBought, product);
  Log(LogLevel::kInfo, "session %d: bought %s", session.number, offer->name.c_str());
  return {};
}

std::string StoreModule::Recurring(Session& session, const wire::Fields& fields) {
  const auto product = static_cast<int32_t>(fields.Number("product"));
  const int64_t recurring = fields.Number("recurring");
  // The flag is 0 or 1, so a larger number is treated as an impossible request rather than as
  // "on".
  if (recurring > 1) return "store recurring flag " + std::to_string(recurring);
  const StoreVerdict verdict = ledger_.SetRecurring(session.account->id, product, recurring != 0, clock());
  if (verdict != StoreVerdict::kDone) {
    Refuse(session, verdict, catalogue_.Find(product));
    return {};
  }
  Result(session, kResultChanged, product);
  return {};
}

// Either shows a product's details or uses it. Using means a rename for the rename product and a
// delivery to the backpack for the others.
std::string StoreModule::Use(Session& session, const wire::Fields& fields) {
  const auto product = static_cast<int32_t>(fields.Number("product"));
  const int64_t action = fields.Number("action");
  if (action != kUseAction && action != kDetailsAction) return "store use action " + std::to_string(action);
  const StoreOffer* offer = catalogue_.Find(product);
  if (offer == nullptr) {
    Refuse(session, StoreVerdict::kUnknownProduct, nullptr);
    return {};
  }
  // Comes before the rename check, so that asking about the rename product only describes it.
  if (action == kDetailsAction) {
    ShowDetails(session, *offer);
    return {};
  }
  if (product == kRenameProductId) {
    const std::string& name = fields.Text("name");
    if (name.size() > kMaxNewNameLength) return "store rename too long";
    Rename(session, name);
    return {};
  }
  // Without itemGrants set, the ledger is handed noItems_ in its place, so it has an object to
  // deliver through in either case.
  const StoreVerdict verdict = ledger_.UseItems(session.account->id, session.character->id, product,
                                                itemGrants != nullptr ? *itemGrants : noItems_, clock());
  if (verdict != StoreVerdict::kDone) {
    Refuse(session, verdict, offer);
    return {};
  }
  Result(session, kResultUsed, product);
  Say(session, "@45" + offer->name + " has been delivered to your backpack.");
  return {};
}

// The ledger decides first; nothing in the session or the world changes on a refusal. After that
// the new name has to reach each place that holds a copy: the session's character, the world's
// body and the clients.
void StoreModule::Rename(Session& session, const std::string& name) {
  const StoreVerdict verdict = ledger_.Rename(session.account->id, session.character->id, name, clock());
  if (verdict != StoreVerdict::kDone) {
    Refuse(session, verdict, catalogue_.Find(kRenameProductId));
    return;
  }
  // Copied before the next line overwrites it; the log line at the end needs both names.
  const std::string old = session.character->name;
  session.character->name = name;
  world_.RenamePlayer(session.bodyId, name);
  Result(session, kResultUsed, kRenameProductId);
  WriteCharacterName(*session.link, name);
  // Everyone who sees the player sees the new name over the body, the player too.
  if (const Mobile* body = world_.Find(session.bodyId)) {
    // The world answers with body ids, so each one is matched to its session through bodyId.
    // Sessions without a link are passed over.
    for (uint32_t viewer : world_.PlayersInView(body->map, body->x, body->y)) {
      for (const auto& other : sessions_)
        if (other->bodyId == viewer && other->link) WriteObjectName(*other->link, session.bodyId, name);
    }
  }
  Say(session, "@45You are now known as " + name + ".");
  Log(LogLevel::kInfo, "session %d: %s renamed to %s", session.number, old.c_str(), name.c_str());
}

void StoreModule::ShowDetails(Session& session, const StoreOffer& offer) {
  Say(session, "@48" + offer.name + "@18: " + offer.description);
  std::string cost = "Cost: " + std::to_string(offer.price) + " tokens";
  // Whole days, rounded down: 2,592,000 seconds read as 30 days. An offer without a duration shows
  // its price alone.
  if (offer.duration > 0) cost += ", for " + std::to_string(offer.duration / 86400) + " days";
  Say(session, cost + ".");
}

// Passes over sessions that are closing or have no link, so the caller may write to the result at
// once. The session found may still be at the character list, which is why Transfer checks its
// state as well.
Session* StoreModule::SessionOfAccount(int64_t account) const {
  for (const auto& other : sessions_)
    if (!other->closing && other->account && other->account->id == account && other->link) return other.get();
  return nullptr;
}

std::string StoreModule::Transfer(Session& session, const wire::Fields& fields) {
  const std::string& recipient = fields.Text("recipient");
  const auto amount = fields.Number("amount");
  if (fields.Number("kind") != kTransferKind || recipient.size() > kMaxRecipientLength || amount < 1)
    return "impossible token transfer";
  // Asked before the ledger, so that no tokens move while the player is in a trade.
  if (inTrade(session)) {
    Say(session, "@FDYou cannot transfer tokens when in a trade.");
    return {};
  }
  // The recipient is given by character name, and the result carries what the messages below need:
  // the recipient's account, its name as the ledger has it, and both new balances.
  const TransferResult result = ledger_.Transfer(session.account->id, recipient, static_cast<int32_t>(amount));
  if (result.verdict != StoreVerdict::kDone) {
    Say(session, RefusalText(result.verdict, nullptr));
    return {};
  }
  TellBalance(session, result.senderBalance, kBalanceChanged);
  Say(session, "@45You sent " + std::to_string(amount) + " tokens to " + result.recipientName + ".");
  // A recipient who is not in the world hears of it when it next opens the store.
  Session* other = SessionOfAccount(result.recipientAccount);
  // Only the message depends on the recipient being in the world; the ledger has already moved the
  // tokens.
  if (other != nullptr && other->state == SessionState::kInWorld) {
    TellBalance(*other, result.recipientBalance, kBalanceAdded);
    Say(*other, "@45" + session.character->name + " sent you " + std::to_string(amount) + " tokens.");
  }
  // The cast fits %lld on every platform, since int64_t is plain long on some.
  Log(LogLevel::kInfo, "session %d: %lld tokens to %s", session.number, static_cast<long long>(amount),
      result.recipientName.c_str());
  return {};
}

}  // namespace server
