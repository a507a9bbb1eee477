/*
 * Carries out the guild commands against the database and shows the result to the sessions in the
 * world. The tables are the authority: a handler reads the guild afresh through GuildOf or
 * LedGuild, makes its write, and only then touches sessions. Belong and Detach keep a copy of the
 * stored guild in each session, and OnlineMembers works from that copy, so the order of a
 * session's update and a broadcast decides whether its player hears the line. Founding and
 * recruiting wait for a player's reply: session.asked and invitedTo bridge the gap until Answer
 * reaches Found or Join, which check the facts again.
 */
#include "server/guilds.h"

#include <algorithm>
#include <array>

#include "net/chat_channels.h"
#include "net/packet_stream.h"
#include "net/wire_constants.h"
#include "server/log.h"
#include "server/messages.h"
#include "server/world.h"

namespace server {
namespace {

// One guild per character at most; a guild goes with its leader's character, and its members'
// rows go with it. A guild's chosen name is unique regardless of case; provisional names are not
// chosen and so never block one.
constexpr std::array<std::string_view, 4> kGuildSchema = {
    "CREATE TABLE guilds (id INTEGER PRIMARY KEY, name TEXT NOT NULL, tag TEXT NOT NULL DEFAULT '', "
    "named INTEGER NOT NULL DEFAULT 0, tagged INTEGER NOT NULL DEFAULT 0, leader INTEGER NOT NULL UNIQUE "
    "REFERENCES characters(id) ON DELETE CASCADE)",
    "CREATE UNIQUE INDEX guilds_by_chosen_name ON guilds (name COLLATE NOCASE) WHERE named = 1",
    "CREATE TABLE guild_members (character INTEGER PRIMARY KEY REFERENCES characters(id) ON DELETE CASCADE, "
    "guild INTEGER NOT NULL REFERENCES guilds(id) ON DELETE CASCADE)",
    "CREATE INDEX guild_members_by_guild ON guild_members (guild)",
};

constexpr uint8_t kInvitationAsked = 0;
// The status group that carries only the guild's name.
constexpr int kStatusGuildName = 0x4000;

// A message that does not match its layout is logged and nothing more: the caller is not told and
// carries on with its next step.
void Send(PacketStream& link, uint8_t type, std::initializer_list<wire::Arg> values) {
  if (!wire::WriteMessage(link, type, values)) Log(LogLevel::kError, "message %d does not fit its layout", type);
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The character id behind a character's object id of the wire, or 0.
int64_t CharacterOfObject(uint32_t object) {
  // Characters take every second id from kFirstPlayerId on, so an offset of 14 is character 7,
  // while an offset of 15 belongs to no character and gives 0. Ids below the range are refused
  // before the subtraction, which would wrap around in unsigned arithmetic.
  if (object < kFirstPlayerId || (object - kFirstPlayerId) % 2 != 0) return 0;
  return (object - kFirstPlayerId) / 2;
}

}  // namespace

// The span points at a constant of static storage, so it stays valid for the whole run.
std::span<const std::string_view> GuildSchemaStep() {
  return kGuildSchema;
}

// The sessions are kept by reference, so players who connect later are seen without further calls;
// the vector must outlive this object. guildOf_ and guildById_ must list their columns in the same
// order, because ReadGuild reads both by position. setName_ and setTag_ carry their once-only rule
// in the WHERE clause as well, so a name or tag already chosen is not overwritten even if a
// handler's own test were passed.
Guilds::Guilds(Database& db, const std::vector<std::unique_ptr<Session>>& sessions,
               std::function<void(Session&)> titleChanged)
    : db_(db),
      sessions_(sessions),
      titleChanged_(std::move(titleChanged)),
      guildOf_(db.Prepare("SELECT g.id, g.leader, g.name, g.tag, g.named, g.tagged FROM guild_members m JOIN guilds g "
                          "ON g.id = m.guild WHERE m.character = ?1")),
      guildById_(db.Prepare("SELECT id, leader, name, tag, named, tagged FROM guilds WHERE id = ?1")),
      membersOf_(db.Prepare("SELECT c.id, c.name FROM guild_members m JOIN characters c ON c.id = m.character "
                            "WHERE m.guild = ?1 ORDER BY c.name")),
      insertGuild_(db.Prepare("INSERT INTO guilds (name, leader) VALUES (?1, ?2)")),
      insertMember_(db.Prepare("INSERT INTO guild_members (character, guild) VALUES (?1, ?2)")),
      removeMember_(db.Prepare("DELETE FROM guild_members WHERE character = ?1 AND guild = ?2")),
      setLeader_(db.Prepare("UPDATE guilds SET leader = ?2 WHERE id = ?1")),
      setName_(db.Prepare("UPDATE guilds SET name = ?2, named = 1 WHERE id = ?1 AND named = 0")),
      setTag_(db.Prepare("UPDATE guilds SET tag = ?2, tagged = 1 WHERE id = ?1 AND tagged = 0")),
      nameTaken_(db.Prepare("SELECT 1 FROM guilds WHERE name = ?1 COLLATE NOCASE AND id <> ?2")),
      deleteGuild_(db.Prepare("DELETE FROM guilds WHERE id = ?1")) {}

// The test of the first character also protects the loop: at index 0 the character is a letter, so
// name[i - 1] is not read before the start. "Ann's Guild" passes; "Red  Hand" with two spaces
// fails at index 4, where the space follows another.
bool Guilds::IsGuildName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || !IsLetter(name.front()) || name.back() == ' ') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == ' ' && name[i - 1] == ' ') return false;
    if (!IsLetter(c) && !IsDigit(c) && c != ' ' && c != '\'' && c != '-') return false;
  }
  return true;
}

