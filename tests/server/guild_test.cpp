// Guilds on the server, with scripted players over loopback: founding one through the guild key's
// question, naming it and giving it a tag once, recruiting a player who accepts (or declines) the
// invitation, guild chat heard by members only, the leader's rights (remove, transfer, disband)
// refused to members, leaving, the roster kept across a restart, and a database of the previous
// schema version opened with its characters kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/guilds.h"
#include "server_harness.h"

namespace server_test {
namespace {

// Bit in the first value of a status message; when it is set, the message's last text is the
// guild's name, empty for none.
constexpr int kGuildNameGroup = 0x4000;

// Three players without a guild, enough for a leader, a member and an outsider. Helpers that hold
// ASSERT checks return only from themselves on failure, so tests call them through
// ASSERT_NO_FATAL_FAILURE to stop as well.
class GuildTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ann.EnterAsNew("a", "Ann"));
    ASSERT_TRUE(bob.EnterAsNew("b", "Bob"));
    ASSERT_TRUE(cid.EnterAsNew("c", "Cid"));
    for (TestPlayer* p : {&ann, &bob, &cid}) {
      // Must be read before ClearAll, which empties the inbox this points into. The entry carries
      // two numbers, the character's and its body's: member commands take the first, while an
      // invitation works with either.
      const ServerMessage* entry = p->Last(kMsgWorldEntry);
      characters[p] = static_cast<uint32_t>(entry->values[0]);
      bodies[p] = static_cast<uint32_t>(entry->values[1]);
    }
    CollectAll();
    ClearAll();
  }
  // One player's command often brings messages to the others, so all three inboxes are filled
  // together.
  void CollectAll() {
    for (TestPlayer* p : {&ann, &bob, &cid}) p->Collect();
  }
  void ClearAll() {
    for (TestPlayer* p : {&ann, &bob, &cid}) p->inbox.clear();
  }
  // Sends everything written to this player's link so far, so several commands written beforehand
  // go out together and their answers are checked together.
  void Send(TestPlayer& who) {
    who.Send();
    CollectAll();
  }
  // Only for the fixture's three players: for any other, such as a TestPlayer local to a test, the
  // map would add an entry and give 0.
  uint32_t CharacterOf(const TestPlayer& p) { return characters[&p]; }
  uint32_t BodyOf(const TestPlayer& p) { return bodies[&p]; }
  // The guild's name as the player's last status told it ("" for none), or "?" when none came.
  static std::string StatusGuild(const TestPlayer& p) {
    // Searched from the newest back. A status without the guild bit says nothing about the guild
    // and is passed over, so "" means "told of no guild" and "?" means "told nothing".
    for (auto m = p.inbox.rbegin(); m != p.inbox.rend(); ++m) {
      if (m->type == kMsgPlayerStatus && (m->values[0] & kGuildNameGroup) != 0) return m->texts.back();
    }
    return "?";
  }
  // The system lines the player was told, in order.
  static std::vector<std::string> Told(const TestPlayer& p) {
    std::vector<std::string> lines;
    // Channel 0 carries the server's own lines; what players say arrives on other channels and is
    // left out.
    for (const ServerMessage& m : p.inbox)
      if (m.type == kMsgChatLine && m.values[0] == 0) lines.push_back(m.texts[0]);
    return lines;
  }
  // Gives "" when nothing was told, so a missing line fails the comparison instead of calling
  // back() on an empty vector.
  static std::string LastTold(const TestPlayer& p) {
    const std::vector<std::string> lines = Told(p);
    return lines.empty() ? std::string() : lines.back();
  }
  // Gathers every member message since the inbox was last cleared, both those that come with a
  // window and the one sent when somebody joins. Clear first when the exact list matters, or names
  // pile up.
  static std::vector<std::string> Listed(const TestPlayer& p) {
    std::vector<std::string> names;
    for (const ServerMessage& m : p.inbox)
      if (m.type == kMsgGuildMember) names.push_back(m.texts[0]);
    return names;
  }

  // Walks the whole road: the guild key, the server's question, yes, and the window that confirms
  // it. The guild still has its provisional name and no tag afterwards.
  void Found(TestPlayer& who) {
    WriteGuildRequest(who.Link());
    Send(who);
    ASSERT_TRUE(who.AwaitMessage(kMsgServerQuestion));
    WriteMessageBoxAnswer(who.Link(), 1);
    Send(who);
    ASSERT_TRUE(who.AwaitMessage(kMsgGuildWindow));
  }
  // Picks the invited player by body and answers for them: 1 accepts, 0 declines. The leader must
  // already have a guild, and the invited player must have neither a guild nor an invitation
  // waiting, or none arrives and the wait fails.
  void Invite(TestPlayer& leader, TestPlayer& invited, uint8_t answer) {
    WriteChoosePlayer(leader.Link(), BodyOf(invited));
    Send(leader);
    ASSERT_TRUE(invited.AwaitMessage(kMsgGuildInvitation));
    EXPECT_EQ(invited.Last(kMsgGuildInvitation)->values[0], 0);
    WriteMessageBoxAnswer(invited.Link(), answer);
    Send(invited);
  }
  // Ann founds "Knights" [KN] and Bob joins it.
  void FoundKnightsWithBob() {
    ASSERT_NO_FATAL_FAILURE(Found(ann));
    WriteGuildSetName(ann.Link(), "Knights");
    WriteGuildSetTag(ann.Link(), "KN");
    Send(ann);
    ASSERT_NO_FATAL_FAILURE(Invite(ann, bob, 1));
    // Drops the messages of founding and joining, so a test that follows can count from zero.
    // StatusGuild gives "?" again until a new status comes.
    ClearAll();
  }

  ServerHarness harness;
  TestPlayer ann{harness};
  TestPlayer bob{harness};
  TestPlayer cid{harness};
  // Keyed by the address of the fixture's own members, which stay in place for the whole test.
  std::map<const TestPlayer*, uint32_t> characters;
  std::map<const TestPlayer*, uint32_t> bodies;
};

