#include "server/messages.h"

#include <bit>
#include <string>

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "server/character_rules.h"

namespace server {
namespace {

// The link has no double writer (only servers send doubles): the IEEE-754 bits, low byte first.
void WriteDouble(PacketStream& link, double value) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) link.WriteByte(static_cast<uint8_t>(bits >> (8 * i)));
}

void WriteSignedShort(PacketStream& link, int value) {
  link.WriteShort(static_cast<uint16_t>(value));
}

}  // namespace

void WriteHandshake(PacketStream& link, uint32_t seed) {
  link.WriteType(kMsgHandshake);
  link.WriteString(kHandshakeCheckText);
  link.WriteInt(seed);
}

void WriteBare(PacketStream& link, uint8_t type) {
  link.WriteType(type);
}

void WriteCharacterNameInvalid(PacketStream& link, std::string_view name) {
  link.WriteType(kMsgCharacterNameInvalid);
  link.WriteString(name);
}

void WriteServerInfo(PacketStream& link, std::string_view serverName, int32_t tokens) {
  link.WriteType(kMsgServerInfo);
  link.WriteString(serverName);
  link.WriteInt(static_cast<uint32_t>(tokens));
}

void WriteCharacterList(PacketStream& link, double pickUpInterval,
                        const std::array<std::optional<CharacterRecord>, kCharacterSlots>& slots) {
  link.WriteType(kMsgCharacterList);
  link.WriteByte(kCharacterListMarker);
  WriteDouble(link, pickUpInterval);
  for (const std::optional<CharacterRecord>& slot : slots) {
    if (!slot) {
      link.WriteString("");
      link.WriteByte(0);
      link.WriteString("");
      WriteSignedShort(link, 0);
      continue;
    }
    link.WriteString(slot->name);
    link.WriteByte(static_cast<uint8_t>(slot->level));
    std::string line = "Level " + std::to_string(slot->level) + " " +
                       kProfessionNames[static_cast<size_t>(slot->profession) % kProfessionNames.size()];
    link.WriteString(line);
    WriteSignedShort(link, FigureType(slot->figure));
  }
}

void WritePickUpInterval(PacketStream& link, double seconds) {
  link.WriteType(kMsgPickUpInterval);
  WriteDouble(link, seconds);
}

void WriteCharacterName(PacketStream& link, std::string_view name) {
  link.WriteType(kMsgCharacterName);
  link.WriteString(name);
}

void WriteWorldEntry(PacketStream& link, uint32_t character, uint32_t body, bool alignmentLock, int map, int x, int y) {
  link.WriteType(kMsgWorldEntry);
  link.WriteId(character);
  link.WriteId(body);
  link.WriteByte(alignmentLock ? 1 : 0);
  link.WriteByte(static_cast<uint8_t>(map));
  WriteSignedShort(link, x);
  WriteSignedShort(link, y);
}

void WriteServerNotice(PacketStream& link, uint8_t kind, std::string_view text) {
  link.WriteType(kMsgServerNotice);
  link.WriteByte(kind);
  if (kind == 0) link.WriteString(text);
}

void WriteFatalNotice(PacketStream& link, std::string_view text) {
  link.WriteType(kMsgFatalNotice);
  link.WriteString(text);
}

void WriteTypeOffsetChange(PacketStream& link, uint8_t offset) {
  link.WriteType(kMsgTypeOffsetChange);
  link.WriteByte(offset);
}

void WriteMobileInView(PacketStream& link, uint32_t id, uint16_t typeWord, uint16_t place, std::string_view title,
                       int32_t titleValue) {
  link.WriteType(kMsgMobileInView);
  link.WriteId(id);
  link.WriteShort(typeWord);
  link.WriteShort(place);
  if ((place & 0x4000) != 0) {
    link.WriteString(title);
    link.WriteInt(static_cast<uint32_t>(titleValue));
  }
}

void WriteItemOnGround(PacketStream& link, uint32_t id, int type, int place) {
  link.WriteType(kMsgItemOnGround);
  link.WriteId(id);
  WriteSignedShort(link, type);
  WriteSignedShort(link, place);
}