bool Guilds::IsGuildTag(std::string_view tag) {
  if (tag.empty() || tag.size() > kMaxTagLength) return false;
  for (char c : tag)
    if (!IsLetter(c) && !IsDigit(c)) return false;
  return true;
}

// ---- the roster

Guilds::Guild Guilds::ReadGuild(const Statement& row) {
  // The positions are those of the SELECT lists in the constructor: id, leader, name, tag, named,
  // tagged. A column added to one query has to be added to the other and here.
  Guild guild;
  guild.id = row.Int(0);
  guild.leader = row.Int(1);
  guild.name = row.Text(2);
  guild.tag = row.Text(3);
  guild.named = row.Int(4) != 0;
  guild.tagged = row.Int(5) != 0;
  return guild;
}

// Both queries look up a primary key, so one step is enough. The row is copied into a Guild before
// the second reset, which frees the statement for the next lookup and leaves no read open while
// the caller writes.
std::optional<Guilds::Guild> Guilds::FindGuild(Statement& query, int64_t key) {
  query.Reset();
  query.Bind(1, key);
  std::optional<Guild> found;
  if (query.Step()) found = ReadGuild(query);
  query.Reset();
  return found;
}

std::optional<Guilds::Guild> Guilds::GuildOf(int64_t character) {
  return FindGuild(guildOf_, character);
}

std::optional<Guilds::Guild> Guilds::GuildById(int64_t guild) {
  return FindGuild(guildById_, guild);
}

// The whole roster is copied out, sorted by name, before the statement is reset. Callers can
// therefore delete rows or look up other guilds while they walk through the list.
std::vector<Guilds::Member> Guilds::MembersOf(int64_t guild) {
  membersOf_.Reset();
  membersOf_.Bind(1, guild);
  std::vector<Member> members;
  while (membersOf_.Step()) members.push_back(Member{membersOf_.Int(0), membersOf_.Text(1)});
  membersOf_.Reset();
  return members;
}

// Leadership is read from the database at each command and not remembered in the session, so after
// a handover the old leader's next command is already refused. The guild returned is a copy: a
// handler that changes the stored name or tag must change its copy too before passing it on.
std::optional<Guilds::Guild> Guilds::LedGuild(Session& session) {
  std::optional<Guild> guild = GuildOf(session.character->id);
  if (!guild) {
    Tell(session, "You do not belong to a guild.");
    return std::nullopt;
  }
  if (guild->leader != session.character->id) {
    Tell(session, "Only the guild's leader may do that.");
    return std::nullopt;
  }
  return guild;
}

