/*
 * Turns the client's commands into bytes at the end of the frame that link is building: the type
 * first, then the fields in a fixed order. The helpers at the top cover the common shapes, and a
 * writer with more fields starts with one of them and appends the rest to the same link. That
 * frame is the only state the writers share, so the order of calls is the order on the wire. Most
 * writers return with their bytes still waiting for ClientServices::SendTick; the few that end in
 * SendNow push out the whole frame themselves.
 */
#include "net/commands.h"

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "net/wire_layout.h"

namespace {

// The checksum comes after the last field and right before the send, as in
// ClientServices::SendTick, so nothing is written behind it. Neither linkTimer nor receiveTimer is
// touched, so the regular send tick keeps its rhythm.
void SendNow(PacketStream& link) {
  link.ComputeChecksum();
  link.SendPending();
}

void WriteBare(PacketStream& link, uint8_t type) {
  link.WriteType(type);
}

void WriteWithByte(PacketStream& link, uint8_t type, uint8_t value) {
  link.WriteType(type);
  link.WriteByte(value);
}

// With 24 bits on the wire, the highest id that fits is 16777215.
void WriteWithId(PacketStream& link, uint8_t type, uint32_t id) {
  link.WriteType(type);
  link.WriteId(id);
}

// The cast keeps the bit pattern, so a negative value survives if the reader casts back: -1
// travels as 0xFFFFFFFF.
void WriteWithInt(PacketStream& link, uint8_t type, int32_t value) {
  link.WriteType(type);
  link.WriteInt(static_cast<uint32_t>(value));
}

void WriteWithText(PacketStream& link, uint8_t type, std::string_view text) {
  link.WriteType(type);
  link.WriteString(text);
}

// Same rule in 16 bits: -1 travels as 0xFFFF. The two values carry no tag, so the argument order
// is the wire order.
void WriteShorts(PacketStream& link, int16_t first, int16_t second) {
  link.WriteShort(static_cast<uint16_t>(first));
  link.WriteShort(static_cast<uint16_t>(second));
}

// Buying and selling share this shape; only the type tells them apart.
void WriteIdAndQuantity(PacketStream& link, uint8_t type, uint32_t object, int16_t quantity) {
  WriteWithId(link, type, object);
  link.WriteShort(static_cast<uint16_t>(quantity));
}

}  // namespace

// ---- login and characters

void WriteLogin(PacketStream& link, std::string_view loginTicket, std::string_view machineIdentifier) {
  WriteWithByte(link, kCmdLogin, kLoginSubCode);
  // The empty texts hold places: fields are known by position alone, so leaving one out would make
  // the reader take the next text for it.
  link.WriteString("");
  link.WriteString(loginTicket);
  link.WriteString("");
  link.WriteString("");
  link.WriteString(machineIdentifier);
}

void WriteVersionRefused(PacketStream& link) {
  // Shares its type with WriteLogin; the sub-code behind it tells the two apart.
  WriteWithByte(link, kCmdLogin, kVersionRefusedSubCode);
  SendNow(link);
}

void WriteSelectCharacter(PacketStream& link, uint8_t slot) {
  WriteWithByte(link, kCmdSelectCharacter, slot);
}

void WriteCreateCharacter(PacketStream& link, uint8_t slot, std::string_view name, uint8_t profession,
                          uint8_t figureIndex, uint8_t strength, uint8_t intelligence, uint8_t dexterity,
                          uint8_t constitution) {
  WriteWithByte(link, kCmdCreateCharacter, slot);
  link.WriteString(name);
  // The order of this list is the wire order. All six are plain bytes, so swapping two would
  // compile and quietly exchange, say, strength and dexterity. Nothing is range-checked here; the
  // limits are in creation_choices.h.
  for (const uint8_t value : {profession, figureIndex, strength, intelligence, dexterity, constitution}) {
    link.WriteByte(value);
  }
}

void WriteDeleteCharacter(PacketStream& link, uint8_t slot) {
  WriteWithByte(link, kCmdDeleteCharacter, slot);
}

void WriteCancelCreation(PacketStream& link) {
  WriteBare(link, kCmdCancelCreation);
  SendNow(link);
}

// Uses the same type as WriteCancelCreation, which sends it bare; the byte 1 is the whole
// difference, so it must stay.
void WriteSaveAcknowledge(PacketStream& link) {
  WriteWithByte(link, kCmdCancelCreation, 1);
  SendNow(link);
}

void WriteTypeOffsetAck(PacketStream& link, int32_t secondsSinceSave) {
  WriteWithInt(link, kCmdTypeOffsetAck, secondsSinceSave);
  // Sending now also empties out whatever was written earlier, so no command from before the
  // change of offsets is left waiting in the frame. The caller must therefore change them only
  // after this returns.
  SendNow(link);
}

