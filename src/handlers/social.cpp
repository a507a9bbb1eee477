// The guild messages and the other-player box: the server opens the guild window and fills its
// name, tag and members, and closes it; a look at another player opens its box. Every message is
// read whole, whether or not a window is there to take it.
#include <array>
#include <string>

#include "handlers/dispatch_table.h"
#include "handlers/handlers.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "screens/control_box_gump.h"
#include "screens/game_gui.h"
#include "screens/guild_gui.h"
#include "screens/guild_member_list.h"
#include "screens/other_player_box.h"

namespace {

bool Lost(const PacketStream& link) {
  return !link.IsConnected();
}

void StoreGuildTexts(GuildGUI& window, const std::string& name, const std::string& tag) {
  window.SetGuildName(name);
  window.SetGuildTag(tag);
}

// The window belongs to the in-game screen: without one there is nowhere to open it.
DispatchStep GuildWindow(PacketStream& link) {
  const std::string name = link.ReadString();
  const std::string tag = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  GuildGUI* window = GuildGUI::Current();
  if (window == nullptr && GameGUI::Current() != nullptr) {
    window = new GuildGUI(GameGUI::Current());
    // Like the screen's other windows it stays hidden while the text view fills the screen.
    window->hidden = GameGUI::Current()->worldHidden ? 1 : 0;
  }
  if (window != nullptr) StoreGuildTexts(*window, name, tag);
  return DispatchStep::kContinue;
}

DispatchStep GuildTexts(PacketStream& link) {
  const std::string name = link.ReadString();
  const std::string tag = link.ReadString();
  if (Lost(link)) return DispatchStep::kEnd;
  if (GuildGUI* window = GuildGUI::Current()) StoreGuildTexts(*window, name, tag);
  return DispatchStep::kContinue;
}

DispatchStep GuildMember(PacketStream& link) {
  const std::string name = link.ReadString();
  const auto member = static_cast<int32_t>(link.ReadId());
  if (Lost(link)) return DispatchStep::kEnd;
  GuildGUI* window = GuildGUI::Current();
  if (window == nullptr || window->Members() == nullptr) return DispatchStep::kContinue;
  const int32_t own = GameGUI::Current() != nullptr ? GameGUI::Current()->characterId : 0;
  window->Members()->AddGuildMember(name, member, own);
  return DispatchStep::kContinue;
}

DispatchStep GuildNotice(PacketStream& link) {
  link.ReadByte();
  link.ReadString();
  return Lost(link) ? DispatchStep::kEnd : DispatchStep::kContinue;
}

DispatchStep GuildClose(PacketStream&) {
  if (GuildGUI* window = GuildGUI::Current()) window->CloseGump();
  return DispatchStep::kContinue;
}

// A look at another player: a box for that name unless one is open. Every field is read first,
// whether or not the box opens, so the messages behind it are read right.
DispatchStep OtherPlayers(PacketStream& link) {
  const std::string name = link.ReadString();
  const std::string text = link.ReadString();
  link.ReadByte();
  const auto kills = static_cast<int32_t>(link.ReadInt());
  const auto deaths = static_cast<int32_t>(link.ReadInt());
  std::array<OtherPlayerBox::Listed, OtherPlayerBox::kRows> listed{};
  for (OtherPlayerBox::Listed& row : listed) {
    row.player = static_cast<int32_t>(link.ReadId());
    row.type = static_cast<int16_t>(link.ReadShort());
  }
  GameGUI* screen = GameGUI::Current();
  if (!link.IsConnected() || screen == nullptr || OtherPlayerBox::Find(screen, name) != nullptr)
    return DispatchStep::kContinue;
  // A server that names player after player opens only a few boxes: the oldest gives way.
  if (OtherPlayerBox::CountOpen(screen) >= OtherPlayerBox::kMostOpen) {
    for (BaseGump* child = screen->FirstChild(); child != nullptr; child = child->NextSibling()) {
      if (child->id == OtherPlayerBox::kId && child->alive != 0) {
        child->CloseGump();
        break;
      }
    }
  }
  new OtherPlayerBox(screen, name, text, kills, deaths, listed);
  return DispatchStep::kContinue;
}

// ---- pets

DispatchStep PetNotice(PacketStream& link) {
  link.ReadByte();
  return link.IsConnected() ? DispatchStep::kContinue : DispatchStep::kEnd;
}

DispatchStep PetEntry(PacketStream& link) {
  const int32_t slot = link.ReadByte();
  const auto pet = static_cast<int32_t>(link.ReadId());
  const int32_t mode = link.ReadByte();
  const int32_t health = link.ReadByte();
  const int32_t maximum = link.ReadByte();
  if (!link.IsConnected()) return DispatchStep::kEnd;
  if (ControlBoxGump* window = ControlBoxGump::Current()) window->AddFollower(pet, slot, mode, health, maximum);
  return DispatchStep::kContinue;
}

}  // namespace

void RegisterSocialHandlers() {
  RegisterHandler(kMsgGuildWindow, GuildWindow);
  RegisterHandler(kMsgGuildTexts, GuildTexts);
  RegisterHandler(kMsgGuildMember, GuildMember);
  RegisterHandler(kMsgGuildNotice, GuildNotice);
  RegisterHandler(kMsgGuildClose, GuildClose);
  RegisterHandler(kMsgOtherPlayers, OtherPlayers);
  RegisterHandler(kMsgPetNotice, PetNotice);
  RegisterHandler(kMsgPetEntry, PetEntry);
}