TEST_F(GuildTest, TheGuildKeyOffersToFoundAGuildUnderAProvisionalName) {
  WriteGuildRequest(ann.Link());
  Send(ann);
  ASSERT_TRUE(ann.AwaitMessage(kMsgServerQuestion));
  EXPECT_EQ(ann.Count(kMsgGuildWindow), 0u);
  // A no must leave Ann without a guild, and the key must ask again afterwards: Found below waits
  // for a second question.
  WriteMessageBoxAnswer(ann.Link(), 0);  // not now
  Send(ann);
  EXPECT_EQ(ann.Count(kMsgGuildWindow), 0u);

  ASSERT_NO_FATAL_FAILURE(Found(ann));
  const ServerMessage* window = ann.Last(kMsgGuildWindow);
  // The texts are the name and then the tag; a new guild has an empty tag.
  EXPECT_EQ(window->texts, (std::vector<std::string>{"Ann's Guild", ""}));
  EXPECT_EQ(StatusGuild(ann), "Ann's Guild");
  EXPECT_TRUE(Listed(ann).empty()) << "the leader is not listed to himself";
  // A member asking again sees the window, not the question.
  ClearAll();
  WriteGuildRequest(ann.Link());
  Send(ann);
  EXPECT_TRUE(ann.AwaitMessage(kMsgGuildWindow));
  EXPECT_EQ(ann.Count(kMsgServerQuestion), 0u);
}

