#pragma once
// One client connection: its link, where it stands in the login road, the account and character
// it plays, and the counters that keep a misbehaving client in check.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/packet_stream.h"
#include "server/account_store.h"
#include "server/character_store.h"

namespace server {

// The longest frame a client may send: its commands are a few bytes each.
constexpr int kMaxClientFrameBytes = 4096;

enum class SessionState { kAwaitingLogin, kCharacterList, kInWorld };

struct Session {
  explicit Session(int number);

  int number;  // for log lines
  std::string peer;
  std::unique_ptr<PacketStream> link;
  SessionState state = SessionState::kAwaitingLogin;
  std::optional<Account> account;
  std::optional<CharacterRecord> character;
  uint32_t characterId = 0;
  uint32_t bodyId = 0;

  // Set when the session is to end: after its last frame is out when closeAfterFlush.
  bool closing = false;
  bool closeAfterFlush = false;
  std::string closeReason;

  double lastHeard = 0;  // virtual seconds
  bool probeSent = false;
  double frameWindowStart = 0;
  int framesInWindow = 0;
  double moveWindowStart = 0;
  int movesInWindow = 0;

  // A type offset change waits for its acknowledgement before the incoming side switches.
  std::optional<uint8_t> pendingIncomingOffset;
  int lastRevealRow = -1;
  // The server's question or notice waiting for its answer (command 93).
  enum class Asked { kNothing, kQuestion, kNotice, kFoundGuild, kGuildInvitation };
  Asked asked = Asked::kNothing;
  // Set by the "/burden" chat command: every step is refused with the over-burdened notice.
  bool overBurdened = false;
  int strikes = 0;  // blows dealt, for the combat lines' values
  // The guild the character belongs to (0: none), kept by the guilds; guild chat reaches its
  // members. The guild whose invitation is waiting for the answer.
  int64_t guildId = 0;
  int64_t invitedTo = 0;
};

}  // namespace server
