#include <array>
#include <string>

#include "handlers/dispatch_table.h"
#include "handlers/handlers.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "screens/control_box_gump.h"
#include "screens/game_gui.h"
#include "screens/other_player_box.h"

namespace {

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
  RegisterHandler(kMsgOtherPlayers, OtherPlayers);
  RegisterHandler(kMsgPetNotice, PetNotice);
  RegisterHandler(kMsgPetEntry, PetEntry);
}