void WriteDataFileDigest(PacketStream& link, std::string_view digest) {
  WriteWithText(link, kCmdDataFileDigest, digest);
}

// ---- world, movement and objects

void WriteMove(PacketStream& link, uint8_t direction) {
  WriteWithByte(link, kCmdMove, direction);
}

void WriteTargetObject(PacketStream& link, uint32_t object) {
  WriteWithId(link, kCmdTargetObject, object);
}

void WriteTargetPlace(PacketStream& link, int16_t x, int16_t y) {
  WriteBare(link, kCmdTargetPlace);
  WriteShorts(link, x, y);
}

void WriteTargetCancel(PacketStream& link) {
  WriteBare(link, kCmdTargetCancel);
}

void WriteChoosePlayer(PacketStream& link, uint32_t player) {
  WriteWithId(link, kCmdChoosePlayer, player);
}

void WriteSetTarget(PacketStream& link, uint32_t mobile) {
  WriteWithId(link, kCmdSetTarget, mobile);
}

void WriteTileMobile(PacketStream& link, uint32_t mobile) {
  WriteWithId(link, kCmdTileMobile, mobile);
}

void WriteUseObject(PacketStream& link, uint32_t object) {
  WriteWithId(link, kCmdUseObject, object);
}

// The flag goes ahead of the object id, which is why this starts from WriteWithByte and not
// WriteWithId.
void WritePickUp(PacketStream& link, bool wholeQuantity, uint32_t object) {
  WriteWithByte(link, kCmdPickUp, wholeQuantity ? 1 : 0);
  link.WriteId(object);
}

void WriteDrop(PacketStream& link, uint8_t mode, uint32_t target, int16_t x, int16_t y) {
  WriteWithByte(link, kCmdDrop, mode);
  // Two separate tests, because dropping onto an object needs both the id and the place, id first.
  // In modes that skip a field its argument is ignored, so callers may pass anything there.
  if (mode == kDropOntoObject) link.WriteId(target);
  if (mode == kDropOntoObject || mode == kDropOntoTile) WriteShorts(link, x, y);
}

void WriteTakeOff(PacketStream& link, uint8_t equipmentSlot) {
  WriteWithByte(link, kCmdTakeOff, equipmentSlot);
}

void WriteRaiseAttribute(PacketStream& link, uint8_t attribute) {
  WriteWithByte(link, kCmdRaiseAttribute, attribute);
}

void WriteSpendExperience(PacketStream& link, uint8_t skill, int32_t amount) {
  WriteWithByte(link, kCmdSpendExperience, skill);
  link.WriteInt(static_cast<uint32_t>(amount));
}

void WriteLookAtPlayer(PacketStream& link, uint32_t player) {
  WriteWithId(link, kCmdLookAtPlayer, player);
}

void WriteNameRequest(PacketStream& link, uint32_t object) {
  WriteWithId(link, kCmdNameRequest, object);
}

void WriteRevealRowRequest(PacketStream& link, int16_t map, int16_t row) {
  WriteBare(link, kCmdRevealRowRequest);
  WriteShorts(link, map, row);
}

void WriteBoard(PacketStream& link, uint32_t object) {
  WriteWithId(link, kCmdBoard, object);
}

void WriteDock(PacketStream& link, uint32_t object) {
  WriteWithId(link, kCmdDock, object);
}

void WriteOpenBody(PacketStream& link) {
  WriteBare(link, kCmdOpenBody);
}

void WriteAttackModeOn(PacketStream& link) {
  WriteBare(link, kCmdAttackModeOn);
}

void WriteAttackModeOff(PacketStream& link) {
  WriteBare(link, kCmdAttackModeOff);
}

void WritePlayerAction(PacketStream& link, uint8_t value) {
  WriteWithByte(link, kCmdPlayerAction, value);
}

void WriteAlignmentLock(PacketStream& link, bool locked) {
  WriteWithByte(link, kCmdAlignmentLock, locked ? 1 : 0);
}

void WriteMessageBoxAnswer(PacketStream& link, uint8_t value) {
  WriteWithByte(link, kCmdMessageBoxAnswer, value);
}

void WriteAmountAnswer(PacketStream& link, int32_t amount) {
  WriteWithInt(link, kCmdAmountAnswer, amount);
}

void WritePageGameMaster(PacketStream& link, int32_t x, int32_t y, std::string_view message) {
  // Tested before the type is written: once the type is in the frame, the fields must follow.
  if (message.empty()) return;
  // The place goes out as two 32-bit values here, unlike the shorts of WriteTargetPlace and
  // WriteDrop.
  WriteWithInt(link, kCmdPageGameMaster, x);
  link.WriteInt(static_cast<uint32_t>(y));
  link.WriteString(message);
}