TEST_F(GuildTest, TheNameAndTagAreSetOnceAndValidated) {
  ASSERT_NO_FATAL_FAILURE(Found(ann));
  // Cid's guild takes "Knights" first, so that Ann's "kNIGHTS" is refused as taken although the
  // case differs.
  ASSERT_NO_FATAL_FAILURE(Found(cid));
  WriteGuildSetName(cid.Link(), "Knights");
  Send(cid);
  ClearAll();
  struct Case {
    const char* name;
    bool kept;
  };
  // The order matters: the bad names come while Ann may still choose, since after "Knights of
  // Dawn" any name is refused as a second choice. The long one has 34 characters.
  const Case names[] = {{"@F1Shiny", false},
                        {"", false},
                        {" Lead", false},
                        {"Way  Too", false},
                        {"A name that is much longer than 31", false},
                        {"kNIGHTS", false},  // taken
                        {"Knights of Dawn", true},
                        {"Second Name", false}};  // once only
  // A refusal answers with the guild's own texts and a line saying why.
  for (const Case& c : names) {
    ann.inbox.clear();
    WriteGuildSetName(ann.Link(), c.name);
    Send(ann);
    ASSERT_TRUE(ann.AwaitMessage(kMsgGuildTexts)) << c.name;
    // The answer carries the name that now stands, so it equals the one sent only if that was
    // kept. For the empty name it is still "Ann's Guild", which is not "".
    EXPECT_EQ(ann.Last(kMsgGuildTexts)->texts[0] == c.name, c.kept) << c.name;
    // The accepted name is answered with one line too, so the count is the same in every case.
    EXPECT_EQ(Told(ann).size(), 1u) << c.name;
  }
  EXPECT_EQ(ann.Last(kMsgGuildTexts)->texts[0], "Knights of Dawn");
  EXPECT_EQ(Told(ann), std::vector<std::string>{"Your guild's name is chosen already."});
  ann.inbox.clear();
  WriteGuildRequest(ann.Link());
  Send(ann);
  ASSERT_TRUE(ann.AwaitMessage(kMsgGuildWindow));
  EXPECT_EQ(ann.Last(kMsgGuildWindow)->texts[0], "Knights of Dawn");
  // Same order as the names: two malformed tags, one that is kept, then a good one that comes too
  // late.
  const Case tags[] = {{"TOOLONG", false}, {"K@", false}, {"KD", true}, {"ZZ", false}};
  for (const Case& c : tags) {
    ann.inbox.clear();
    WriteGuildSetTag(ann.Link(), c.name);
    Send(ann);
    ASSERT_TRUE(ann.AwaitMessage(kMsgGuildTexts)) << c.name;
    EXPECT_EQ(ann.Last(kMsgGuildTexts)->texts[1] == c.name, c.kept) << c.name;
  }
  EXPECT_EQ(ann.Last(kMsgGuildTexts)->texts, (std::vector<std::string>{"Knights of Dawn", "KD"}));
  // Asked of the rules directly: apostrophe, hyphen and digit are allowed inside a name but a
  // digit cannot begin it, while a tag may be all digits.
  EXPECT_TRUE(server::Guilds::IsGuildName("O'Neil's Hold-Fast 2"));
  EXPECT_FALSE(server::Guilds::IsGuildName("2 Many"));
  EXPECT_TRUE(server::Guilds::IsGuildTag("1234"));
}

TEST_F(GuildTest, AnInvitedPlayerWhoAcceptsJoinsAndIsListed) {
  ASSERT_NO_FATAL_FAILURE(Found(ann));
  WriteGuildSetName(ann.Link(), "Knights");
  Send(ann);
  ClearAll();
  ASSERT_NO_FATAL_FAILURE(Invite(ann, bob, 1));
  // The leader hears of the new member without asking for the window, by name and character
  // number; Cid, outside the guild, hears nothing.
  ASSERT_TRUE(ann.AwaitMessage(kMsgGuildMember));
  EXPECT_EQ(ann.Last(kMsgGuildMember)->texts[0], "Bob");
  EXPECT_EQ(ann.Last(kMsgGuildMember)->values[0], CharacterOf(bob));
  EXPECT_EQ(StatusGuild(bob), "Knights");
  EXPECT_EQ(cid.Count(kMsgGuildMember), 0u);
  // Both see each other in the window, never themselves.
  ClearAll();
  WriteGuildRequest(ann.Link());
  WriteGuildRequest(bob.Link());
  ann.Send();
  bob.Send();
  ASSERT_TRUE(ann.AwaitMessage(kMsgGuildWindow));
  ASSERT_TRUE(bob.AwaitMessage(kMsgGuildWindow));
  EXPECT_EQ(Listed(ann), std::vector<std::string>{"Bob"});
  EXPECT_EQ(Listed(bob), std::vector<std::string>{"Ann"});
  EXPECT_EQ(bob.Last(kMsgGuildWindow)->texts[0], "Knights");
}