// The id comes from the client, so it is matched against this guild's own roster: a character of
// another guild, or an id that is no character's, finds nothing. The member can be moved out
// because the list is a temporary of this loop.
std::optional<Guilds::Member> Guilds::MemberById(const Guild& guild, uint32_t memberId) {
  const int64_t character = CharacterOfObject(memberId);
  for (Member& member : MembersOf(guild.id))
    if (character != 0 && member.character == character) return std::move(member);
  return std::nullopt;
}

// Sessions that are closing count as gone, so null means that there is nobody to write to, whether
// or not the character exists. The pointer belongs to the session list and is meant for use at
// once.
Session* Guilds::InWorld(int64_t character) const {
  for (const auto& session : sessions_) {
    if (session->state == SessionState::kInWorld && !session->closing && session->character &&
        session->character->id == character)
      return session.get();
  }
  return nullptr;
}

// The choose-a-player cursor names the body on the tile; the character's own id names it too.
Session* Guilds::InWorldByObject(uint32_t object) const {
  for (const auto& session : sessions_) {
    if (session->state == SessionState::kInWorld && !session->closing &&
        (session->bodyId == object || session->characterId == object))
      return session.get();
  }
  return nullptr;
}

// Membership is judged by session.guildId, which Belong sets, and not by the database. A session
// without a guild holds 0 there, so asking for guild 0 would match every guildless player; the
// early return prevents that.
std::vector<Session*> Guilds::OnlineMembers(int64_t guild) const {
  std::vector<Session*> members;
  if (guild == 0) return members;
  for (const auto& session : sessions_) {
    if (session->state == SessionState::kInWorld && !session->closing && session->guildId == guild)
      members.push_back(session.get());
  }
  return members;
}

// ---- telling the players

void Guilds::Tell(Session& session, std::string_view text) {
  WriteChatLine(*session.link, kChannelSystem, text);
}

// Reaches the sessions whose guildId names the guild at this moment, so a player who should not
// hear the line must be detached first, and one who should must have been through Belong.
void Guilds::TellGuild(int64_t guild, std::string_view text) {
  for (Session* member : OnlineMembers(guild)) Tell(*member, text);
}

// The window message goes first and the member rows follow it, one message each. The player's own
// row is left out, so a founder alone in the guild gets a window with no rows.
void Guilds::SendWindow(Session& session, const Guild& guild) {
  PacketStream& link = *session.link;
  Send(link, kMsgGuildWindow, {guild.name, guild.tag});
  for (const Member& member : MembersOf(guild.id)) {
    if (member.character != session.character->id)
      Send(link, kMsgGuildMember, {member.name, CharacterObjectId(member.character)});
  }
}

// Changes only the session and does nothing for a character who is not in the world; the callers
// have deleted the database row before. Afterwards guildId is 0, so TellGuild no longer reaches
// this player.
void Guilds::Detach(int64_t character) {
  Session* session = InWorld(character);
  if (session == nullptr) return;
  Send(*session->link, kMsgGuildClose, {});
  Belong(*session, nullptr);
}

// The one place that writes the session's copy of its guild. The name goes out in the status on
// each call, even when it is the same as before.
void Guilds::Belong(Session& session, const Guild* guild) {
  session.guildId = guild != nullptr ? guild->id : 0;
  session.guild = guild != nullptr ? guild->name : std::string();
  Send(*session.link, kMsgPlayerStatus, {kStatusGuildName, session.guild});
  const std::string tag = guild != nullptr ? guild->tag : std::string();
  // A guild without a tag and no guild at all both give an empty tag, so founding or naming an
  // untagged guild does not make the onlookers' view be refreshed. Setting a tag, or leaving a
  // tagged guild, does.
  if (session.guildTag == tag) return;
  session.guildTag = tag;
  if (titleChanged_) titleChanged_(session);
}

// ---- commands

void Guilds::EnterWorld(Session& session) {
  // The session must have its character by now. Once Belong has filled guildId, the player is
  // among OnlineMembers and hears what the guild is told.
  std::optional<Guild> guild = GuildOf(session.character->id);
  // Without a guild the status sent at the entry already says so.
  if (guild) Belong(session, &*guild);
}

