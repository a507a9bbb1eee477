/*
 * Turns typed arguments into the server's outgoing messages. Each function gathers its values in
 * the order of the message's layout and passes them through Send or SendMessage to
 * wire::WriteMessage, which writes them to the link or reports that they do not fit. Messages of a
 * fixed shape pass a braced list; those whose values are gathered in a loop or depend on a mask
 * build a vector first. No state is kept between calls.
 */
#include "server/messages.h"

#include <string>
#include <vector>

#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "net/wire_layout.h"
#include "server/character_rules.h"
#include "server/log.h"

namespace server {
namespace {

// Every message goes out through the one layout table; values that do not fit their layout are a
// fault of this server, logged, and the message is not sent rather than sent garbled.
void Send(PacketStream& link, uint8_t type, std::initializer_list<wire::Arg> values) {
  // A braced list at the call picks this overload, while a vector picks the span overload below.
  SendMessage(link, type, values);
}

void Send(PacketStream& link, uint8_t type, std::span<const wire::Arg> values) {
  if (!wire::WriteMessage(link, type, values)) Log(LogLevel::kError, "message %d does not fit its layout", type);
}

}  // namespace

// The remainder keeps the index inside the name table whatever number the record holds, since even
// a negative one becomes a large unsigned value first. A record of level 12 gives "Level 12 " and
// the profession's name.
std::string CharacterLine(const CharacterRecord& c) {
  return "Level " + std::to_string(c.level) + " " +
         kProfessionNames[static_cast<size_t>(c.profession) % kProfessionNames.size()];
}

// A failure is only logged and nothing is returned, so the caller cannot tell that the message was
// not sent.
void SendMessage(PacketStream& link, uint8_t type, std::initializer_list<wire::Arg> values) {
  if (!wire::WriteMessage(link, type, values)) Log(LogLevel::kError, "message %d does not fit its layout", type);
}

void WriteHandshake(PacketStream& link, uint32_t seed) {
  Send(link, kMsgHandshake, {kHandshakeCheckText, seed});
}

void WriteBare(PacketStream& link, uint8_t type) {
  Send(link, type, {});
}

void WriteCharacterNameInvalid(PacketStream& link, std::string_view name) {
  Send(link, kMsgCharacterNameInvalid, {name});
}

void WriteServerInfo(PacketStream& link, std::string_view serverName, int32_t tokens) {
  Send(link, kMsgServerInfo, {serverName, tokens});
}

// Each slot takes four values: name, level, description line and figure type. The position in the
// list is what tells the slots apart, so an empty slot must still fill its place.
void WriteCharacterList(PacketStream& link, double pickUpInterval,
                        const std::array<std::optional<CharacterRecord>, kCharacterSlots>& slots) {
  std::vector<std::string> lines;
  std::vector<wire::Arg> values = {kCharacterListMarker, pickUpInterval};
  // With room for every slot, push_back never moves the earlier strings, so an argument made from
  // lines.back() stays good until the send even if it only refers to the text.
  lines.reserve(slots.size());
  for (const std::optional<CharacterRecord>& slot : slots) {
    if (!slot) {
      // Four blank values of the same kinds as a filled slot, so that the slots after it keep
      // their positions.
      values.insert(values.end(), {"", 0, "", 0});
      continue;
    }
    lines.push_back(CharacterLine(*slot));
    values.insert(values.end(),
                  {wire::Arg(slot->name), slot->level, wire::Arg(lines.back()), FigureType(slot->figure)});
  }
  Send(link, kMsgCharacterList, values);
}

void WritePickUpInterval(PacketStream& link, double seconds) {
  Send(link, kMsgPickUpInterval, {seconds});
}

void WriteCharacterName(PacketStream& link, std::string_view name) {
  Send(link, kMsgCharacterName, {name});
}

void WriteWorldEntry(PacketStream& link, uint32_t character, uint32_t body, bool alignmentLock, int map, int x, int y) {
  Send(link, kMsgWorldEntry, {character, body, alignmentLock ? 1 : 0, map, x, y});
}

// Only kind 0 carries the text; with another kind the text passed in is ignored.
void WriteServerNotice(PacketStream& link, uint8_t kind, std::string_view text) {
  if (kind == 0)
    Send(link, kMsgServerNotice, {kind, text});
  else
    Send(link, kMsgServerNotice, {kind});
}

void WriteFatalNotice(PacketStream& link, std::string_view text) {
  Send(link, kMsgFatalNotice, {text});
}

void WriteTypeOffsetChange(PacketStream& link, uint8_t offset) {
  Send(link, kMsgTypeOffsetChange, {offset});
}

// The server never describes a player's own character with this message (only its body), so the
// title fields follow whenever the place word says so.
void WriteMobileInView(PacketStream& link, uint32_t id, uint16_t typeWord, uint16_t place, std::string_view title,
                       int32_t titleValue) {
  // Bit 0x4000 of the place word decides the shape: 0x4123 sends five values, 0x0123 only three,
  // and the title arguments are then dropped.
  if ((place & 0x4000) != 0)
    Send(link, kMsgMobileInView, {id, typeWord, place, title, titleValue});
  else
    Send(link, kMsgMobileInView, {id, typeWord, place});
}

void WriteItemOnGround(PacketStream& link, uint32_t id, int type, int place) {
  Send(link, kMsgItemOnGround, {id, type, place});
}

void WriteObjectMoved(PacketStream& link, uint32_t id, int place) {
  Send(link, kMsgObjectMoved, {id, place});
}

void WriteObjectRemoved(PacketStream& link, uint32_t id) {
  Send(link, kMsgObjectRemoved, {id});
}

void WriteObjectName(PacketStream& link, uint32_t id, std::string_view name) {
  Send(link, kMsgObjectName, {id, name});
}

void WriteObjectAlignment(PacketStream& link, uint32_t id, uint8_t alignment) {
  Send(link, kMsgObjectAlignment, {id, alignment});
}

void WriteMapChange(PacketStream& link, int map) {
  Send(link, kMsgMapChange, {map});
}

void WritePlayerPosition(PacketStream& link, int x, int y) {
  Send(link, kMsgPlayerPosition, {x, y});
}

void WriteChunkBlock(PacketStream& link, const std::array<int32_t, 9>& ids) {
  Send(link, kMsgChunkBlock, {ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7], ids[8]});
}