TEST_F(GuildTest, ADeclinedInvitationJoinsNobodyAndOnlyOneInvitationWaitsAtATime) {
  ASSERT_NO_FATAL_FAILURE(Found(ann));
  ASSERT_NO_FATAL_FAILURE(Invite(ann, bob, 0));
  // "?" and not "": no status with the guild bit reached Bob at all, since he never had a guild to
  // gain or lose.
  EXPECT_EQ(StatusGuild(bob), "?");
  EXPECT_EQ(LastTold(ann), "Bob declined to join.");
  // Cid is asked; a second invitation while he thinks is refused to the inviter.
  ClearAll();
  // The same player named twice in one frame, by body and then by character. The first asks Cid;
  // the second is refused with his name in the line, which shows that both numbers lead to him.
  WriteChoosePlayer(ann.Link(), BodyOf(cid));
  WriteChoosePlayer(ann.Link(), CharacterOf(cid));
  Send(ann);
  EXPECT_EQ(cid.Count(kMsgGuildInvitation), 1u);
  EXPECT_EQ(LastTold(ann), "Cid is considering an invitation already.");
  // Nobody can be recruited twice, nor the leader himself, nor a creature.
  WriteMessageBoxAnswer(cid.Link(), 1);
  Send(cid);
  ClearAll();
  // Three refusals in one frame, answered in the order sent: a player with a guild, the leader, a
  // creature.
  WriteChoosePlayer(ann.Link(), BodyOf(cid));
  WriteChoosePlayer(ann.Link(), BodyOf(ann));
  WriteChoosePlayer(ann.Link(), server::kFirstCreatureId);
  Send(ann);
  EXPECT_EQ(cid.Count(kMsgGuildInvitation), 0u);
  EXPECT_EQ(ann.Count(kMsgGuildInvitation), 0u);
  EXPECT_EQ(Told(ann),
            (std::vector<std::string>{"Cid already belongs to a guild.", "That is not a player you can recruit.",
                                      "That is not a player you can recruit."}));
}

TEST_F(GuildTest, APlayerComingIntoViewShowsItsGuildsTagOverItsName) {
  ASSERT_NO_FATAL_FAILURE(FoundKnightsWithBob());
  // Dan enters after the tag was set, so what he is shown comes from his arrival and not from a
  // change he watched.
  TestPlayer dan(harness);
  ASSERT_TRUE(dan.EnterAsNew("d", "Dan"));
  // Bodies shown without a title have no entry, and looking one up gives "", the same as an empty
  // title.
  std::map<int64_t, std::string> titles;
  for (const ServerMessage& m : dan.inbox)
    if (m.type == kMsgMobileInView && (m.values[2] & 0x4000) != 0) titles[m.values[0]] = m.texts.at(0);
  EXPECT_EQ(titles[BodyOf(ann)], "KN");
  EXPECT_EQ(titles[BodyOf(bob)], "KN");
  EXPECT_EQ(titles[BodyOf(cid)], "") << "no guild, no tag";
}