// The test for a character comes first because the handlers use session.character without looking
// again. False means that the command was not taken, either for want of a character or because its
// type is not a guild command.
bool Guilds::HandleCommand(Session& session, const wire::Fields& fields) {
  if (!session.character) return false;
  switch (fields.type) {
    case kCmdGuildRequest:
      OnRequest(session);
      return true;
    case kCmdGuildSetName:
      OnSetName(session, fields.Text("name"));
      return true;
    case kCmdGuildSetTag:
      OnSetTag(session, fields.Text("tag"));
      return true;
    case kCmdChoosePlayer:
      OnChoosePlayer(session, static_cast<uint32_t>(fields.Number("player")));
      return true;
    case kCmdGuildRemoveMember:
      OnRemove(session, static_cast<uint32_t>(fields.Number("member")));
      return true;
    case kCmdGuildTransfer:
      OnTransfer(session, static_cast<uint32_t>(fields.Number("member")));
      return true;
    case kCmdGuildDisband:
      OnDisband(session);
      return true;
    case kCmdGuildLeave:
      OnLeave(session);
      return true;
    default:
      return false;
  }
}

// A player without a guild is asked whether to found one; a member sees the guild's window.
void Guilds::OnRequest(Session& session) {
  // The question only puts a note into session.asked; nothing is stored until the reply comes back
  // through Answer with that value.
  if (std::optional<Guild> guild = GuildOf(session.character->id)) {
    SendWindow(session, *guild);
    return;
  }
  WriteServerQuestion(*session.link, "You do not belong to a guild. Do you wish to found one of your own?");
  session.asked = Session::Asked::kFoundGuild;
}

// Handles the reply by the kind of question it belongs to. A refusal is reported to whoever leads
// the guild now, which after a handover is not the player who sent the invitation; if the guild is
// gone or its leader is away, nobody is told. The invitation is used up by either reply, so
// invitedTo is cleared in both cases.
bool Guilds::Answer(Session& session, Session::Asked asked, bool yes) {
  if (asked == Session::Asked::kFoundGuild) {
    if (yes) Found(session);
    return true;
  }
  if (asked != Session::Asked::kGuildInvitation) return false;
  if (yes) {
    Join(session);
  } else if (std::optional<Guild> guild = GuildById(session.invitedTo)) {
    if (Session* leader = InWorld(guild->leader)) Tell(*leader, session.character->name + " declined to join.");
  }
  session.invitedTo = 0;
  return true;
}

// Stores the guild and its leader's own member row in one transaction. A guild without that row
// would be invisible to GuildOf, which goes through guild_members, while the unique leader column
// would stop the same character from founding another. The chain runs from left to right, so
// LastInsertId is read right after the guild's insert and gives the guild's id.
void Guilds::Found(Session& session) {
  const CharacterRecord& founder = *session.character;
  if (GuildOf(founder.id)) return;  // founded or joined while the question was open
  Transaction transaction(db_);
  const bool stored = transaction.Ok() && insertGuild_.Bind(1, founder.name + "'s Guild").Bind(2, founder.id).Run() &&
                      insertMember_.Bind(1, founder.id).Bind(2, db_.LastInsertId()).Run() && transaction.Commit();
  // Read back from the database, so the id and the defaults, an empty tag and both flags off, are
  // those that were stored.
  std::optional<Guild> guild = stored ? GuildOf(founder.id) : std::nullopt;
  if (!guild) {
    Log(LogLevel::kError, "session %d: the guild could not be stored", session.number);
    Tell(session, "The guild could not be founded. Please try again later.");
    return;
  }
  Log(LogLevel::kInfo, "session %d: %s founded guild %lld", session.number, founder.name.c_str(),
      static_cast<long long>(guild->id));
  Belong(session, &*guild);
  Tell(session, "You have founded a guild. Name it and give it a tag with \"Guild Name\".");
  SendWindow(session, *guild);
}