// ---- chat, dialogue and books

void WriteChatSay(PacketStream& link, uint8_t channel, std::string_view text) {
  // The channel is a ChatChannel value up to kLastChatChannel; it is not checked here.
  WriteWithByte(link, kCmdChatSay, channel);
  link.WriteString(text);
}

void WriteConversationAnswer(PacketStream& link, uint8_t answer) {
  WriteWithByte(link, kCmdConversationAnswer, answer);
}

void WriteBookClosed(PacketStream& link) {
  WriteBare(link, kCmdBookClosed);
}

// ---- containers, recipes, trade and shops

void WriteMakeRecipe(PacketStream& link, int16_t objectType) {
  WriteBare(link, kCmdMakeRecipe);
  link.WriteShort(static_cast<uint16_t>(objectType));
}

void WriteTradeAction(PacketStream& link, uint8_t subCode, uint32_t object, int32_t amount,
                      const wire::LayoutContext& knowledge) {
  WriteWithByte(link, kCmdTradeAction, subCode);
  // For the other sub-codes the command is already complete, and object and amount are ignored.
  if (subCode != kTradeOfferItem && subCode != kTradeTakeBack) return;
  link.WriteId(object);
  // Both sides must agree on whether the object stacks. If only the writer thought so, the reader
  // would stop after the id and take the amount's bytes for the next command.
  if (subCode == kTradeOfferItem && knowledge.IsStackableObject(object)) link.WriteInt(static_cast<uint32_t>(amount));
}

void WriteShopBuy(PacketStream& link, uint32_t object, int16_t quantity) {
  WriteIdAndQuantity(link, kCmdShopBuy, object, quantity);
}

void WriteShopSell(PacketStream& link, uint32_t object, int16_t quantity) {
  WriteIdAndQuantity(link, kCmdShopSell, object, quantity);
}

void WriteShopLeave(PacketStream& link) {
  WriteBare(link, kCmdShopLeave);
}

void WriteShopSellList(PacketStream& link) {
  WriteBare(link, kCmdShopSellList);
}

void WriteShopBuyList(PacketStream& link) {
  WriteBare(link, kCmdShopBuyList);
}

// ---- guild, pets and store

void WriteGuildRequest(PacketStream& link) {
  WriteBare(link, kCmdGuildRequest);
}

void WriteGuildSetName(PacketStream& link, std::string_view name) {
  WriteWithText(link, kCmdGuildSetName, name);
}

void WriteGuildSetTag(PacketStream& link, std::string_view tag) {
  WriteWithText(link, kCmdGuildSetTag, tag);
}

void WriteGuildRemoveMember(PacketStream& link, uint32_t member) {
  WriteWithId(link, kCmdGuildRemoveMember, member);
}

void WriteGuildTransfer(PacketStream& link, uint32_t member) {
  WriteWithId(link, kCmdGuildTransfer, member);
}

void WriteGuildDisband(PacketStream& link) {
  WriteBare(link, kCmdGuildDisband);
}

void WriteGuildLeave(PacketStream& link) {
  WriteBare(link, kCmdGuildLeave);
}

void WritePetControlRequest(PacketStream& link) {
  WriteBare(link, kCmdPetControlRequest);
}

void WritePetCommand(PacketStream& link, uint8_t row, uint8_t mode) {
  WriteWithByte(link, kCmdPetCommand, row);
  link.WriteByte(mode);
}

void WriteStoreRequest(PacketStream& link) {
  WriteBare(link, kCmdStoreRequest);
}

void WriteStorePurchase(PacketStream& link, int32_t product) {
  WriteWithInt(link, kCmdStorePurchase, product);
}

void WriteStoreRecurring(PacketStream& link, int32_t product, bool recurring) {
  WriteWithInt(link, kCmdStoreRecurring, product);
  link.WriteByte(recurring ? 1 : 0);
}

void WriteStoreUse(PacketStream& link, int32_t product, uint8_t action, std::string_view newName) {
  WriteWithInt(link, kCmdStoreUse, product);
  link.WriteByte(action);
  // The reader can decide this too, since product and action come before the name. The rename
  // product with action 1 ends at the action byte; with action 0 a text follows even when newName
  // is empty.
  if (product == kRenameProduct && action == 0) link.WriteString(newName);
}

void WriteTokenTransfer(PacketStream& link, std::string_view recipient, int32_t amount) {
  // The fixed byte 1 comes before the recipient and is part of the layout. The amount is sent as
  // given, negative or zero included.
  WriteWithByte(link, kCmdTokenTransfer, 1);
  link.WriteString(recipient);
  link.WriteInt(static_cast<uint32_t>(amount));
}