// Cid stands beside them all the while and is shown each change of a tag over a name.
TEST_F(GuildTest, PlayersInViewSeeATagComeAndGo) {
  // The title over a body as the seer was last shown it; "?" when it was not shown since setup.
  auto lastTitle = [](const TestPlayer& seer, uint32_t body) {
    // Each match overwrites the one before, so the newest title is left at the end.
    std::string title = "?";
    for (const ServerMessage& m : seer.inbox)
      if (m.type == kMsgMobileInView && m.values[0] == body && (m.values[2] & 0x4000) != 0) title = m.texts.at(0);
    return title;
  };
  ASSERT_NO_FATAL_FAILURE(Found(ann));
  EXPECT_EQ(lastTitle(cid, BodyOf(ann)), "?") << "no tag yet, nothing to show";
  WriteGuildSetTag(ann.Link(), "KN");
  Send(ann);
  EXPECT_EQ(lastTitle(cid, BodyOf(ann)), "KN");
  EXPECT_EQ(lastTitle(bob, BodyOf(ann)), "KN");
  EXPECT_EQ(lastTitle(ann, BodyOf(ann)), "?") << "the player's own body is not sent again";
  // Joining a guild that already has a tag puts it over the new member's name at once.
  ASSERT_NO_FATAL_FAILURE(Invite(ann, bob, 1));
  EXPECT_EQ(lastTitle(cid, BodyOf(bob)), "KN");
  WriteGuildRemoveMember(ann.Link(), CharacterOf(bob));
  Send(ann);
  // "" and not "?": taking the tag away is itself sent to those in view, as an empty title.
  EXPECT_EQ(lastTitle(cid, BodyOf(bob)), "");
}

TEST_F(GuildTest, GuildChatReachesTheMembersOnly) {
  ASSERT_NO_FATAL_FAILURE(FoundKnightsWithBob());
  // Channel 2 is the guild's; the line reaches Bob on the same channel in the guild's colours.
  WriteChatSay(ann.Link(), 2, "to the guild");
  Send(ann);
  ASSERT_NE(bob.Last(kMsgChatLine), nullptr);
  EXPECT_EQ(bob.Last(kMsgChatLine)->values[0], 2);
  EXPECT_EQ(bob.Last(kMsgChatLine)->texts[0], "@88Ann: @83to the guild");
  EXPECT_EQ(cid.Count(kMsgChatLine), 0u);
  WriteChatSay(cid.Link(), 2, "anyone?");
  Send(cid);
  EXPECT_EQ(ann.Count(kMsgChatLine), 0u);
  // Still the one line from Ann, so Cid's attempt reached nobody and only brought him the system's
  // refusal.
  EXPECT_EQ(bob.Count(kMsgChatLine), 1u);
  EXPECT_EQ(Told(cid), std::vector<std::string>{"You do not belong to a guild."});
}

TEST_F(GuildTest, AMemberWhoDoesNotLeadCannotRemoveTransferRecruitOrDisband) {
  ASSERT_NO_FATAL_FAILURE(FoundKnightsWithBob());
  // Five commands of the leader in one frame, each of which must be refused; the check below
  // expects exactly five equal lines.
  WriteGuildRemoveMember(bob.Link(), CharacterOf(ann));
  WriteGuildTransfer(bob.Link(), CharacterOf(bob));
  WriteChoosePlayer(bob.Link(), BodyOf(cid));
  WriteGuildDisband(bob.Link());
  WriteGuildSetName(bob.Link(), "Bob's Own");
  Send(bob);
  EXPECT_EQ(Told(bob), std::vector<std::string>(5, "Only the guild's leader may do that."));
  EXPECT_EQ(ann.Count(kMsgGuildClose), 0u);
  EXPECT_EQ(cid.Count(kMsgGuildInvitation), 0u);
  // The refusals alone do not prove that nothing changed, so Ann asks for the window again: name
  // and roster must be as before.
  WriteGuildRequest(ann.Link());
  Send(ann);
  ASSERT_TRUE(ann.AwaitMessage(kMsgGuildWindow));
  EXPECT_EQ(ann.Last(kMsgGuildWindow)->texts[0], "Knights");
  EXPECT_EQ(Listed(ann), std::vector<std::string>{"Bob"});
}