void WriteObjectMoved(PacketStream& link, uint32_t id, int place) {
  link.WriteType(kMsgObjectMoved);
  link.WriteId(id);
  WriteSignedShort(link, place);
}

void WriteObjectRemoved(PacketStream& link, uint32_t id) {
  link.WriteType(kMsgObjectRemoved);
  link.WriteId(id);
}

void WriteObjectName(PacketStream& link, uint32_t id, std::string_view name) {
  link.WriteType(kMsgObjectName);
  link.WriteId(id);
  link.WriteString(name);
}

void WriteObjectAlignment(PacketStream& link, uint32_t id, uint8_t alignment) {
  link.WriteType(kMsgObjectAlignment);
  link.WriteId(id);
  link.WriteByte(alignment);
}

void WriteMapChange(PacketStream& link, int map) {
  link.WriteType(kMsgMapChange);
  WriteSignedShort(link, map);
}

void WritePlayerPosition(PacketStream& link, int x, int y) {
  link.WriteType(kMsgPlayerPosition);
  WriteSignedShort(link, x);
  WriteSignedShort(link, y);
}

void WriteChunkBlock(PacketStream& link, const std::array<int32_t, 9>& ids) {
  link.WriteType(kMsgChunkBlock);
  for (int32_t id : ids) WriteSignedShort(link, id);
}

void WriteTimeOfDay(PacketStream& link, uint8_t hour) {
  link.WriteType(kMsgTimeOfDay);
  link.WriteByte(hour);
}

void WriteMusic(PacketStream& link, uint16_t value) {
  link.WriteType(kMsgMusic);
  link.WriteShort(value);
}

void WriteSkillState(PacketStream& link, uint8_t skill, uint8_t level, uint8_t value, int32_t experience) {
  link.WriteType(kMsgSkillState);
  link.WriteByte(skill);
  link.WriteByte(level);
  link.WriteByte(value);
  link.WriteInt(static_cast<uint32_t>(experience));
}

void WriteChatLine(PacketStream& link, uint8_t channel, std::string_view text) {
  link.WriteType(kMsgChatLine);
  link.WriteByte(channel);
  link.WriteString(text);
}

void WriteCombatText(PacketStream& link, uint32_t subject, int16_t value) {
  link.WriteType(kMsgCombatText);
  link.WriteId(subject);
  link.WriteShort(static_cast<uint16_t>(value));
}

void WriteServerQuestion(PacketStream& link, std::string_view text) {
  link.WriteType(kMsgServerQuestion);
  link.WriteString(text);
}

void WriteServerMessage(PacketStream& link, std::string_view text) {
  link.WriteType(kMsgServerMessage);
  link.WriteString(text);
}

void WriteRevealRow(PacketStream& link, int map, int row, const int32_t* chunkIds, int count) {
  link.WriteType(kMsgRevealRow);
  WriteSignedShort(link, map);
  WriteSignedShort(link, row);
  for (int i = 0; i < 256; ++i) WriteSignedShort(link, i < count ? chunkIds[i] : 0);
}

void WriteRevealDone(PacketStream& link, int map) {
  link.WriteType(kMsgRevealDone);
  WriteSignedShort(link, map);
}

void WritePlayerStatus(PacketStream& link, const StatusGroups& s) {
  constexpr uint16_t kAllGroups = 0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0020 | 0x0040 | 0x0080 | 0x0100 | 0x0200 |
                                  0x0400 | 0x0800 | 0x1000 | 0x2000 | 0x4000;
  link.WriteType(kMsgPlayerStatus);
  link.WriteShort(kAllGroups);
  WriteSignedShort(link, s.health);
  WriteSignedShort(link, s.maxHealth);
  WriteSignedShort(link, s.weight);
  link.WriteByte(static_cast<uint8_t>(s.level));
  link.WriteInt(static_cast<uint32_t>(s.experience));
  link.WriteInt(static_cast<uint32_t>(s.experiencePool));
  for (uint8_t value : s.attributes) link.WriteByte(value);
  WriteSignedShort(link, s.armour);
  for (int slot = 0; slot < 7; ++slot) link.WriteId(0);  // six worn slots and the second hand, empty
  link.WriteByte(s.alignment);
  link.WriteString(s.guild);
}

}  // namespace server
