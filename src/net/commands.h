#pragma once
// The client's commands to the server: one writer per command, each appending the command's type
// and fields, in order, to the frame being built in link. Writers take the values as arguments,
// never allocate and do not look at the link's state (while it is down nothing is sent).
//
// When it leaves:
// - Most commands leave with the next 200 ms send tick, in the order written, in one frame with
//   everything else written since the previous tick.
// - "At once" writers follow the command with ComputeChecksum and SendPending themselves, so the
//   frame leaves now and carries whatever was already waiting, before this command.
// - "Throttled" commands are written only when gClientServices->TakeRequestSlot() answers true
//   (the request-pending flag, cleared when the next server frame is dispatched); the writer itself
//   does not test it, because some senders throttle a command that others send freely.
// Object ids are 24 bits (WriteId); places are signed shorts in world tiles.
#include <cstdint>
#include <string_view>

class PacketStream;
namespace wire {
class LayoutContext;
}

// ---- login and characters
// Sub-code 253, then an empty text, the ticket, two empty texts and the machine identifier.
void WriteLogin(PacketStream& link, std::string_view loginTicket, std::string_view machineIdentifier);
// Sub-code 251. At once.
void WriteVersionRefused(PacketStream& link);
void WriteSelectCharacter(PacketStream& link, uint8_t slot);
void WriteCreateCharacter(PacketStream& link, uint8_t slot, std::string_view name, uint8_t profession,
                          uint8_t figureIndex, uint8_t strength, uint8_t intelligence, uint8_t dexterity,
                          uint8_t constitution);
void WriteDeleteCharacter(PacketStream& link, uint8_t slot);
// At once.
void WriteCancelCreation(PacketStream& link);
// Byte 1. At once.
void WriteSaveAcknowledge(PacketStream& link);
// At once, before the type offsets change.
void WriteTypeOffsetAck(PacketStream& link, int32_t secondsSinceSave);
// 32 lower-case hexadecimal digits.
void WriteDataFileDigest(PacketStream& link, std::string_view digest);

// ---- world, movement and objects
// Direction 1 north .. 8 north-west, clockwise.
void WriteMove(PacketStream& link, uint8_t direction);
void WriteTargetObject(PacketStream& link, uint32_t object);
void WriteTargetPlace(PacketStream& link, int16_t x, int16_t y);
void WriteTargetCancel(PacketStream& link);
void WriteChoosePlayer(PacketStream& link, uint32_t player);
void WriteSetTarget(PacketStream& link, uint32_t mobile);
void WriteTileMobile(PacketStream& link, uint32_t mobile);
void WriteUseObject(PacketStream& link, uint32_t object);
void WritePickUp(PacketStream& link, bool wholeQuantity, uint32_t object);
// kDropOntoObject writes target, x, y; kDropOntoTile writes x, y; the other modes nothing more.
void WriteDrop(PacketStream& link, uint8_t mode, uint32_t target, int16_t x, int16_t y);
void WriteTakeOff(PacketStream& link, uint8_t equipmentSlot);
// Throttled.
void WriteRaiseAttribute(PacketStream& link, uint8_t attribute);
void WriteSpendExperience(PacketStream& link, uint8_t skill, int32_t amount);
void WriteLookAtPlayer(PacketStream& link, uint32_t player);
void WriteNameRequest(PacketStream& link, uint32_t object);
void WriteRevealRowRequest(PacketStream& link, int16_t map, int16_t row);
void WriteBoard(PacketStream& link, uint32_t object);
void WriteDock(PacketStream& link, uint32_t object);
void WriteOpenBody(PacketStream& link);
void WriteAttackModeOn(PacketStream& link);
void WriteAttackModeOff(PacketStream& link);
void WritePlayerAction(PacketStream& link, uint8_t value);
void WriteAlignmentLock(PacketStream& link, bool locked);
// The answer of a message box opened with a reply (1 "Ok" / "Yes", 0 "No").
void WriteMessageBoxAnswer(PacketStream& link, uint8_t value);
// The amount confirmed in the "Select Amount:" panel.
void WriteAmountAnswer(PacketStream& link, int32_t amount);
// Writes nothing for an empty message.
void WritePageGameMaster(PacketStream& link, int32_t x, int32_t y, std::string_view message);

// ---- chat, dialogue and books
void WriteChatSay(PacketStream& link, uint8_t channel, std::string_view text);
void WriteConversationAnswer(PacketStream& link, uint8_t answer);
void WriteBookClosed(PacketStream& link);

// ---- containers, recipes, trade and shops
// Throttled. Type 0 cancels.
void WriteMakeRecipe(PacketStream& link, int16_t objectType);
// kTradeOfferItem writes the object and, only when the writer's knowledge says the object's type
// stacks, the amount (the reader decides the same way, so a non-stackable offer carries none
// whatever amount is given); kTradeTakeBack writes the object; the other sub-codes nothing more.
// The window's buttons throttle it.
void WriteTradeAction(PacketStream& link, uint8_t subCode, uint32_t object, int32_t amount,
                      const wire::LayoutContext& knowledge);
void WriteShopBuy(PacketStream& link, uint32_t object, int16_t quantity);
void WriteShopSell(PacketStream& link, uint32_t object, int16_t quantity);
// Throttled.
void WriteShopLeave(PacketStream& link);
// Throttled.
void WriteShopSellList(PacketStream& link);
// Throttled. The "BUY" answer of the buy-or-sell question: the type alone, like the sell list's.
void WriteShopBuyList(PacketStream& link);

// ---- guild, pets and store
void WriteGuildRequest(PacketStream& link);
void WriteGuildSetName(PacketStream& link, std::string_view name);
void WriteGuildSetTag(PacketStream& link, std::string_view tag);
void WriteGuildRemoveMember(PacketStream& link, uint32_t member);
void WriteGuildTransfer(PacketStream& link, uint32_t member);
void WriteGuildDisband(PacketStream& link);
void WriteGuildLeave(PacketStream& link);
void WritePetControlRequest(PacketStream& link);
void WritePetCommand(PacketStream& link, uint8_t row, uint8_t mode);
void WriteStoreRequest(PacketStream& link);
// Not sent while a purchase is in progress; the sender sets that flag.
void WriteStorePurchase(PacketStream& link, int32_t product);
void WriteStoreRecurring(PacketStream& link, int32_t product, bool recurring);
// The new character name is written only for the rename product used with action 0.
void WriteStoreUse(PacketStream& link, int32_t product, uint8_t action, std::string_view newName);
void WriteTokenTransfer(PacketStream& link, std::string_view recipient, int32_t amount);
