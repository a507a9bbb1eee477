#pragma once
// Constants of the link that client and server must share exactly, in every build of both, and
// the logical type numbers of every message in both directions.
#include <cstdint>

#include "shell/generator_constants.h"

// Multiplier of the traffic scrambler: the shell's generator multiplier (state = state * K + 1).
constexpr uint32_t kScramblerMultiplier = kGeneratorMultiplier;

// Initial type offsets of the packet stream: added to every written type byte and subtracted from
// every received one, until the server moves them. "Incoming" and "outgoing" are the client's
// view; the server's stream uses them the other way round.
constexpr uint32_t kInitialIncomingTypeOffset = 7;
constexpr uint32_t kInitialOutgoingTypeOffset = 11;

// The 11-character check text of the handshake.
constexpr char kHandshakeCheckText[] = "MORVANE-1.0";
static_assert(sizeof(kHandshakeCheckText) == 12, "the check text is 11 characters");

// Framing: a 4-byte header (payload length, checksum; little-endian) before each payload.
constexpr int kFrameHeaderSize = 4;
constexpr int kMaxPayloadLength = 65535;
// The bound of received lengths and of the bytes held in the received backlog.
constexpr int kLinkCapacity = 65536;
// The fixed payload buffers of the stream (twice the capacity, as the link was laid out).
constexpr int kPayloadBufferSize = 131072;

// Sub-codes of command 15 (kCmdLogin).
constexpr uint8_t kLoginSubCode = 253;
constexpr uint8_t kVersionRefusedSubCode = 251;
// The marker byte that opens a character list.
constexpr uint8_t kCharacterListMarker = 96;

// Logical types of the messages the server sends (the wire byte is the type plus the incoming
// offset). Types 1..185 not named here, and 0, are not valid from the server.
enum ServerMessage : uint8_t {
  // handshake, login, characters, server notices
  kMsgHandshake = 1,
  kMsgAccountUnknown = 2,
  kMsgPasswordInvalid = 3,
  kMsgNameTaken = 4,
  kMsgCharacterNameInvalid = 5,
  kMsgAlreadyLoggedIn = 6,
  kMsgFatalNotice = 8,
  kMsgServerNotice = 9,
  kMsgWorldEntry = 10,
  kMsgCharacterList = 11,
  kMsgTypeOffsetChange = 12,
  kMsgServerInfo = 14,
  kMsgPickUpInterval = 20,
  kMsgCharacterName = 48,
  kMsgDataFileCheck = 184,
  // world, objects, the player
  kMsgMusic = 23,
  kMsgChunkBlock = 31,
  kMsgTitleValue = 47,
  kMsgObjectNewName = 49,
  kMsgMobileInView = 100,
  kMsgObjectName = 101,
  kMsgMapChange = 102,
  kMsgObjectMoved = 103,
  kMsgObjectType = 104,
  kMsgObjectAlignment = 105,
  kMsgBodyChanged = 106,
  kMsgProjectile = 107,
  kMsgPlayerDied = 108,
  kMsgPlayerRevived = 109,
  kMsgTileEffect = 110,
  kMsgLineEffect = 111,
  kMsgPlayerStatus = 112,
  kMsgPlayerPosition = 114,
  kMsgCancelDrag = 115,
  kMsgItemOnGround = 127,
  kMsgTargetCursor = 129,
  kMsgObjectRemoved = 137,
  kMsgObjectShown = 138,
  kMsgTimeOfDay = 140,
  kMsgTargetHealth = 141,
  kMsgSkillState = 144,
  kMsgSkillExperience = 145,
  kMsgTargetCursorCancel = 170,
  kMsgKillCount = 179,
  kMsgRevealRow = 182,
  kMsgRevealDone = 183,
  kMsgMapMarker = 185,
  // chat, text, dialogue, books
  kMsgConversationOpen = 81,
  kMsgConversationClose = 82,
  kMsgConversationContinue = 83,
  kMsgConversationText = 84,
  kMsgConversationOption = 85,
  kMsgGuildInvitation = 130,
  kMsgServerQuestion = 131,
  kMsgServerMessage = 132,
  kMsgOverBurdened = 139,
  kMsgCombatText = 143,
  kMsgChatLine = 173,
  kMsgBookText = 174,
  // containers, items, trade, shops
  kMsgShopOpen = 67,
  kMsgShopChoice = 69,
  kMsgShopItem = 70,
  kMsgShopClose = 71,
  kMsgRecipeMenu = 78,
  kMsgRecipeList = 79,
  kMsgContainerOpen = 97,
  kMsgContainerItem = 98,
  kMsgContainerItemGone = 99,
  kMsgAmountRequest = 116,
  kMsgTradeOpen = 164,
  kMsgTradeOffer = 165,
  kMsgTradeState = 166,
  kMsgInspectItem = 169,
  // guild, store, pets, other players
  kMsgStoreCatalogue = 40,
  kMsgPurchaseResult = 41,
  kMsgStoreOpen = 44,
  kMsgStoreClose = 45,
  kMsgTokenBalance = 46,
  kMsgGuildWindow = 51,
  kMsgGuildMember = 52,
  kMsgGuildTexts = 53,
  kMsgGuildNotice = 54,
  kMsgGuildClose = 66,
  kMsgOtherPlayers = 168,
  kMsgPetNotice = 175,
  kMsgPetEntry = 176,
  // valid, no fields, nothing to do
  kMsgNoOperation = 38,
  kMsgNoOperationToo = 126,
};