void WriteTimeOfDay(PacketStream& link, uint8_t hour) {
  Send(link, kMsgTimeOfDay, {hour});
}

void WriteMusic(PacketStream& link, uint16_t value) {
  Send(link, kMsgMusic, {value});
}

void WriteSkillState(PacketStream& link, uint8_t skill, uint8_t level, uint8_t value, int32_t experience) {
  Send(link, kMsgSkillState, {skill, level, value, experience});
}

void WriteChatLine(PacketStream& link, uint8_t channel, std::string_view text) {
  Send(link, kMsgChatLine, {channel, text});
}

void WriteCombatText(PacketStream& link, uint32_t subject, int16_t value) {
  Send(link, kMsgCombatText, {subject, value});
}

void WriteServerQuestion(PacketStream& link, std::string_view text) {
  Send(link, kMsgServerQuestion, {text});
}

void WriteServerMessage(PacketStream& link, std::string_view text) {
  Send(link, kMsgServerMessage, {text});
}

// The row always carries 256 chunk ids after the map and the row number, 258 values in all. With a
// count of 100, ids 100 to 255 go out as 0; entries past 256 are not read. chunkIds must hold at
// least count entries, up to 256.
void WriteRevealRow(PacketStream& link, int map, int row, const int32_t* chunkIds, int count) {
  std::vector<wire::Arg> values = {map, row};
  values.reserve(2 + 256);
  for (int i = 0; i < 256; ++i) values.emplace_back(i < count ? chunkIds[i] : 0);
  Send(link, kMsgRevealRow, values);
}

void WriteRevealDone(PacketStream& link, int map) {
  Send(link, kMsgRevealDone, {map});
}