// A refused name or tag is answered with the guild's own texts, so the leader's window, which
// shows what was typed at once, goes back to the truth.
void Guilds::OnSetName(Session& session, std::string_view name) {
  // Each test fills refusal and the first that fails decides the message. The write is attempted
  // only when none has failed, and its own failure becomes a refusal too, so one exit serves them
  // all.
  std::optional<Guild> guild = LedGuild(session);
  if (!guild) return;
  const char* refusal = nullptr;
  if (guild->named) {
    refusal = "Your guild's name is chosen already.";
  } else if (!IsGuildName(name)) {
    refusal = "A guild's name has 1 to 31 letters, digits, spaces, apostrophes or hyphens, starting with a letter.";
  } else if (nameTaken_.Bind(1, name).Bind(2, guild->id).Step()) {
    refusal = "Another guild bears that name.";
  }
  // Reset on every path, because a step that found a row leaves the statement standing on it, and
  // SQLite does not accept new bindings until it is reset.
  nameTaken_.Reset();
  if (refusal == nullptr && !setName_.Bind(1, guild->id).Bind(2, name).Run()) refusal = "The name could not be kept.";
  if (refusal != nullptr) {
    Tell(session, refusal);
    Send(*session.link, kMsgGuildTexts, {guild->name, guild->tag});
    return;
  }
  // The copy is changed only after the write succeeded. Until here it still holds the stored name,
  // which is what a refused leader is sent back.
  guild->name.assign(name);
  for (Session* member : OnlineMembers(guild->id)) {
    Belong(*member, &*guild);
    Send(*member->link, kMsgGuildTexts, {guild->name, guild->tag});
  }
  TellGuild(guild->id, "The guild is now called " + guild->name + ".");
}

// Goes the way of OnSetName, but tags are not compared with those of other guilds, so two guilds
// may bear the same one. The last branch of the chain does the write itself and is reached only
// when the tag is unset and well formed.
void Guilds::OnSetTag(Session& session, std::string_view tag) {
  std::optional<Guild> guild = LedGuild(session);
  if (!guild) return;
  const char* refusal = nullptr;
  if (guild->tagged) {
    refusal = "Your guild's tag is chosen already.";
  } else if (!IsGuildTag(tag)) {
    refusal = "A guild's tag has 1 to 4 letters or digits.";
  } else if (!setTag_.Bind(1, guild->id).Bind(2, tag).Run()) {
    refusal = "The tag could not be kept.";
  }
  if (refusal != nullptr) {
    Tell(session, refusal);
    Send(*session.link, kMsgGuildTexts, {guild->name, guild->tag});
    return;
  }
  guild->tag.assign(tag);
  // Here the tag differs from the session's copy, so Belong also calls titleChanged_ for each
  // member in the world.
  for (Session* member : OnlineMembers(guild->id)) {
    Belong(*member, &*guild);
    Send(*member->link, kMsgGuildTexts, {guild->name, guild->tag});
  }
  TellGuild(guild->id, "The guild's tag is now " + guild->tag + ".");
}

// An invitation lives only in the target's session, as asked and invitedTo; no row is written
// until Join. The target's guild is tested here to give the leader an answer at once and again in
// Join, since it can change while the question is open.
void Guilds::OnChoosePlayer(Session& session, uint32_t player) {
  std::optional<Guild> guild = LedGuild(session);
  if (!guild) return;
  Session* target = InWorldByObject(player);
  if (target == nullptr || target == &session || !target->character) {
    Tell(session, "That is not a player you can recruit.");
    return;
  }
  const std::string& name = target->character->name;
  if (GuildOf(target->character->id)) {
    Tell(session, name + " already belongs to a guild.");
    return;
  }
  // One invitation at a time: a player cannot be buried under questions.
  if (target->asked == Session::Asked::kGuildInvitation) {
    Tell(session, name + " is considering an invitation already.");
    return;
  }
  target->asked = Session::Asked::kGuildInvitation;
  target->invitedTo = guild->id;
  Send(*target->link, kMsgGuildInvitation, {kInvitationAsked});
  Tell(session, "You have invited " + name + " to join " + guild->name + ".");
}

// Everything is looked up anew, because the guild may have been disbanded, or the player may have
// founded one, since the invitation. A player who has a guild by now is left in it without a word.
void Guilds::Join(Session& session) {
  const CharacterRecord& joining = *session.character;
  std::optional<Guild> guild = GuildById(session.invitedTo);
  if (!guild) {
    Tell(session, "That guild is no more.");
    return;
  }
  if (GuildOf(joining.id)) return;
  if (!insertMember_.Bind(1, joining.id).Bind(2, guild->id).Run()) {
    Tell(session, "You could not join the guild. Please try again later.");
    return;
  }
  // The others' windows list the newcomer when they are open; their handler drops it otherwise.
  for (Session* member : OnlineMembers(guild->id))
    Send(*member->link, kMsgGuildMember, {joining.name, CharacterObjectId(joining.id)});
  TellGuild(guild->id, joining.name + " has joined the guild.");
  // Belong comes after the broadcasts: until it sets guildId the newcomer is not among
  // OnlineMembers, so the member row and the line about joining go to the others only.
  Belong(session, &*guild);
  Tell(session, "You have joined " + guild->name + ".");
}

