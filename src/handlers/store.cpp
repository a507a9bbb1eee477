// The in-game store's messages: the product catalogue, purchase results, the token balance, and
// the server opening and closing the store window. The catalogue lives in the connection so it
// outlives the window; every change the server reports is also shown in an open window.
#include <cstdlib>
#include <string>

#include "handlers/dispatch_table.h"
#include "handlers/handlers.h"
#include "net/client_services.h"
#include "net/components.h"
#include "net/packet_stream.h"
#include "net/store_product.h"
#include "net/wire_constants.h"
#include "screens/game_gui.h"
#include "screens/purchase_item_gump.h"
#include "screens/text_view_gump.h"
#include "shell/system_services.h"

namespace {

constexpr uint8_t kPurchased = 2;
constexpr uint8_t kUsed = 3;
constexpr uint8_t kReturned = 4;
constexpr uint8_t kBalanceAdded = 1;
constexpr uint8_t kBalanceChanged = 2;
constexpr int32_t kIdBytes = 4;

bool Lost(const PacketStream& link) {
  return !link.IsConnected();
}

int32_t ReadSigned(PacketStream& link) {
  return static_cast<int32_t>(link.ReadInt());
}

// A malformed message cannot be skipped (messages carry no length): the link goes with it.
DispatchStep Malformed(PacketStream& link, const char* what) {
  Trace("StoreCatalogue - %s", what);
  link.FailLink();
  return DispatchStep::kEnd;
}

// A counted list of product ids. The count comes from the wire, so it is held to what the frame
// can still carry before anything is made for it.
bool ReadIdList(PacketStream& link, std::vector<int32_t>& ids) {
  const int32_t count = ReadSigned(link);
  if (Lost(link) || count < 0 || count > link.HeadFrameBytesLeft() / kIdBytes) return false;
  ids.resize(static_cast<size_t>(count));
  for (int32_t& id : ids) id = ReadSigned(link);
  return !Lost(link);
}

bool ReadProduct(PacketStream& link, int32_t id, int64_t now, StoreProduct& product) {
  product.id = id;
  product.kind = link.ReadByte();
  product.name = link.ReadString();
  product.description = link.ReadString();
  product.price = ReadSigned(link);
  product.maximum = ReadSigned(link);
  product.usable = link.ReadByte();
  product.category = ReadSigned(link);
  product.owned = ReadSigned(link);
  product.SetExpiry(ReadSigned(link), now);
  product.value6 = ReadSigned(link);
  product.recurringAllowed = link.ReadByte();
  product.iconType = ReadSigned(link);
  if (Lost(link)) return false;
  return ReadIdList(link, product.bundleContents) && ReadIdList(link, product.requiredProducts);
}

void RebuildOpenStore() {
  if (PurchaseItemGump* store = PurchaseItemGump::Current()) store->RebuildList();
}

// The whole message is read before the catalogue changes, so a malformed one changes nothing.
DispatchStep StoreCatalogue(PacketStream& link) {
  const uint8_t enabled = link.ReadByte();
  const int64_t now = StoreNow();
  ProductCatalogue received;
  for (int32_t id = ReadSigned(link); !Lost(link) && id != 0; id = ReadSigned(link)) {
    StoreProduct product;
    if (!ReadProduct(link, id, now, product)) return Malformed(link, "a malformed product record");
    received[id] = std::move(product);
  }
  if (Lost(link)) return DispatchStep::kEnd;
  ClientServices* services = gClientServices;
  if (services == nullptr) return DispatchStep::kContinue;
  services->storeEnabled = enabled;
  // Whether a product is recurring is only ever told by purchase results: it stays.
  for (auto& [id, product] : received) {
    const auto old = services->productCatalogue.find(id);
    if (old != services->productCatalogue.end()) product.recurring = old->second.recurring;
  }
  services->productCatalogue = std::move(received);
  RebuildOpenStore();
  return DispatchStep::kContinue;
}

// The balance change of a purchase result or balance message, shown with the new balance.
void ReportBalanceChange(int32_t change, int32_t balance) {
  if (change > 0) {
    AddText(CurrentTextView(), "@45%i tokens have been added to your account, giving you a balance of %i tokens.\n",
            change, balance);
  } else {
    AddText(CurrentTextView(), "@45%i tokens have been removed from your account, leaving a balance of %i tokens.\n",
            -change, balance);
  }
}

void ReportCountChange(uint8_t kind, int32_t difference, const StoreProduct& product) {
  const char* name = product.name.c_str();
  switch (kind) {
    case kPurchased:
      AddText(CurrentTextView(), "@68Thank you for purchasing %i %s.\n", difference, name);
      return;
    case kUsed:
      AddText(CurrentTextView(), "@45%i %s has been used.\n", difference, name);
      return;
    case kReturned:
      AddText(CurrentTextView(), "@45%i %s has been returned.\n", difference, name);
      return;
    default:
      return;
  }
}

// Same count: a recurring product says so; otherwise a product bought for a time says until when.
void ReportStanding(uint8_t kind, int32_t recurring, int32_t seconds, int64_t now, const StoreProduct& product) {
  if (recurring != 0) {
    AddText(CurrentTextView(), "@45%s is now recurring.\n", product.name.c_str());
  } else if (seconds > 0 && kind != 0) {
    char date[32];
    FormatStoreDate(now + seconds, date, sizeof(date));
    AddText(CurrentTextView(), "Your %s purchase expires on %s.\n", product.name.c_str(), date);
  }
}

DispatchStep PurchaseResult(PacketStream& link) {
  const uint8_t kind = link.ReadByte();
  const int32_t balance = ReadSigned(link);
  const int32_t id = ReadSigned(link);
  int32_t owned = 0, recurring = 0, seconds = 0;
  if (id != 0) {
    owned = ReadSigned(link);
    recurring = ReadSigned(link);
    seconds = ReadSigned(link);
  }
  if (Lost(link)) return DispatchStep::kEnd;
  ClientServices* services = gClientServices;
  if (services == nullptr) return DispatchStep::kContinue;
  // Every answer to a purchase ends it, a refusal too; otherwise one refused purchase would block
  // every later one for the rest of the run.
  services->purchaseInProgress = 0;
  const int32_t change = balance - services->tokenBalance;
  services->tokenBalance = balance;
  const bool inWorld = GameGUI::Current() != nullptr;
  const int64_t now = StoreNow();
  const auto found = id != 0 ? services->productCatalogue.find(id) : services->productCatalogue.end();
  if (found != services->productCatalogue.end()) {
    StoreProduct& product = found->second;
    if (inWorld && owned != product.owned) ReportCountChange(kind, std::abs(owned - product.owned), product);
    if (inWorld && owned == product.owned) ReportStanding(kind, recurring, seconds, now, product);
    product.recurring = recurring;
    product.SetExpiry(seconds, now);
    product.owned = owned;
  }
  if (inWorld && change != 0) ReportBalanceChange(change, balance);
  RebuildOpenStore();
  return DispatchStep::kContinue;
}

DispatchStep TokenBalance(PacketStream& link) {
  const uint8_t kind = link.ReadByte();
  const int32_t balance = ReadSigned(link);
  if (Lost(link)) return DispatchStep::kEnd;
  ClientServices* services = gClientServices;
  if (services == nullptr || (kind != kBalanceAdded && kind != kBalanceChanged)) return DispatchStep::kContinue;
  ReportBalanceChange(balance - services->tokenBalance, balance);
  services->tokenBalance = balance;
  RebuildOpenStore();
  return DispatchStep::kContinue;
}

DispatchStep StoreOpen(PacketStream&) {
  if (PurchaseItemGump::Current() == nullptr) new PurchaseItemGump(GameGUI::Current());
  return DispatchStep::kContinue;
}

DispatchStep StoreClose(PacketStream&) {
  if (PurchaseItemGump* store = PurchaseItemGump::Current()) store->CloseGump();
  return DispatchStep::kContinue;
}

}  // namespace

void RegisterStoreHandlers() {
  RegisterHandler(kMsgStoreCatalogue, StoreCatalogue);
  RegisterHandler(kMsgPurchaseResult, PurchaseResult);
  RegisterHandler(kMsgTokenBalance, TokenBalance);
  RegisterHandler(kMsgStoreOpen, StoreOpen);
  RegisterHandler(kMsgStoreClose, StoreClose);
}