// The groups of the status message, as its mask bits.
constexpr uint16_t kStatusHealth = 0x0001;
constexpr uint16_t kStatusWeight = 0x0002;
constexpr uint16_t kStatusLevel = 0x0004;
constexpr uint16_t kStatusAttributes = 0x0008;
constexpr uint16_t kStatusArmour = 0x0020;
// The worn slots take consecutive bits, so the bit of a slot is this one shifted left by its
// index: slot 0 is 0x0040, slot 5 is 0x0800 and slot 6 is 0x1000.
constexpr uint16_t kStatusFirstWorn = 0x0040;  // .. 0x0800, then the second hand 0x1000
constexpr uint16_t kStatusAlignment = 0x2000;
constexpr uint16_t kStatusGuild = 0x4000;
// 0x0FC0 is the six bits from 0x0040 to 0x0800. Together the groups make 0x7FEF, which leaves out
// 0x0010 and 0x8000, as no values are written for those.
constexpr uint16_t kStatusAll = kStatusHealth | kStatusWeight | kStatusLevel | kStatusAttributes | kStatusArmour |
                                0x0FC0 | 0x1000 | kStatusAlignment | kStatusGuild;

void WritePlayerStatus(PacketStream& link, const StatusGroups& s) {
  WritePlayerStatus(link, s, kStatusAll);
}

// The mask goes first and the chosen groups follow in rising order of their bits, which must stay
// so for the values to match it. Mask 0x0003, for example, sends the mask, health, maximum health
// and weight. The mask goes out as given, so it should hold only bits of kStatusAll.
void WritePlayerStatus(PacketStream& link, const StatusGroups& s, uint16_t mask) {
  std::vector<wire::Arg> values = {mask};
  if ((mask & kStatusHealth) != 0) values.insert(values.end(), {s.health, s.maxHealth});
  if ((mask & kStatusWeight) != 0) values.emplace_back(s.weight);
  if ((mask & kStatusLevel) != 0) values.insert(values.end(), {s.level, s.experience, s.experiencePool});
  if ((mask & kStatusAttributes) != 0)
    for (uint8_t value : s.attributes) values.emplace_back(value);
  if ((mask & kStatusArmour) != 0) values.emplace_back(s.armour);
  for (size_t slot = 0; slot < s.worn.size(); ++slot) {
    if ((mask & (kStatusFirstWorn << slot)) == 0) continue;
    values.emplace_back(s.worn[slot]);
    // The type follows only for a slot that holds something; an empty one sends a single 0. Two
    // chosen slots, one empty and one filled, therefore add three values.
    if (s.worn[slot] != 0) values.emplace_back(s.wornTypes[slot]);
  }
  if ((mask & kStatusAlignment) != 0) values.emplace_back(s.alignment);
  if ((mask & kStatusGuild) != 0) values.emplace_back(s.guild);
  Send(link, kMsgPlayerStatus, values);
}

// The amount must already fit 16 bits, -32768 to 32767: a larger number is narrowed at the call,
// before the layout check sees it.
void WriteSkillExperience(PacketStream& link, uint8_t skill, int16_t amount) {
  Send(link, kMsgSkillExperience, {skill, amount});
}

void WriteKillCount(PacketStream& link, int32_t kills, int32_t deaths) {
  Send(link, kMsgKillCount, {kills, deaths});
}

void WriteTargetHealth(PacketStream& link, int health, int maximum) {
  Send(link, kMsgTargetHealth, {health, maximum});
}

void WriteOtherPlayers(PacketStream& link, std::string_view name, std::string_view text, int32_t kills, int32_t deaths,
                       const std::array<ListedPlayer, 6>& listed) {
  std::vector<wire::Arg> values = {name, text, 0, kills, deaths};
  // All six rows are sent, used or not, each as an id and a type, so the message has 5 + 12 = 17
  // values.
  for (const ListedPlayer& row : listed) values.insert(values.end(), {row.id, row.type});
  Send(link, kMsgOtherPlayers, values);
}

}  // namespace server
