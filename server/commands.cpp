// The client's commands as the server reads them: each handler reads exactly the command's
// fields, checks them, and answers. A command that arrives in the wrong state of the login road
// ends the session, as does any field that fails its bounds.
#include <array>
#include <string>

#include "net/chat_channels.h"
#include "net/wire_constants.h"
#include "net/wire_layout.h"
#include "server/character_rules.h"
#include "server/game_server.h"
#include "server/log.h"
#include "server/messages.h"

namespace server {
namespace {

constexpr double kPickUpInterval = 0.5;
constexpr int kMaxMovesPerSecond = 8;
constexpr size_t kMaxChatLength = 120;
constexpr size_t kMaxTicketLength = AccountStore::kMaxTicketLength;
constexpr size_t kMaxChecksPerAddress = 2;

// What the command layouts ask of the server: which objects carry a quantity (the items whose
// type stacks).
class CommandContext final : public wire::LayoutContext {
public:
  explicit CommandContext(const ItemRules& items) : items_(items) {}
  bool IsStackableObject(int64_t id) const override { return items_.IsStackableItem(id); }

private:
  const ItemRules& items_;
};

// Chat from one client is shown to others as one plain line: no colour codes of its own, no
// line breaks, bounded.
std::string CleanChat(std::string_view text) {
  std::string clean;
  for (char c : text.substr(0, std::min(text.size(), kMaxChatLength))) {
    if (c == '@') continue;
    clean.push_back(c < 0x20 ? ' ' : c);
  }
  return clean;
}

// The colour codes of a relayed line's name and text, by channel.
std::string ChatColours(uint8_t channel, std::string_view name, std::string_view text) {
  static constexpr std::array<std::array<const char*, 2>, 6> kColours = {
      {{"E1", "18"}, {"E1", "18"}, {"88", "83"}, {"F9", "F1"}, {"A5", "A1"}, {"5E", "54"}}};
  const auto& colours = kColours[static_cast<size_t>(channel)];
  return std::string("@") + colours[0] + std::string(name) + ": @" + colours[1] + std::string(text);
}

}  // namespace

// Every command is read whole through the layout table before anyone acts on it, so a handler
// sees checked fields and a command this server does not act on yet costs nothing but a trace.
bool GameServer::HandleCommand(Session& session, uint8_t type, double now) {
  const wire::Layout* layout = wire::CommandLayout(type);
  if (layout == nullptr) return false;
  wire::Fields fields;
  if (!wire::ReadFields(*session.link, *layout, CommandContext(items_), fields)) {
    Drop(session, "malformed command " + std::string(layout->name));
    return true;
  }
  const bool inWorld = session.state == SessionState::kInWorld;
  const bool onList = session.state == SessionState::kCharacterList;
  auto expect = [&](bool allowed) {
    if (!allowed) Drop(session, "command " + std::to_string(type) + " out of order");
    return allowed;
  };
  switch (type) {
    case kCmdLogin:
      // One login per connection, and none while the first one's ticket is being checked.
      if (expect(session.state == SessionState::kAwaitingLogin && !checking_.contains(session.number)))
        OnLogin(session, fields);
      return true;
    case kCmdSelectCharacter:
      if (expect(onList)) OnSelect(session, fields);
      return true;
    case kCmdCreateCharacter:
      if (expect(onList)) OnCreate(session, fields);
      return true;
    case kCmdDeleteCharacter:
      if (expect(onList)) OnDelete(session, fields);
      return true;
    case kCmdCancelCreation:
      if (expect(onList || inWorld)) OnCommand178(session, fields);
      return true;
    case kCmdTypeOffsetAck:
      if (expect(inWorld)) OnTypeOffsetAck(session, fields);
      return true;
    case kCmdDataFileDigest:
      if (expect(onList || inWorld)) OnDataFileDigest(session, fields);
      return true;
    default:
      break;
  }
  if (expect(inWorld)) HandleWorldCommand(session, fields, now);
  return true;
}

void GameServer::HandleWorldCommand(Session& session, const wire::Fields& fields, double now) {
  // Merchants and crafting stations are used like anything else; what they are not goes on.
  // Townsfolk with words of their own (the innkeeper, who keeps a shop too) talk first.
  if (fields.type == kCmdUseObject) {
    const auto object = static_cast<uint32_t>(fields.Number("object"));
    if (HandleTownsfolkCommand(session, fields, now)) return;
    if (shops_.Use(session, object, now) || recipes_.Use(session, object)) return;
  }
  if (Shops::Handles(fields.type) || Recipes::Handles(fields.type)) {
    const std::string error =
        Recipes::Handles(fields.type) ? recipes_.HandleCommand(session, fields) : shops_.HandleCommand(session, fields);
    if (!error.empty()) Drop(session, error);
    return;
  }
  if (HandleTownsfolkCommand(session, fields, now)) return;
  if (CharacterSheet::Handles(fields.type)) {
    if (std::string error = sheet_.HandleCommand(session, fields); !error.empty()) Drop(session, error);
    return;
  }
  if (trades_.StartsTrade(session, fields)) return;
  if (TradeModule::Handles(fields.type)) {
    if (std::string error = trades_.HandleCommand(session, fields); !error.empty()) Drop(session, error);
    return;
  }
  if (ItemRules::Handles(fields.type)) {
    if (std::string error = items_.HandleCommand(session, fields); !error.empty()) Drop(session, error);
    trades_.ItemsChanged(session);
    return;
  }
  if (StoreModule::Handles(fields.type)) {
    if (std::string error = store_.OnCommand(session, fields); !error.empty()) Drop(session, error);
    return;
  }
  if (guilds_.HandleCommand(session, fields)) return;
  void (GameServer::*handler)(Session&, const wire::Fields&) = nullptr;
  switch (fields.type) {
    case kCmdMove:
      OnMove(session, fields, now);
      return;
    case kCmdChatSay:
      handler = &GameServer::OnChat;
      break;
    case kCmdNameRequest:
      handler = &GameServer::OnNameRequest;
      break;
    case kCmdLookAtPlayer:
      handler = &GameServer::OnLookAtPlayer;
      break;
    case kCmdRevealRowRequest:
      handler = &GameServer::OnRevealRowRequest;
      break;
    case kCmdMessageBoxAnswer:
      handler = &GameServer::OnMessageBoxAnswer;
      break;
    case kCmdAlignmentLock:
      handler = &GameServer::OnAlignmentLock;
      break;
    default:
      break;
  }
  if (handler != nullptr) {
    (this->*handler)(session, fields);
    return;
  }
  const wire::Layout* layout = wire::CommandLayout(fields.type);
  Log(LogLevel::kDebug, "session %d: command %s read and not acted on", session.number,
      layout != nullptr ? std::string(layout->name).c_str() : "?");
}

void GameServer::OnLogin(Session& session, const wire::Fields& fields) {
  const int64_t subCode = fields.Number("sub");
  if (subCode == kVersionRefusedSubCode) {
    Drop(session, "client refused our version");
    return;
  }
  if (subCode != kLoginSubCode) {
    Drop(session, "unknown login sub-code");
    return;
  }
  std::string ticket = fields.Text("ticket");
  const std::string& machine = fields.Text("machine");
  if (ticket.size() > kMaxTicketLength || machine.size() > 32) {
    // No account has such a ticket; the player is told so rather than left with a closed link.
    WriteBare(*session.link, kMsgAccountUnknown);
    CloseAfterSending(session, "login fields too long");
    return;
  }
  LoginLookup lookup = accounts_.Look(ticket, options_.openAccounts);
  if (lookup.hash.empty()) {
    FinishLogin(session, lookup.result);
    return;
  }
  // A closed account: its slow hash is checked off the loop, and the login goes on when the
  // answer comes back (TakeLoginChecks).
  // One address may have only a few checks waiting, so that nobody can fill the queue for the
  // others; a login turned away is told so.
  if (ChecksWaitingFrom(session.address) >= kMaxChecksPerAddress ||
      !verifier_.Submit(session.number, std::move(lookup.hash), std::move(ticket))) {
    WriteFatalNotice(*session.link, "Too many logins are waiting to be checked. Please try again in a moment.");
    CloseAfterSending(session, "too many logins waiting for their check");
    return;
  }
  checking_[session.number] = lookup.result.account;
}

size_t GameServer::ChecksWaitingFrom(const std::string& address) {
  size_t count = 0;
  for (const auto& [number, account] : checking_) {
    const Session* other = FindSession(number);
    count += other != nullptr && other->address == address;
  }
  return count;
}

Session* GameServer::FindSession(int number) {
  for (const auto& session : sessions_)
    if (session->number == number) return session.get();
  return nullptr;
}

void GameServer::TakeLoginChecks() {
  for (const LoginVerifier::Result& checked : verifier_.TakeResults()) {
    auto found = checking_.find(checked.session);
    if (found == checking_.end()) continue;
    // Only a real account can be let in, whatever the check said.
    const bool match = checked.match && found->second.id != 0;
    LoginResult result{match ? LoginVerdict::kAccepted : LoginVerdict::kRefused, found->second};
    checking_.erase(found);
    Session* session = FindSession(checked.session);
    if (session != nullptr && !session->closing) FinishLogin(*session, result);
  }
}

void GameServer::FinishLogin(Session& session, const LoginResult& result) {
  PacketStream& link = *session.link;
  if (result.verdict == LoginVerdict::kStoreFailed) {
    Log(LogLevel::kError, "session %d: a new account could not be stored", session.number);
    WriteFatalNotice(link, "The server cannot store a new account just now. Please try again later.");
    CloseAfterSending(session, "account not stored");
    return;
  }
  if (result.verdict != LoginVerdict::kAccepted) {
    // A wrong secret is answered like an unknown account, so that names cannot be probed.
    WriteBare(link, kMsgAccountUnknown);
    CloseAfterSending(session, "login refused");
    return;
  }
  for (const auto& other : sessions_) {
    if (other.get() == &session || !other->account || other->account->id != result.account.id) continue;
    if (!other->closing) {
      WriteBare(link, kMsgAlreadyLoggedIn);
      CloseAfterSending(session, "account already logged in");
      return;
    }
    // The account's old session ends in this very step: its character is saved and leaves the
    // world now, before the new session can load it.
    LeaveWorld(*other);
    other->account.reset();
  }
  session.account = result.account;
  session.state = SessionState::kCharacterList;
  Log(LogLevel::kInfo, "session %d: logged in to account %lld", session.number,
      static_cast<long long>(result.account.id));
  WriteServerInfo(link, options_.serverName, result.account.tokens);
  SendCharacterList(session);
}

void GameServer::SendCharacterList(Session& session) {
  WriteCharacterList(*session.link, kPickUpInterval, characters_.List(session.account->id));
}

void GameServer::OnSelect(Session& session, const wire::Fields& fields) {
  const int64_t slot = fields.Number("slot");
  if (slot >= kCharacterSlots) {
    Drop(session, "slot out of range");
    return;
  }
  session.character = characters_.Load(session.account->id, static_cast<int>(slot));
  if (!session.character) {
    SendCharacterList(session);
    return;
  }
  EnterWorld(session);
}

void GameServer::OnCreate(Session& session, const wire::Fields& fields) {
  PacketStream& link = *session.link;
  CharacterRecord c;
  c.account = session.account->id;
  c.slot = static_cast<int>(fields.Number("slot"));
  c.name = fields.Text("name");
  c.profession = static_cast<int>(fields.Number("profession"));
  c.figure = static_cast<int>(fields.Number("figure"));
  static constexpr std::array<std::string_view, 4> kAttributes = {"strength", "intelligence", "dexterity",
                                                                  "constitution"};
  for (size_t i = 0; i < kAttributes.size(); ++i) c.attributes[i] = static_cast<int>(fields.Number(kAttributes[i]));
  if (c.slot >= kCharacterSlots || c.profession >= kProfessionCount || c.figure >= kFigureCount ||
      !AreStartingAttributes(c.attributes)) {
    Drop(session, "impossible character");
    return;
  }
  if (!IsCharacterName(c.name)) {
    WriteCharacterNameInvalid(link, c.name.substr(0, 31));
    return;
  }
  Placement start = data_.Start();
  c.map = start.map;
  c.x = start.x;
  c.y = start.y;
  switch (characters_.Create(c)) {
    case CreateVerdict::kCreated:
      session.character = characters_.Load(c.account, c.slot);
      if (session.character) EnterWorld(session);
      return;
    case CreateVerdict::kNameTaken:
      WriteBare(link, kMsgNameTaken);
      CloseAfterSending(session, "character name taken");
      return;
    default:
      SendCharacterList(session);
      return;
  }
}

void GameServer::OnDelete(Session& session, const wire::Fields& fields) {
  const int64_t slot = fields.Number("slot");
  if (slot >= kCharacterSlots) {
    SendCharacterList(session);
    return;
  }
  if (const std::optional<CharacterRecord> doomed = characters_.Load(session.account->id, static_cast<int>(slot)))
    guilds_.CharacterDeleted(doomed->id);
  characters_.Delete(session.account->id, static_cast<int>(slot));
  SendCharacterList(session);
}

// 178 is two commands: the cancelled creation (no fields) on the character list, and the
// acknowledged save (byte 1) in the world; each ends its frame, so the layout tells them apart.
void GameServer::OnCommand178(Session& session, const wire::Fields& fields) {
  const bool saved = !fields.values.empty();
  if (session.state == SessionState::kCharacterList && !saved) {
    SendCharacterList(session);
    return;
  }
  if (session.state != SessionState::kInWorld || fields.Number("saved") != 1) Drop(session, "bad save acknowledgement");
}

void GameServer::OnTypeOffsetAck(Session& session, const wire::Fields&) {
  if (!session.pendingIncomingOffset) return;
  PacketStream& link = *session.link;
  link.SetTypeOffsets(*session.pendingIncomingOffset, link.OutgoingTypeOffset());
  session.pendingIncomingOffset.reset();
}

void GameServer::OnDataFileDigest(Session& session, const wire::Fields& fields) {
  const std::string& digest = fields.Text("digest");
  if (data_.TilesDigest().empty() || digest == data_.TilesDigest()) return;
  Log(LogLevel::kWarning, "session %d: its tile file differs from ours", session.number);
  WriteFatalNotice(*session.link, "Your data files do not match this server's. Please reinstall the game data.");
  CloseAfterSending(session, "data files differ");
}

void GameServer::EnterWorld(Session& session) {
  CharacterRecord& c = *session.character;
  if (!data_.Walkable(c.map, c.x, c.y)) {
    Placement start = data_.Start();
    c.map = start.map;
    c.x = start.x;
    c.y = start.y;
  }
  session.characterId = CharacterObjectId(c.id);
  session.bodyId = session.characterId + 1;
  session.state = SessionState::kInWorld;
  bodies_[session.bodyId] = &session;
  PacketStream& link = *session.link;
  WriteCharacterName(link, c.name);
  WritePickUpInterval(link, kPickUpInterval);
  const PlayerOptionsRecord chosen = playerOptions_.Load(c.id);
  WriteWorldEntry(link, session.characterId, session.bodyId, chosen.alignmentLock, c.map, c.x, c.y);
  SendMarker(link, chosen);
  world_.AddPlayer(session.bodyId, c.name, FigureType(c.figure), c.map, c.x, c.y);
  followers_.Arrive(session.bodyId, c.id);
  SendEntryState(session);
  items_.Enter(session);
  guilds_.EnterWorld(session);
  Log(LogLevel::kInfo, "session %d: %s entered the world at %d (%d, %d)", session.number, c.name.c_str(), c.map, c.x,
      c.y);
}

void GameServer::SendEntryState(Session& session) {
  const CharacterRecord& c = *session.character;
  PacketStream& link = *session.link;
  // The body is drawn at the centre of the player's own view, labelled with the character's name
  // like every other player's.
  WriteMobileInView(link, session.bodyId, static_cast<uint16_t>(FigureType(c.figure)), ViewPlace(0, 0, 0, 0), "", 0);
  WriteObjectName(link, session.bodyId, c.name);
  sheet_.Enter(session);
  for (const CharacterSkill& skill : c.skills)
    WriteSkillState(link, static_cast<uint8_t>(skill.skill), static_cast<uint8_t>(skill.level),
                    static_cast<uint8_t>(skill.value), static_cast<int32_t>(skill.experience));
  if (hour_ >= 0) WriteTimeOfDay(link, static_cast<uint8_t>(hour_));
  WriteMusic(link, static_cast<uint16_t>(c.map + 1));
  WriteBare(link, kMsgDataFileCheck);
}

void GameServer::LeaveWorld(Session& session) {
  if (session.state != SessionState::kInWorld || !session.character) return;
  const Mobile* body = world_.Find(session.bodyId);
  if (body != nullptr) {
    session.character->map = body->map;
    session.character->x = body->x;
    session.character->y = body->y;
    const CharacterRecord* one = &*session.character;
    if (!characters_.Save({&one, 1}))
      Log(LogLevel::kError, "session %d: the save of %s on leaving FAILED; its last walk is lost", session.number,
          session.character->name.c_str());
  }
  trades_.Leave(session);
  LeaveTownsfolk(session);
  items_.Leave(session);
  shops_.Leave(session);
  recipes_.Leave(session);
  world_.RemovePlayer(session.bodyId);
  bodies_.erase(session.bodyId);
  session.state = SessionState::kCharacterList;
}

void GameServer::OnMove(Session& session, const wire::Fields& fields, double now) {
  const int direction = static_cast<int>(fields.Number("direction"));
  if (direction < 1 || direction > 8) {
    Drop(session, "bad direction");
    return;
  }
  if (now - session.moveWindowStart >= 1.0) {
    session.moveWindowStart = now;
    session.movesInWindow = 0;
  }
  // Steps beyond the walking pace, and any step of the fallen, are refused like a wall: the client
  // is told where it stands.
  bool paced = ++session.movesInWindow <= kMaxMovesPerSecond && !session.dead;
  const Mobile* standing = world_.Find(session.bodyId);
  if (paced && session.overBurdened) {
    WriteBare(*session.link, kMsgOverBurdened);
    paced = false;
  } else if (paced && standing != nullptr && StrikeCreature(session, *standing, direction)) {
    paced = false;
  }
  if (!paced || !world_.MovePlayer(session.bodyId, direction)) {
    const Mobile* body = world_.Find(session.bodyId);
    if (body != nullptr) WritePlayerPosition(*session.link, body->x, body->y);
  } else {
    items_.PlayerMoved(session);
    trades_.PlayerMoved(session);
    shops_.PlayerMoved(session);
    recipes_.PlayerMoved(session);
  }
}

void GameServer::OnChat(Session& session, const wire::Fields& fields) {
  const int64_t channel = fields.Number("channel");
  const std::string& text = fields.Text("text");
  if (channel > kChannelAlliance) {
    Drop(session, "bad chat channel");
    return;
  }
  std::string clean = CleanChat(text);
  if (clean.empty() || RunChatCommand(session, clean)) return;
  const Mobile* body = world_.Find(session.bodyId);
  if (body == nullptr || !MaySpeak(session, channel)) return;
  switch (channel) {
    case kChannelSystem:
    case kChannelNormal:
      RelayChat(session, kChannelNormal, clean, world_.PlayersInView(body->map, body->x, body->y));
      return;
    case kChannelGuild:
      RelayToGuild(session, clean);
      return;
    case kChannelGameMaster:
      // Game-master chat belongs to game masters, and this server has none.
      return;
    case kChannelWhisper:
      Whisper(session, clean);
      return;
    default:
      RelayChat(session, kChannelAlliance, clean, world_.AllPlayers());
      return;
  }
}

bool GameServer::MaySpeak(Session& session, uint8_t channel) {
  if (session.chat[channel].Take(stepNow_)) return true;
  if (session.chat[channel].FirstRefusal())
    WriteChatLine(*session.link, kChannelSystem, "You are speaking too fast; the others did not hear all of it.");
  return false;
}

void GameServer::RelayChat(Session& session, uint8_t channel, std::string_view text,
                           const std::vector<uint32_t>& hearers) {
  std::string line = ChatColours(channel, session.character->name, text);
  for (uint32_t hearer : hearers) {
    Session* other = SessionOfBody(hearer);
    if (other != nullptr && other != &session) RelayLine(*other, channel, line);
  }
}

// A hearer's output is bounded and it is dropped when it stops reading; what others say must not
// be what pushes it over. A hearer whose output already holds this much misses the line instead.
void GameServer::RelayLine(Session& hearer, uint8_t channel, std::string_view line) {
  constexpr int kRelayRoomBytes = 16 * 1024;
  if (hearer.link->SendLength() > kRelayRoomBytes) return;
  WriteChatLine(*hearer.link, channel, line);
}

// Guild chat reaches the sender's guild only; without a guild it reaches nobody.
void GameServer::RelayToGuild(Session& session, std::string_view text) {
  if (session.guildId == 0) {
    WriteChatLine(*session.link, kChannelSystem, "You do not belong to a guild.");
    return;
  }
  std::vector<uint32_t> members;
  for (Session* member : guilds_.OnlineMembers(session.guildId)) members.push_back(member->bodyId);
  RelayChat(session, kChannelGuild, text, members);
}

// A whisper names its hearer first: "Name the words".
void GameServer::Whisper(Session& session, std::string_view text) {
  const size_t space = text.find(' ');
  const std::string name(text.substr(0, space));
  const std::string_view words = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  Session* hearer = SessionOfBody(world_.PlayerNamed(name));
  if (hearer == nullptr || hearer == &session || words.empty()) {
    WriteChatLine(*session.link, kChannelSystem, "Whisper to whom? Type the player's name, then your words.");
    return;
  }
  RelayLine(*hearer, kChannelWhisper, ChatColours(kChannelWhisper, session.character->name, words));
}

// The few commands typed into the chat line; true when the text was one.
bool GameServer::RunChatCommand(Session& session, const std::string& text) {
  PacketStream& link = *session.link;
  if (text == "/reveal") {
    SendRevealRow(session, 0);
  } else if (text == "/mark" || text.starts_with("/mark ")) {
    MarkPlace(session, std::string_view(text).substr(5));
  } else if (text == "/ask") {
    WriteServerQuestion(link, "Do you wish to hear the news of the realm?");
    session.asked = Session::Asked::kQuestion;
  } else if (text == "/notice") {
    WriteServerMessage(link, "The harbour master thanks you for your visit.");
    session.asked = Session::Asked::kNotice;
  } else if (text == "/burden") {
    session.overBurdened = !session.overBurdened;
    WriteChatLine(link, kChannelSystem,
                  session.overBurdened ? "Your pack grows heavy." : "Your pack feels light again.");
  } else {
    return false;
  }
  return true;
}

void GameServer::OnMessageBoxAnswer(Session& session, const wire::Fields& fields) {
  const int64_t value = fields.Number("value");
  if (value > 1) {
    Drop(session, "bad message box answer");
    return;
  }
  const Session::Asked asked = session.asked;
  session.asked = Session::Asked::kNothing;
  if (guilds_.Answer(session, asked, value != 0)) return;
  // An answer nobody asked for (a box the client opened itself) is not news to anyone.
  if (asked != Session::Asked::kQuestion) return;
  WriteChatLine(*session.link, kChannelSystem,
                value != 0 ? "The crier says: the harvest was good this year." : "Perhaps another time, then.");
}

// Stepping onto a creature is a blow at it, and it strikes back; the player stays where it stood.
bool GameServer::StrikeCreature(Session& session, const Mobile& body, int direction) {
  int dx = 0, dy = 0;
  if (!DirectionOffset(direction, dx, dy)) return false;
  const Mobile* creature = world_.CreatureAt(body.map, body.x + dx, body.y + dy);
  if (creature == nullptr) return false;
  sheet_.Strike(session, *creature);
  return true;
}

std::string GameServer::NameOf(uint32_t id) const {
  if (const Mobile* mobile = world_.Find(id)) return mobile->name;
  size_t index = id - kFirstObjectId;
  if (id >= kFirstObjectId && index < data_.Objects().size()) return data_.TypeName(data_.Objects()[index].type);
  return {};
}

void GameServer::OnNameRequest(Session& session, const wire::Fields& fields) {
  const auto id = static_cast<uint32_t>(fields.Number("object"));
  std::string name = NameOf(id);
  if (!name.empty()) WriteObjectName(*session.link, id, name);
}

void GameServer::OnLookAtPlayer(Session& session, const wire::Fields& fields) {
  const auto id = static_cast<uint32_t>(fields.Number("player"));
  Session* other = SessionOfBody(id);
  if (other == nullptr) other = SessionOfBody(id + 1);  // the character's id names the same player
  if (other == nullptr || !other->character) return;
  const CharacterRecord& c = *other->character;
  WriteChatLine(*session.link, 0, "You see " + c.name + ", " + CharacterLine(c) + ".");
  std::vector<const Session*> near;
  if (const Mobile* body = world_.Find(other->bodyId)) {
    for (uint32_t id : world_.PlayersInView(body->map, body->x, body->y))
      if (const Session* next = SessionOfBody(id)) near.push_back(next);
  }
  sheet_.Look(session, *other, near);
}

// The reveal goes row by row: the first row unasked, every further one when the client asks for
// it, and only the row that follows the last one sent.
void GameServer::OnRevealRowRequest(Session& session, const wire::Fields& fields) {
  const int64_t map = fields.Number("map");
  const int64_t row = fields.Number("row");
  if (session.lastRevealRow >= 0 && map == 0 && row == session.lastRevealRow + 1)
    SendRevealRow(session, static_cast<int>(row));
}

// The options window's lock: kept for the character and sent back at its next world entry.
void GameServer::OnAlignmentLock(Session& session, const wire::Fields& fields) {
  const int64_t locked = fields.Number("locked");
  if (locked > 1) {
    Drop(session, "bad alignment lock");
    return;
  }
  if (!playerOptions_.SaveAlignmentLock(session.character->id, locked != 0))
    Log(LogLevel::kError, "session %d: the alignment lock was not stored", session.number);
}

// The automap's marker, at the player's tile or at the tile named, on the player's map.
void GameServer::MarkPlace(Session& session, std::string_view arguments) {
  const Mobile* body = world_.Find(session.bodyId);
  if (body == nullptr) return;
  int x = 0;
  int y = 0;
  std::string reply;
  if (!ParseMarkPlace(arguments, body->x, body->y, x, y, reply)) {
    WriteChatLine(*session.link, kChannelSystem, reply);
    return;
  }
  if (!playerOptions_.SaveMarker(session.character->id, body->map, x, y))
    Log(LogLevel::kError, "session %d: the map marker was not stored", session.number);
  SendMarker(*session.link, PlayerOptionsRecord{false, true, x, y, body->map});
  WriteChatLine(*session.link, kChannelSystem,
                "Your map is marked at " + std::to_string(x) + ", " + std::to_string(y) + ".");
}

void GameServer::SendRevealRow(Session& session, int row) {
  std::array<int32_t, kMapChunks> ids{};
  for (int column = 0; column < kMapChunks; ++column) ids[static_cast<size_t>(column)] = data_.ChunkAt(0, column, row);
  WriteRevealRow(*session.link, 0, row, ids.data(), kMapChunks);
  session.lastRevealRow = row;
  if (row == kMapChunks - 1) {
    WriteRevealDone(*session.link, 0);
    session.lastRevealRow = -1;
  }
}

}  // namespace server