TEST_F(GuildTest, TheLeaderRemovesAMemberWhoseWindowClosesAndWhoLosesTheGuild) {
  ASSERT_NO_FATAL_FAILURE(FoundKnightsWithBob());
  WriteGuildRemoveMember(ann.Link(), CharacterOf(cid));  // not a member
  WriteGuildRemoveMember(ann.Link(), 0);
  WriteGuildRemoveMember(ann.Link(), CharacterOf(ann));  // the leader himself
  Send(ann);
  // One refusal for each: an outsider, the number 0, and the leader, who cannot remove himself
  // this way.
  EXPECT_EQ(Told(ann), std::vector<std::string>(3, "That is not a member you can remove."));
  WriteGuildRemoveMember(ann.Link(), CharacterOf(bob));
  Send(ann);
  EXPECT_EQ(bob.Count(kMsgGuildClose), 1u);
  // Bob's status now says outright that he has no guild; "?" would mean that he was never told.
  EXPECT_EQ(StatusGuild(bob), "");
  WriteChatSay(ann.Link(), 2, "gone?");
  Send(ann);
  // Had "gone?" still reached Bob, it would be his last line instead of the notice of his removal.
  EXPECT_EQ(bob.Last(kMsgChatLine)->texts[0], "You have been removed from Knights.");
}

TEST_F(GuildTest, TransferringTheLeadThenDisbandingClosesEveryWindow) {
  ASSERT_NO_FATAL_FAILURE(FoundKnightsWithBob());
  // Ann stays a member after handing over the lead. Her own attempt to disband is then refused,
  // which shows that the right moved and was not shared.
  WriteGuildTransfer(ann.Link(), CharacterOf(bob));
  Send(ann);
  EXPECT_EQ(LastTold(bob), "Bob now leads the guild.");
  WriteGuildDisband(ann.Link());
  Send(ann);
  EXPECT_EQ(LastTold(ann), "Only the guild's leader may do that.");
  EXPECT_EQ(ann.Count(kMsgGuildClose), 0u);
  WriteGuildDisband(bob.Link());
  Send(bob);
  // Everyone in the guild gets exactly one close, the leader who disbanded it included; Cid gets
  // none.
  EXPECT_EQ(ann.Count(kMsgGuildClose), 1u);
  EXPECT_EQ(bob.Count(kMsgGuildClose), 1u);
  EXPECT_EQ(cid.Count(kMsgGuildClose), 0u);
  EXPECT_EQ(StatusGuild(ann), "");
  EXPECT_EQ(StatusGuild(bob), "");
  // The guild is gone: asking again offers to found one.
  WriteGuildRequest(ann.Link());
  Send(ann);
  EXPECT_TRUE(ann.AwaitMessage(kMsgServerQuestion));
}

TEST_F(GuildTest, AMemberLeavesButALeaderWithMembersMayNot) {
  ASSERT_NO_FATAL_FAILURE(FoundKnightsWithBob());
  // With Bob still a member the leader's leaving is refused; once he has left, the same command
  // from Ann is granted.
  WriteGuildLeave(ann.Link());
  Send(ann);
  EXPECT_EQ(LastTold(ann), "A guild's leader cannot leave it: hand the guild over or disband it first.");
  WriteGuildLeave(bob.Link());
  Send(bob);
  EXPECT_EQ(bob.Count(kMsgGuildClose), 1u);
  EXPECT_EQ(LastTold(ann), "Bob has left the guild.");
  // Alone, the leader's leaving ends the guild.
  WriteGuildLeave(ann.Link());
  Send(ann);
  EXPECT_EQ(ann.Count(kMsgGuildClose), 1u);
  EXPECT_EQ(StatusGuild(ann), "");
}

