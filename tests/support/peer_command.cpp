#include "support/peer_command.h"

#include <string_view>

#include "net/packet_stream.h"
#include "net/wire_constants.h"

namespace {

// Field letters: b byte, s signed short, i signed int, d id, z string.
std::string_view FixedLayout(uint8_t type) {
  switch (type) {
    case kCmdSelectCharacter:
    case kCmdDeleteCharacter:
    case kCmdMove:
    case kCmdTakeOff:
    case kCmdRaiseAttribute:
    case kCmdPlayerAction:
    case kCmdAlignmentLock:
    case kCmdMessageBoxAnswer:
    case kCmdConversationAnswer:
      return "b";
    case kCmdCreateCharacter:
      return "bzbbbbbb";
    case kCmdTypeOffsetAck:
    case kCmdAmountAnswer:
    case kCmdStorePurchase:
      return "i";
    case kCmdDataFileDigest:
    case kCmdGuildSetName:
    case kCmdGuildSetTag:
      return "z";
    case kCmdTargetObject:
    case kCmdChoosePlayer:
    case kCmdSetTarget:
    case kCmdTileMobile:
    case kCmdUseObject:
    case kCmdLookAtPlayer:
    case kCmdNameRequest:
    case kCmdBoard:
    case kCmdDock:
    case kCmdGuildRemoveMember:
    case kCmdGuildTransfer:
      return "d";
    case kCmdTargetPlace:
    case kCmdRevealRowRequest:
      return "ss";
    case kCmdTargetCancel:
    case kCmdOpenBody:
    case kCmdAttackModeOn:
    case kCmdAttackModeOff:
    case kCmdBookClosed:
    case kCmdShopLeave:
    case kCmdShopSellList:
    case kCmdGuildRequest:
    case kCmdGuildDisband:
    case kCmdGuildLeave:
    case kCmdPetControlRequest:
    case kCmdStoreRequest:
      return "";
    case kCmdPickUp:
      return "bd";
    case kCmdSpendExperience:
      return "bi";
    case kCmdPageGameMaster:
      return "iiz";
    case kCmdChatSay:
      return "bz";
    case kCmdMakeRecipe:
      return "s";
    case kCmdShopBuy:
    case kCmdShopSell:
      return "ds";
    case kCmdPetCommand:
      return "bb";
    case kCmdStoreRecurring:
      return "ib";
    case kCmdTokenTransfer:
      return "bzi";
    default:
      return "?";
  }
}

void ReadField(PacketStream& link, char field, PeerCommand& command) {
  switch (field) {
    case 'b':
      command.values.push_back(link.ReadByte());
      break;
    case 's':
      command.values.push_back(static_cast<int16_t>(link.ReadShort()));
      break;
    case 'i':
      command.values.push_back(static_cast<int32_t>(link.ReadInt()));
      break;
    case 'd':
      command.values.push_back(link.ReadId());
      break;
    default:
      command.texts.push_back(link.ReadString());
      break;
  }
}

void ReadFields(PacketStream& link, std::string_view layout, PeerCommand& command) {
  for (const char field : layout) ReadField(link, field, command);
}

// The layout after the leading fields of the commands whose shape varies.
std::string_view VariableRest(PacketStream& link, PeerCommand& command) {
  switch (command.type) {
    case kCmdLogin:
      ReadField(link, 'b', command);
      return command.values[0] == kLoginSubCode ? "zzzzz" : "";
    case kCmdCancelCreation:
      // Both commands of this type leave at once, so each ends its frame: a byte means the save.
      return link.HasData(1) ? "b" : "";
    case kCmdDrop:
      ReadField(link, 'b', command);
      return command.values[0] == kDropOntoObject ? "dss" : command.values[0] == kDropOntoTile ? "ss" : "";
    case kCmdTradeAction:
      ReadField(link, 'b', command);
      if (command.values[0] == kTradeTakeBack) return "d";
      if (command.values[0] != kTradeOfferItem) return "";
      ReadField(link, 'd', command);
      return link.HasData(4) ? "i" : "";
    case kCmdStoreUse:
      ReadFields(link, "ib", command);
      return command.values[0] == kRenameProduct && command.values[1] == 0 ? "z" : "";
    default:
      return FixedLayout(command.type);
  }
}

}  // namespace

std::vector<PeerCommand> DecodeCommands(PacketStream& link) {
  std::vector<PeerCommand> commands;
  const size_t frames = link.BacklogCount();
  // HasData drops the head once it is read through; a changed count means the frame is done.
  while (link.HasData(1) && link.BacklogCount() == frames) {
    PeerCommand command;
    command.type = link.ReadType();
    const std::string_view rest = VariableRest(link, command);
    if (rest == "?") {
      commands.push_back(command);
      break;
    }
    ReadFields(link, rest, command);
    commands.push_back(command);
  }
  return commands;
}
