#pragma once
// One client connection: its link, where it stands in the login road, the account and character
// it plays, and the counters that keep a misbehaving client in check.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/packet_stream.h"
#include "server/account_store.h"
#include "server/character_store.h"
#include "server/items.h"

namespace server {

// The longest frame a client may send: its commands are a few bytes each.
constexpr int kMaxClientFrameBytes = 4096;

enum class SessionState { kAwaitingLogin, kCharacterList, kInWorld };

// How many lines one player may have relayed on one chat channel: a few at once, then about one
// a second, as fast as a person types. Every relayed line costs the server a write to each
// hearer, so this bounds what one sender can make it write.
class ChatAllowance {
public:
  static constexpr double kBurstLines = 5;
  static constexpr double kLinesPerSecond = 1;

  // True when a line may go out at virtual time now (and it is counted).
  bool Take(double now);
  // True once per refused run: the sender is told the first time only.
  bool FirstRefusal();

private:
  double lines_ = kBurstLines;
  double at_ = -1;
  bool told_ = false;
};

struct Session {
  explicit Session(int number);

  int number;           // for log lines
  std::string peer;     // address and port, for log lines
  std::string address;  // the peer's address alone: what the per-address limits count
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
  int health = 0;
  // Fallen: no step or blow until it rises again.
  bool dead = false;
  double reviveAt = 0;
  // The token balance the client was last told (-1: the one of the login's server information).
  int32_t storeBalanceTold = -1;
  // One allowance per chat channel.
  std::array<ChatAllowance, 6> chat;
  // Open container windows and the item on the pointer.
  PlayerItems items;
  // The guild the character belongs to (0: none), kept by the guilds; guild chat reaches its
  // members. The guild whose invitation is waiting for the answer.
  int64_t guildId = 0;
  int64_t invitedTo = 0;
  // The guild's name (for the status) and tag (shown over the player's name to those who see it
  // come into view).
  std::string guild;
  std::string guildTag;
};

}  // namespace server
