// The messages that take a fresh connection to the character list and keep it in order: the
// handshake, the login refusals, the character list and the refusals of a new character's name,
// the server's notices and its housekeeping (type offsets, the data file check).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/data_file_path.h"
#include "files/md5_checksum.h"
#include "handlers/dispatch_table.h"
#include "handlers/handlers.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "screens/application_link.h"
#include "screens/character_creation.h"
#include "screens/character_slot.h"
#include "screens/components.h"
#include "screens/connection_menu.h"
#include "screens/connection_requests.h"
#include "screens/conversation_box_gump.h"
#include "screens/launch_gump.h"
#include "screens/main_menu.h"
#include "screens/modal_message.h"
#include "screens/product_settings.h"
#include "shell/base_system.h"
#include "shell/system_services.h"

namespace {

// Picks the file whose digest DataFileCheck sends: the number goes through NumberedFileName to
// become a name, and DataSetPath turns that into the path.
constexpr int32_t kDataFileCheckNumber = 2;

// A message whose fields did not all arrive intact has dropped the link: nothing of it is used.
bool FieldsLost(const PacketStream& link, const char* message) {
  // Call this after the last read and before using any field: it tests the link, not the values,
  // so one call covers all reads made so far. The message argument only labels the trace line.
  if (link.IsConnected()) return false;
  Trace("%s - the message's fields were lost; the link is down", message);
  return true;
}

// The refusals that end the program: the box first, then the server is left.
DispatchStep RefuseAndLeave(const char* text) {
  ShowMessage(text);
  LeaveServer();
  // kEnd stops the dispatch, because the link this handler was reading from has just been left.
  return DispatchStep::kEnd;
}

// Reads the check text and the seed, sets both scrambler states to that seed, and only then
// writes. A matching check text is answered with the login; any other gets the version refusal
// followed by the update notice.
DispatchStep Handshake(PacketStream& link) {
  const std::string check = link.ReadString();
  const uint32_t seed = link.ReadInt();
  if (FieldsLost(link, "Handshake")) return DispatchStep::kEnd;
  // Must stay ahead of WriteLogin and WriteVersionRefused, so that either reply is written with
  // the new states in place.
  link.SetScramblerStates(seed, seed);
  if (check == kHandshakeCheckText) {
    if (gClientServices) WriteLogin(link, gClientServices->LoginTicket(), gClientServices->MachineIdentifier());
    return DispatchStep::kContinue;
  }
  // Written before RefuseAndLeave, since the server is left there and no reply could follow.
  WriteVersionRefused(link);
  const std::string text = std::string(kUpdateClientText) + kProductWebSite;
  return RefuseAndLeave(text.c_str());
}

// This refusal and the three others with a fixed text read no fields, so they need no check for
// lost ones.
DispatchStep AccountUnknown(PacketStream&) {
  return RefuseAndLeave("Unknown Account!");
}

DispatchStep PasswordInvalid(PacketStream&) {
  return RefuseAndLeave("Invalid Password!");
}

DispatchStep NameTaken(PacketStream&) {
  return RefuseAndLeave("That name is already taken!");
}

DispatchStep AlreadyLoggedIn(PacketStream&) {
  return RefuseAndLeave("You are already logged in! Try again later.");
}

// Unlike the fixed refusals this one keeps the server: the player gets a fresh creation form for
// the slot still selected and can try another name.
DispatchStep CharacterNameInvalid(PacketStream& link) {
  const std::string name = link.ReadString();
  if (FieldsLost(link, "CharacterNameInvalid")) return DispatchStep::kEnd;
  char text[128];
  // The prefix takes 24 characters, so at most 103 characters of the name fit before the
  // terminator; snprintf cuts off the rest.
  std::snprintf(text, sizeof(text), "INVALID Character name: %s", name.c_str());
  ShowMessage(text);
  // The launch screen waited for a world that will not come; the form takes its place again.
  if (gLaunchGump) gLaunchGump->CloseGump();
  // The old form is closed before its replacement is built, so the two are not open together.
  if (gCharacterCreation) gCharacterCreation->CloseGump();
  new CharacterCreation(SelectedSlot());
  return DispatchStep::kEnd;
}

DispatchStep FatalNotice(PacketStream& link) {
  const std::string text = link.ReadString();
  ShowMessage(text.c_str());
  LeaveServer();
  RequestQuit();
  // std::exit does not return, which is why this handler has no DispatchStep to give back.
  std::exit(1);
}

// The notices of a scheduled save, kinds 1 to 5; they are shown only in an open conversation.
constexpr const char* kSaveNotices[] = {
    "@FDNOTICE:\n\n@18The server will save in 5 minutes!",
    "@FDNOTICE:\n\n@18The server will save in 1 minute!",
    "@FDNOTICE:\n\n@18The server will save in 30 seconds!",
    "@FDNOTICE:\n\n@18The server is now saving! This may take a few moments.\n\nYour game will resume shortly!",
    "@F1SAVE COMPLETE:\n\n@18The Server has Completed Saving. You may continue to play Morvane!",
};
constexpr uint8_t kNoticeText = 0;
// Serves both as the upper bound for kSaveNotices and as the kind that triggers the
// acknowledgement, so a notice added to the table has to respect both uses.
constexpr uint8_t kNoticeSaveComplete = 5;

// Only kind 0 is followed by a text; for the other kinds nothing more is read.
DispatchStep ServerNotice(PacketStream& link) {
  const uint8_t kind = link.ReadByte();
  if (kind == kNoticeText) {
    const std::string text = link.ReadString();
    if (FieldsLost(link, "ServerNotice")) return DispatchStep::kEnd;
    ShowMessage(text.c_str());
    return DispatchStep::kContinue;
  }
  // The save notices reach the player only inside an open conversation.
  ConversationBoxGump* box = ConversationBoxGump::Current();
  // Kinds start at 1 and the table at 0: kind 1 shows entry 0 and kind 5 shows entry 4. Kind 6 or
  // above shows nothing.
  if (box != nullptr && kind >= 1 && kind <= kNoticeSaveComplete) box->AddNpcText(kSaveNotices[kind - 1]);
  // Stands outside the conversation test, so the save is acknowledged and the clocks restart even
  // when no box is open to show the notice.
  if (kind == kNoticeSaveComplete) {
    WriteSaveAcknowledge(link);
    if (gClientServices) {
      gClientServices->secondsSinceSave = 0;
      gClientServices->saveClock = 0.0f;
    }
  }
  return DispatchStep::kContinue;
}

// Replaces whichever menu is open with a new ConnectionMenu, then reads the marker, the pick-up
// interval and one record for each slot.
DispatchStep CharacterList(PacketStream& link) {
  // Once per run: later lists (after a delete or a cancelled creation) find the world loaded.
  if (gApplicationLink && !gApplicationLink->GameComponentsInstalled()) gApplicationLink->InstallGameComponents();
  if (gMainMenu) gMainMenu->CloseGump();
  if (gConnectionMenu) gConnectionMenu->CloseGump();
  ConnectionMenu* menu = new ConnectionMenu();
  if (link.ReadByte() != kCharacterListMarker) {
    Trace("CharacterList - the list has no marker; the link is closed");
    link.Disconnect();
    return DispatchStep::kEnd;
  }
  const double interval = link.ReadDouble();
  if (gClientServices) gClientServices->pickUpInterval = static_cast<float>(interval);
  // The fields are checked slot by slot: if the third record is cut short, the first two are
  // already stored and the third is not.
  for (int32_t slot = 0; slot < kCharacterSlotCount; ++slot) {
    const std::string name = link.ReadString();
    const uint8_t extra = link.ReadByte();
    const std::string line = link.ReadString();
    // The cast through int16_t keeps the sign: a wire value of 0xFFFF becomes -1, not 65535.
    const int32_t type = static_cast<int16_t>(link.ReadShort());
    if (FieldsLost(link, "CharacterList")) return DispatchStep::kEnd;
    SetCharacterSlot(slot, name.c_str(), line.c_str(), type, extra);
  }
  // Reached only when every slot has arrived; a list that breaks off returns earlier and leaves
  // this field as the menu set it.
  menu->waiting = 0;
  return DispatchStep::kContinue;
}

DispatchStep TypeOffsetChange(PacketStream& link) {
  const uint8_t offset = link.ReadByte();
  if (FieldsLost(link, "TypeOffsetChange")) return DispatchStep::kEnd;
  // The acknowledgement is written before the new offsets are set; swapping the two steps would
  // write it under the new ones. It reports secondsSinceSave, which ServerNotice resets to 0 on a
  // completed save, or 0 without client services.
  WriteTypeOffsetAck(link, gClientServices ? gClientServices->secondsSinceSave : 0);
  link.SetTypeOffsets(offset, offset);
  return DispatchStep::kContinue;
}

DispatchStep ServerInfo(PacketStream& link) {
  const std::string name = link.ReadString();
  const int32_t balance = static_cast<int32_t>(link.ReadInt());
  if (FieldsLost(link, "ServerInfo")) return DispatchStep::kEnd;
  if (gApplicationLink) gApplicationLink->SetServerName(name);
  if (gClientServices) gClientServices->tokenBalance = balance;
  return DispatchStep::kContinue;
}

// Updates the same setting that CharacterList fills at first, so the latest of the two messages
// wins.
DispatchStep PickUpInterval(PacketStream& link) {
  const double seconds = link.ReadDouble();
  if (gClientServices) gClientServices->pickUpInterval = static_cast<float>(seconds);
  return DispatchStep::kContinue;
}

DispatchStep CharacterName(PacketStream& link) {
  const std::string name = link.ReadString();
  if (FieldsLost(link, "CharacterName")) return DispatchStep::kEnd;
  if (gApplicationLink) gApplicationLink->SetCharacterName(name);
  return DispatchStep::kContinue;
}

// The request has no fields. The digest is computed afresh each time and sent back without being
// compared with anything here.
DispatchStep DataFileCheck(PacketStream& link) {
  WriteDataFileDigest(link, DigestFile(DataSetPath(NumberedFileName(kDataFileCheckNumber))));
  return DispatchStep::kContinue;
}

}  // namespace

// Runs from InstallDispatchTable after the table is emptied and before the other families, so a
// later family registering one of these types would replace the handler set here.
void RegisterLoginHandlers() {
  RegisterHandler(kMsgHandshake, Handshake);
  RegisterHandler(kMsgAccountUnknown, AccountUnknown);
  RegisterHandler(kMsgPasswordInvalid, PasswordInvalid);
  RegisterHandler(kMsgNameTaken, NameTaken);
  RegisterHandler(kMsgCharacterNameInvalid, CharacterNameInvalid);
  RegisterHandler(kMsgAlreadyLoggedIn, AlreadyLoggedIn);
  RegisterHandler(kMsgFatalNotice, FatalNotice);
  RegisterHandler(kMsgServerNotice, ServerNotice);
  RegisterHandler(kMsgCharacterList, CharacterList);
  RegisterHandler(kMsgTypeOffsetChange, TypeOffsetChange);
  RegisterHandler(kMsgServerInfo, ServerInfo);
  RegisterHandler(kMsgPickUpInterval, PickUpInterval);
  RegisterHandler(kMsgCharacterName, CharacterName);
  RegisterHandler(kMsgDataFileCheck, DataFileCheck);
}
