#pragma once
// Guilds: their roster in the database, and the rules of founding, naming, recruiting, removing,
// handing over, leaving and disbanding. A player without a guild who asks for the guild window is
// offered to found one; the founder leads it under a provisional name ("Ann's Guild", no tag)
// until the leader names it and gives it a tag, each once. Only the leader recruits, removes,
// hands over and disbands. Every member in the world hears what changes, and the guild's name
// rides on each member's status, which the client's chat box uses for the guild channel.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/wire_layout.h"
#include "server/database.h"
#include "server/session.h"

namespace server {

// The schema step that adds the guild tables.
std::span<const std::string_view> GuildSchemaStep();

class Guilds {
public:
  static constexpr size_t kMaxNameLength = 31;
  static constexpr size_t kMaxTagLength = 4;

  // titleChanged is told when a member's guild tag (shown over its name) changes, so that the
  // players who see it are shown it again.
  Guilds(Database& db, const std::vector<std::unique_ptr<Session>>& sessions,
         std::function<void(Session&)> titleChanged);

  // A character entered the world: its guild is looked up and its name sent in the status.
  void EnterWorld(Session& session);
  // The guild commands (request, set name and tag, choose a player, remove, transfer, disband,
  // leave), already read whole; false for any other command.
  bool HandleCommand(Session& session, const wire::Fields& fields);
  // The answer to a question this module asked (founding a guild, an invitation); false when the
  // question was not one of ours.
  bool Answer(Session& session, Session::Asked asked, bool yes);
  // A character is about to be deleted: a guild it leads is disbanded, and it leaves any other,
  // so the members in the world hear of it (the rows would go with the character anyway).
  void CharacterDeleted(int64_t character);
  // The sessions in the world whose character belongs to the guild (0: nobody).
  std::vector<Session*> OnlineMembers(int64_t guild) const;

  // A name of 1 to 31 characters: letters, digits, spaces (not at either end, never two in a
  // row), apostrophes and hyphens, starting with a letter.
  static bool IsGuildName(std::string_view name);
  // A tag of 1 to 4 letters or digits.
  static bool IsGuildTag(std::string_view tag);

private:
  struct Guild {
    int64_t id = 0;
    int64_t leader = 0;  // a character id
    std::string name;
    std::string tag;
    bool named = false;
    bool tagged = false;
  };
  struct Member {
    int64_t character = 0;
    std::string name;
  };

  static Guild ReadGuild(const Statement& row);
  // The guild of the query's first row, the query bound to key.
  static std::optional<Guild> FindGuild(Statement& query, int64_t key);
  std::optional<Guild> GuildOf(int64_t character);
  std::optional<Guild> GuildById(int64_t guild);
  std::vector<Member> MembersOf(int64_t guild);
  // The guild the session's character leads, or nothing (with a line telling the player why).
  std::optional<Guild> LedGuild(Session& session);
  // The member of the guild named by a member id of the wire, or nothing.
  std::optional<Member> MemberById(const Guild& guild, uint32_t memberId);

  void OnRequest(Session& session);
  void Found(Session& session);
  void OnSetName(Session& session, std::string_view name);
  void OnSetTag(Session& session, std::string_view tag);
  void OnChoosePlayer(Session& session, uint32_t player);
  void Join(Session& session);
  void OnRemove(Session& session, uint32_t memberId);
  void OnTransfer(Session& session, uint32_t memberId);
  void OnDisband(Session& session);
  void OnLeave(Session& session);
  void Disband(const Guild& guild);

  void SendWindow(Session& session, const Guild& guild);
  // Takes a member out in the world: its window closes and its status loses the guild's name.
  void Detach(int64_t character);
  void Tell(Session& session, std::string_view text);
  void TellGuild(int64_t guild, std::string_view text);
  Session* InWorld(int64_t character) const;
  Session* InWorldByObject(uint32_t object) const;

  // The session's character belongs to the guild now (null: to none): its status carries the
  // guild's name, and when its tag changed those who see it are shown the new one.
  void Belong(Session& session, const Guild* guild);

  Database& db_;
  const std::vector<std::unique_ptr<Session>>& sessions_;
  std::function<void(Session&)> titleChanged_;
  Statement guildOf_, guildById_, membersOf_, insertGuild_, insertMember_, removeMember_, setLeader_, setName_, setTag_,
      nameTaken_, deleteGuild_;
};

}  // namespace server
