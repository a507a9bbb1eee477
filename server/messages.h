#pragma once
// The server's messages, one writer each, appending the logical type and the fields in order to
// the frame being built. Like the client's command writers they never send by themselves.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "net/wire_layout.h"
#include "server/character_store.h"

class PacketStream;

namespace server {

struct StatusGroups;

// The line under a character's name: its level and profession ("Level 3 Warrior").
std::string CharacterLine(const CharacterRecord& character);

// Any message through the layout table; values that do not fit its layout are logged and the
// message is not sent. The feature modules write their own messages with it.
void SendMessage(PacketStream& link, uint8_t type, std::initializer_list<wire::Arg> values);

void WriteHandshake(PacketStream& link, uint32_t seed);
// A message of a type alone (the refusals, notices without fields).
void WriteBare(PacketStream& link, uint8_t type);
void WriteCharacterNameInvalid(PacketStream& link, std::string_view name);
void WriteServerInfo(PacketStream& link, std::string_view serverName, int32_t tokens);
void WriteCharacterList(PacketStream& link, double pickUpInterval,
                        const std::array<std::optional<CharacterRecord>, kCharacterSlots>& slots);
void WritePickUpInterval(PacketStream& link, double seconds);
void WriteCharacterName(PacketStream& link, std::string_view name);
void WriteWorldEntry(PacketStream& link, uint32_t character, uint32_t body, bool alignmentLock, int map, int x, int y);
// Kind 1..5 carry no text; kind 0 shows the text in a box.
void WriteServerNotice(PacketStream& link, uint8_t kind, std::string_view text = {});
void WriteFatalNotice(PacketStream& link, std::string_view text);
void WriteTypeOffsetChange(PacketStream& link, uint8_t offset);

// typeWord: type in the low 12 bits, alignment in the high 4; place: the view index with bit 15
// for a named mobile and bit 14 for a titled one (a player), which carries the title fields.
void WriteMobileInView(PacketStream& link, uint32_t id, uint16_t typeWord, uint16_t place, std::string_view title,
                       int32_t titleValue);
void WriteItemOnGround(PacketStream& link, uint32_t id, int type, int place);
void WriteObjectMoved(PacketStream& link, uint32_t id, int place);
void WriteObjectRemoved(PacketStream& link, uint32_t id);
void WriteObjectName(PacketStream& link, uint32_t id, std::string_view name);
void WriteObjectAlignment(PacketStream& link, uint32_t id, uint8_t alignment);
void WriteMapChange(PacketStream& link, int map);
void WritePlayerPosition(PacketStream& link, int x, int y);
void WriteChunkBlock(PacketStream& link, const std::array<int32_t, 9>& ids);
void WriteTimeOfDay(PacketStream& link, uint8_t hour);
void WriteMusic(PacketStream& link, uint16_t value);
void WriteSkillState(PacketStream& link, uint8_t skill, uint8_t level, uint8_t value, int32_t experience);
void WriteChatLine(PacketStream& link, uint8_t channel, std::string_view text);
// One combat line about subject (an object id, or 0 experience, 2 poison, 3 disease, 4 hunger).
void WriteCombatText(PacketStream& link, uint32_t subject, int16_t value);
// A Yes/No question or an "Ok" notice; the client answers either with the message-box answer.
void WriteServerQuestion(PacketStream& link, std::string_view text);
void WriteServerMessage(PacketStream& link, std::string_view text);
void WriteRevealRow(PacketStream& link, int map, int row, const int32_t* chunkIds, int count);
void WriteRevealDone(PacketStream& link, int map);

// The player's statistics: every group of the status message, in its order.
struct StatusGroups {
  int health = 0;
  int maxHealth = 0;
  int weight = 0;
  int level = 1;
  int32_t experience = 0;
  int32_t experiencePool = 0;
  std::array<uint8_t, 10> attributes{};  // str, bonus, int, bonus, dex, bonus, con, bonus, stamina, points
  int armour = 0;
  // Six worn slots and the second hand: object ids (0 empty) and their types.
  std::array<uint32_t, 7> worn{};
  std::array<int, 7> wornTypes{};
  uint8_t alignment = 0;
  std::string_view guild;
};
// All groups: health, weight, level, attributes, armour, the six worn slots, the second hand,
// alignment and guild.
void WritePlayerStatus(PacketStream& link, const StatusGroups& status);
// Only the groups of the mask (the bits of the status message).
void WritePlayerStatus(PacketStream& link, const StatusGroups& status, uint16_t mask);
void WriteSkillExperience(PacketStream& link, uint8_t skill, int16_t amount);
void WriteKillCount(PacketStream& link, int32_t kills, int32_t deaths);
void WriteTargetHealth(PacketStream& link, int health, int maximum);
// A look at another player: its name and line, its tally and up to six listed players.
struct ListedPlayer {
  uint32_t id = 0;
  int type = 0;
};
void WriteOtherPlayers(PacketStream& link, std::string_view name, std::string_view text, int32_t kills, int32_t deaths,
                       const std::array<ListedPlayer, 6>& listed);

}  // namespace server