// The leader cannot be the one removed, which would leave a guild led by somebody outside its
// roster.
void Guilds::OnRemove(Session& session, uint32_t memberId) {
  std::optional<Guild> guild = LedGuild(session);
  if (!guild) return;
  std::optional<Member> member = MemberById(*guild, memberId);
  if (!member || member->character == guild->leader) {
    Tell(session, "That is not a member you can remove.");
    return;
  }
  if (!removeMember_.Bind(1, member->character).Bind(2, guild->id).Run()) return;
  if (Session* removed = InWorld(member->character)) Tell(*removed, "You have been removed from " + guild->name + ".");
  // Detached before the guild is told, so the removed player reads only the line addressed to
  // them.
  Detach(member->character);
  TellGuild(guild->id, member->name + " is no longer a member of the guild.");
}

// Only the leader column changes: the old leader stays a member. The new one is taken from the
// roster, which keeps the leader among the guild's members.
void Guilds::OnTransfer(Session& session, uint32_t memberId) {
  std::optional<Guild> guild = LedGuild(session);
  if (!guild) return;
  std::optional<Member> member = MemberById(*guild, memberId);
  if (!member || member->character == guild->leader) {
    Tell(session, "That is not a member you can hand the guild to.");
    return;
  }
  if (!setLeader_.Bind(1, guild->id).Bind(2, member->character).Run()) return;
  TellGuild(guild->id, member->name + " now leads the guild.");
}

void Guilds::OnDisband(Session& session) {
  if (std::optional<Guild> guild = LedGuild(session)) Disband(*guild);
}

// The roster is read before the delete, because the member rows go with the guild and nobody could
// be found afterwards. The name is still at hand in the caller's copy.
void Guilds::Disband(const Guild& guild) {
  const std::vector<Member> members = MembersOf(guild.id);
  if (!deleteGuild_.Bind(1, guild.id).Run()) return;
  Log(LogLevel::kInfo, "guild %lld disbanded", static_cast<long long>(guild.id));
  for (const Member& member : members) {
    if (Session* online = InWorld(member.character)) Tell(*online, guild.name + " has been disbanded.");
    Detach(member.character);
  }
}

// Must run while the character's rows still exist: the guild is found through the member row, and
// the name for the farewell line comes from the roster's join with characters.
void Guilds::CharacterDeleted(int64_t character) {
  const std::optional<Guild> guild = GuildOf(character);
  if (!guild) return;
  if (guild->leader == character) {
    Disband(*guild);
    return;
  }
  const std::vector<Member> members = MembersOf(guild->id);
  const auto leaving =
      std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.character == character; });
  if (leaving == members.end() || !removeMember_.Bind(1, character).Bind(2, guild->id).Run()) return;
  TellGuild(guild->id, leaving->name + " has left the guild.");
}

// A leader who is not alone hands the guild over or disbands it; alone, leaving disbands it.
void Guilds::OnLeave(Session& session) {
  const CharacterRecord& leaving = *session.character;
  std::optional<Guild> guild = GuildOf(leaving.id);
  if (!guild) {
    Tell(session, "You do not belong to a guild.");
    return;
  }
  if (guild->leader == leaving.id) {
    if (MembersOf(guild->id).size() > 1) {
      Tell(session, "A guild's leader cannot leave it: hand the guild over or disband it first.");
    } else {
      Disband(*guild);
    }
    return;
  }
  if (!removeMember_.Bind(1, leaving.id).Bind(2, guild->id).Run()) return;
  Tell(session, "You have left " + guild->name + ".");
  // Detached first, so the line to the guild goes to those who remain and not to the player who
  // left.
  Detach(leaving.id);
  TellGuild(guild->id, leaving.name + " has left the guild.");
}

}  // namespace server