// The highest logical type the server may send.
constexpr uint8_t kLastServerMessage = 185;

// Logical types of the commands the client sends (the wire byte is the type plus the outgoing
// offset). Some numbers carry two commands told apart by their first field.
enum ClientCommand : uint8_t {
  // login and characters
  kCmdLogin = 15,  // also VersionRefused (sub-code 251)
  kCmdSelectCharacter = 16,
  kCmdCreateCharacter = 17,
  kCmdDeleteCharacter = 18,
  kCmdCancelCreation = 178,  // also SaveAcknowledge (byte 1)
  kCmdTypeOffsetAck = 13,
  kCmdDataFileDigest = 184,
  // world, movement and objects
  kCmdMove = 72,
  kCmdTargetObject = 34,
  kCmdTargetPlace = 35,
  kCmdTargetCancel = 36,
  kCmdChoosePlayer = 56,
  kCmdSetTarget = 117,
  kCmdTileMobile = 146,
  kCmdUseObject = 76,
  kCmdPickUp = 121,
  kCmdDrop = 122,
  kCmdTakeOff = 87,
  kCmdRaiseAttribute = 74,
  kCmdSpendExperience = 120,
  kCmdLookAtPlayer = 125,
  kCmdNameRequest = 95,
  kCmdRevealRowRequest = 182,
  kCmdBoard = 88,
  kCmdDock = 89,
  kCmdOpenBody = 90,
  kCmdAttackModeOn = 77,
  kCmdAttackModeOff = 92,
  kCmdPlayerAction = 119,
  kCmdAlignmentLock = 96,
  kCmdMessageBoxAnswer = 93,
  kCmdAmountAnswer = 123,
  kCmdPageGameMaster = 181,
  // chat, dialogue and books
  kCmdChatSay = 173,
  kCmdConversationAnswer = 86,
  kCmdBookClosed = 174,
  // containers, recipes, trade and shops
  kCmdMakeRecipe = 80,
  kCmdTradeAction = 167,
  kCmdShopBuy = 24,
  kCmdShopSell = 26,
  kCmdShopLeave = 25,
  kCmdShopBuyList = 27,
  kCmdShopSellList = 28,
  // guild, pets and store
  kCmdGuildRequest = 50,
  kCmdGuildSetName = 59,
  kCmdGuildSetTag = 60,
  kCmdGuildRemoveMember = 55,
  kCmdGuildTransfer = 64,
  kCmdGuildDisband = 65,
  kCmdGuildLeave = 58,
  kCmdPetControlRequest = 175,
  kCmdPetCommand = 177,
  kCmdStoreRequest = 39,
  kCmdStorePurchase = 41,
  kCmdStoreRecurring = 42,
  kCmdStoreUse = 43,
  kCmdTokenTransfer = 46,
};

// Sub-codes of kCmdTradeAction.
enum TradeActionCode : uint8_t {
  kTradeReleaseLock = 0,
  kTradeLockOffer = 1,
  kTradeOfferItem = 2,
  kTradeEnd = 3,
  kTradeTakeBack = 4,
  kTradeCancelAcceptance = 6,
  kTradeAccept = 7,
};

// Modes of kCmdDrop.
enum DropMode : uint8_t {
  kDropCancel = 0,
  kDropOntoObject = 1,
  kDropOntoTile = 2,
  kDropFurther = 3,
};

// The store product whose use carries a new character name.
constexpr int32_t kRenameProduct = 2011;