TEST_F(GuildTest, TheRosterOutlivesARestart) {
  ASSERT_NO_FATAL_FAILURE(FoundKnightsWithBob());
  harness.Restart();
  // A fresh player logs in to Bob's account and selects his existing character, in slot 0, instead
  // of creating one, so the guild it shows can only come from what was stored.
  TestPlayer again(harness);
  ASSERT_TRUE(again.Login("b"));
  WriteSelectCharacter(again.Link(), 0);
  again.Send();
  ASSERT_TRUE(again.AwaitMessage(kMsgWorldEntry));
  again.Collect();
  EXPECT_EQ(StatusGuild(again), "Knights");
  WriteGuildRequest(again.Link());
  again.Send();
  ASSERT_TRUE(again.AwaitMessage(kMsgGuildWindow));
  EXPECT_EQ(again.Last(kMsgGuildWindow)->texts, (std::vector<std::string>{"Knights", "KN"}));
  // Ann has not logged in since the restart and is listed all the same: the roster includes
  // members who are away.
  EXPECT_EQ(Listed(again), std::vector<std::string>{"Ann"});
}

TEST_F(GuildTest, DeletingTheLeadersCharacterDisbandsTheGuildAndAMembersLeavesIt) {
  ASSERT_NO_FATAL_FAILURE(FoundKnightsWithBob());
  ASSERT_NO_FATAL_FAILURE(Invite(ann, cid, 1));
  ClearAll();
  // Cid goes back to his character list (a new connection) and deletes Cid.
  harness.Advance(0.2);
  // Login on the same TestPlayer opens the new connection; no character is selected, so the delete
  // is sent from the character list. The pauses around it space out the frames.
  ASSERT_TRUE(cid.Login("c"));
  harness.Advance(0.2);
  WriteDeleteCharacter(cid.Link(), 0);
  Send(cid);
  EXPECT_EQ(LastTold(ann), "Cid has left the guild.");
  // A member's deletion counts as leaving: the guild goes on and Bob's window stays open.
  EXPECT_EQ(bob.Count(kMsgGuildClose), 0u);
  // Ann does the same with Ann: the guild goes with its leader.
  ASSERT_TRUE(ann.Login("a"));
  harness.Advance(0.2);
  WriteDeleteCharacter(ann.Link(), 0);
  Send(ann);
  // The leader's deletion ends the guild even though Bob is still in it, unlike a leader's
  // leaving, which is refused while members remain.
  EXPECT_EQ(bob.Count(kMsgGuildClose), 1u);
  EXPECT_EQ(StatusGuild(bob), "");
  EXPECT_EQ(LastTold(bob), "Knights has been disbanded.");
}

// A database made before guilds existed opens with its characters, and gains the guild tables.
TEST(GuildSchemaTest, ADatabaseOfThePreviousVersionKeepsItsCharacters) {
  const OlderDatabase older("guilds");
  ASSERT_EQ(older.Error(), "");
  {
    // Opened at the older version, the file is not brought up to date. The block ends this
    // Database before the next one opens the same path.
    server::Database before;
    ASSERT_EQ(before.Open(older.Path(), older.Version()), "");
    // A statement on a table that does not exist cannot be prepared, so an invalid one proves that
    // the guild tables are missing.
    EXPECT_FALSE(before.Prepare("SELECT 1 FROM guilds").Valid()) << "no guild tables before their step";
  }
  server::Database db;
  // Without a version, Open brings the file up to the current schema.
  ASSERT_EQ(db.Open(older.Path()), "");
  EXPECT_EQ(db.SchemaVersion(), server::Database::kSchemaVersion);
  server::Statement elder = db.Prepare("SELECT name, x, y FROM characters");
  ASSERT_TRUE(elder.Step());
  EXPECT_EQ(elder.Text(0), "Elder");
  // The stored position is compared as well as the name, so an upgrade that kept the row but lost
  // its values would fail.
  EXPECT_EQ(elder.Int(1), OlderDatabase::kElderX);
  EXPECT_EQ(elder.Int(2), OlderDatabase::kElderY);
  // Proves that the new table can be written, not just that the version number rose. The doubled
  // quote is SQL's way to write one apostrophe.
  EXPECT_TRUE(db.Prepare("INSERT INTO guilds (name, leader) VALUES ('Elder''s Guild', 1)").Run());
}

}  // namespace
}  // namespace server_test
