// The messages about things the player handles: container windows and their contents, the amount
// the server asks for, the inspection of an item, merchants' shops and the trade-skill menu. Each handler reads all of
// its fields even when no window or screen is there to show them, so the next message of the frame is found.
#include <array>
#include <cstring>
#include <string>

#include "gui/dialog_answer_listener.h"
#include "gui/range_box_gump.h"
#include "gui/range_gump.h"
#include "handlers/dispatch_table.h"
#include "handlers/handlers.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "screens/application_link.h"
#include "screens/buy_sell_gump.h"
#include "screens/components.h"
#include "screens/container_gui.h"
#include "screens/game_gui.h"
#include "screens/object_box_gump.h"
#include "screens/shop_gump.h"
#include "screens/text_view_gump.h"
#include "screens/trade_box_gump.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/object_type.h"
#include "world/object_type_manager.h"

namespace {

// Past this a type number says no more fields follow (the wire's rule); whether a type is known at
// all is the type table's.
constexpr int32_t kLastWireType = 2048;
constexpr int kResistanceKinds = 6;
constexpr std::array<const char*, kResistanceKinds> kDamageKinds = {"Fire",   "Cold", "Electrical",
                                                                    "Poison", "Acid", "Disease"};

ObjectDatabaseManager* Objects() {
  return gObjectDatabaseManager;
}

GameGUI* Screen() {
  return GameGUI::Current();
}

int32_t ReadObjectId(PacketStream& link) {
  return static_cast<int32_t>(link.ReadId());
}

int16_t ReadSigned(PacketStream& link) {
  return static_cast<int16_t>(link.ReadShort());
}

bool Lost(const PacketStream& link) {
  return !link.IsConnected();
}

// The amount panel's answer goes back to the server.
class AmountAnswer : public DialogAnswerListener {
public:
  void OnMessageBoxAnswer(uint8_t) override {}
  void OnAmountAnswer(int32_t amount) override {
    if (gClientServices != nullptr) WriteAmountAnswer(gClientServices->Link(), amount);
  }
};
AmountAnswer gAmountAnswer;

// ---- containers

DispatchStep ContainerOpen(PacketStream& link) {
  const int32_t container = ReadObjectId(link);
  if (Lost(link)) return DispatchStep::kEnd;
  if (Objects() == nullptr || !Objects()->EnsureObject(container)) return DispatchStep::kContinue;
  if (Screen() != nullptr) Screen()->OpenContainer(container);
  return DispatchStep::kContinue;
}

DispatchStep ContainerItem(PacketStream& link) {
  const int32_t object = ReadObjectId(link);
  const int32_t container = ReadObjectId(link);
  const int32_t type = ReadSigned(link);
  const int32_t x = ReadSigned(link);
  const int32_t y = ReadSigned(link);
  ObjectDatabaseManager* objects = Objects();
  if (Lost(link)) return DispatchStep::kEnd;
  if (objects == nullptr || !objects->EnsureObject(object)) return DispatchStep::kContinue;
  objects->CheckObject(container);
  objects->SetObjectType(object, type);
  objects->SetObjectMap(object, -1);
  objects->SetObjectX(object, x);
  objects->SetObjectY(object, y);
  // The object on the pointer stays off its window's drawing until it is put down (or back).
  GameGUI* screen = Screen();
  const bool dragged = screen != nullptr && screen->dragging && screen->draggedObject == object;
  objects->SetObjectFlags(object, dragged ? kObjectContained : kObjectPlaced | kObjectContained);
  if (screen != nullptr) screen->ShowInContainer(object, container);
  return DispatchStep::kContinue;
}

DispatchStep ContainerItemGone(PacketStream& link) {
  const int32_t object = ReadObjectId(link);
  const int32_t container = ReadObjectId(link);
  if (Lost(link)) return DispatchStep::kEnd;
  if (ContainerGUI* window = ContainerGUI::Find(Screen(), container)) window->RemoveContainerItem(object);
  return DispatchStep::kContinue;
}

DispatchStep AmountRequest(PacketStream& link) {
  const auto maximum = static_cast<int32_t>(link.ReadInt());
  if (Lost(link)) return DispatchStep::kEnd;
  new RangeGump(maximum, maximum, &gAmountAnswer);
  return DispatchStep::kContinue;
}

// ---- inspection

const char* DamageKind(int32_t kind) {
  return kind >= 1 && kind <= kResistanceKinds ? kDamageKinds[static_cast<size_t>(kind - 1)] : "";
}

void ShowOwnership(const std::string& owner, const std::string& taker) {
  TextViewGump* view = CurrentTextView();
  const std::string_view own = gApplicationLink != nullptr ? gApplicationLink->CharacterName() : std::string_view();
  if (owner.empty()) {
    AddText(view, "@45You see no mark of ownership.\n");
  } else if (owner == own) {
    AddText(view, "@45You recognize the mark you placed on it as your own.\n");
  } else {
    AddText(view, "@45You read the mark of ownership placed by @fd%s.\n", owner.c_str());
  }
  if (!taker.empty()) AddText(view, "@45You notice that it was taken from its owner by %s.\n", taker.c_str());
}

DispatchStep InspectItem(PacketStream& link) {
  const int32_t type = ReadSigned(link);
  const std::string owner = link.ReadString();
  const std::string taker = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  if (type > kLastWireType) return DispatchStep::kContinue;
  const ObjectType* record = gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(type) : nullptr;
  // A type outside the table has no family, so nothing further follows, and no name to show.
  const int32_t family = record != nullptr ? record->fam : -1;
  std::array<int32_t, kResistanceKinds> resistances{};
  int32_t damage = 0;
  if (family == kFamilyArmour) {
    for (int32_t& resistance : resistances) resistance = link.ReadByte();
  } else if (family == kFamilyWeapon) {
    damage = link.ReadByte();
  }
  if (Lost(link)) return DispatchStep::kEnd;
  if (record == nullptr) return DispatchStep::kContinue;
  TextViewGump* view = CurrentTextView();
  const std::string name(record->name.data(), strnlen(record->name.data(), record->name.size()));
  AddText(view, "@45You inspect the %s\n", name.c_str());
  ShowOwnership(owner, taker);
  for (size_t kind = 0; kind < resistances.size(); ++kind) {
    if (resistances[kind] != 0)
      AddText(view, "@45You realize the armor has magical @fd%s @45resistance.\n", kDamageKinds[kind]);
  }
  // Damage 0 is a weapon without magic: saying it has "magical  damage" would be wrong.
  if (family == kFamilyWeapon && damage != 0)
    AddText(view, "@45You realize the weapon has magical @fd%s @45damage.\n", DamageKind(damage));
  return DispatchStep::kContinue;
}

// ---- trade between players
// Each kind is read whole even with no trade window open; only an open window changes.

bool StackableObject(int32_t object) {
  return Objects() != nullptr && gObjectTypeManager != nullptr &&
         gObjectTypeManager->IsStackable(Objects()->GetObjectType(object));
}

bool StackableType(int32_t type) {
  return gObjectTypeManager != nullptr && gObjectTypeManager->IsStackable(type);
}

DispatchStep TradeOpen(PacketStream& link) {
  const int32_t partner = ReadObjectId(link);
  if (Lost(link)) return DispatchStep::kEnd;
  if (TradeBoxGump::Current() == nullptr)
    new TradeBoxGump(Objects() != nullptr ? Objects()->GetObjectName(partner) : "");
  return DispatchStep::kContinue;
}

DispatchStep TradeOffer(PacketStream& link) {
  const int32_t object = ReadObjectId(link);
  const int32_t amount = StackableObject(object) ? static_cast<int32_t>(link.ReadInt()) : 1;
  if (Lost(link)) return DispatchStep::kEnd;
  if (TradeBoxGump* window = TradeBoxGump::Current()) window->AddTradeInventoryItem(object, amount);
  return DispatchStep::kContinue;
}

// Kind 2: a type above the wire's last one ends the message; a negative one is read on but shown
// nowhere; a slot outside the grid is read and ignored by the window.
DispatchStep TheirItem(PacketStream& link) {
  const int32_t type = ReadSigned(link);
  if (type > kLastWireType) return Lost(link) ? DispatchStep::kEnd : DispatchStep::kContinue;
  const int32_t slot = link.ReadByte();
  const int32_t amount = StackableType(type) ? static_cast<int32_t>(link.ReadInt()) : 1;
  if (Lost(link)) return DispatchStep::kEnd;
  TradeBoxGump* window = TradeBoxGump::Current();
  if (window != nullptr && type >= 0) window->SetTheirItem(slot, type, amount);
  return DispatchStep::kContinue;
}

void EndTrade(TradeBoxGump& window) {
  window.CloseGump();
  AddText(CurrentTextView(), "@45You have finished trading.\n");
}

DispatchStep TradeState(PacketStream& link) {
  const uint8_t kind = link.ReadByte();
  if (kind == 2) return TheirItem(link);
  const int32_t slot = kind == 4 ? link.ReadByte() : 0;
  if (Lost(link)) return DispatchStep::kEnd;
  TradeBoxGump* window = TradeBoxGump::Current();
  if (window == nullptr) return DispatchStep::kContinue;
  switch (kind) {
    case 0:
    case 1:
      window->SetTheirLock(kind);
      break;
    case 3:
      EndTrade(*window);
      break;
    case 4:
      window->ClearTheirItem(slot);
      break;
    case 5:
      window->ReleaseMyLock();
      break;
    case 6:
    case 7:
      window->SetAcceptPhase(kind == 6 ? 1 : 0);
      break;
    default:
      break;
  }
  return DispatchStep::kContinue;
}

// ---- shops and the trade-skill menu

DispatchStep ShopChoice(PacketStream&) {
  if (BuySellGump::Current() == nullptr) new BuySellGump();
  return DispatchStep::kContinue;
}

DispatchStep ShopOpen(PacketStream& link) {
  const std::string title = link.ReadString();
  const auto money = static_cast<int32_t>(link.ReadInt());
  int32_t merchant = ReadObjectId(link);
  const int32_t mode = link.ReadByte();
  if (Lost(link)) return DispatchStep::kEnd;
  // A merchant the world does not hold is no merchant: message 137 can then never close the shop.
  if (Objects() == nullptr || !Objects()->IsObjectInUse(merchant)) merchant = 0;
  ShopGump* shop = ShopGump::Current();
  if (shop == nullptr) shop = new ShopGump(merchant);
  shop->SetTitle(title);
  shop->SetMode(mode);
  shop->SetMerchant(merchant);
  shop->SetGold(money);
  return DispatchStep::kContinue;
}

DispatchStep ShopItem(PacketStream& link) {
  const int32_t typeWord = static_cast<uint16_t>(link.ReadShort());
  const int32_t object = ReadObjectId(link);
  const auto quantity = static_cast<int32_t>(link.ReadInt());
  const auto price = static_cast<int32_t>(link.ReadInt());
  if (Lost(link)) return DispatchStep::kEnd;
  if (ShopGump* shop = ShopGump::Current()) shop->AddShopItem(typeWord, object, quantity, price);
  return DispatchStep::kContinue;
}

// With the amount box open the box is taken back, and the shop closes itself on that answer.
DispatchStep ShopClose(PacketStream&) {
  ShopGump* shop = ShopGump::Current();
  if (shop == nullptr) return DispatchStep::kContinue;
  if (RangeBoxGump::Current() != nullptr) {
    CancelRangeBox();
  } else {
    shop->CloseGump();
  }
  return DispatchStep::kContinue;
}

DispatchStep RecipeMenu(PacketStream& link) {
  const std::string skill = link.ReadString();
  const int32_t icon = ReadSigned(link);
  if (Lost(link)) return DispatchStep::kEnd;
  if (ObjectBoxGump::Current() == nullptr) new ObjectBoxGump(skill, icon);
  return DispatchStep::kContinue;
}

DispatchStep RecipeList(PacketStream& link) {
  for (uint8_t value = link.ReadByte(); value != 0 && !Lost(link); value = link.ReadByte()) {
    const int32_t type = ReadSigned(link);
    if (Lost(link)) break;
    if (ObjectBoxGump* menu = ObjectBoxGump::Current()) menu->AddRecipe(type, value);
  }
  return Lost(link) ? DispatchStep::kEnd : DispatchStep::kContinue;
}

}  // namespace

void RegisterItemHandlers() {
  RegisterHandler(kMsgContainerOpen, ContainerOpen);
  RegisterHandler(kMsgContainerItem, ContainerItem);
  RegisterHandler(kMsgContainerItemGone, ContainerItemGone);
  RegisterHandler(kMsgAmountRequest, AmountRequest);
  RegisterHandler(kMsgInspectItem, InspectItem);
  RegisterHandler(kMsgTradeOpen, TradeOpen);
  RegisterHandler(kMsgTradeOffer, TradeOffer);
  RegisterHandler(kMsgTradeState, TradeState);
  RegisterHandler(kMsgShopChoice, ShopChoice);
  RegisterHandler(kMsgShopOpen, ShopOpen);
  RegisterHandler(kMsgShopItem, ShopItem);
  RegisterHandler(kMsgShopClose, ShopClose);
  RegisterHandler(kMsgRecipeMenu, RecipeMenu);
  RegisterHandler(kMsgRecipeList, RecipeList);
}
