#pragma once
// The game server: one thread, one epoll loop over non-blocking sockets, and a fixed world tick.
// Step() does one pass with a given virtual time, so tests drive the server by hand and never
// sleep; the command's main loop calls it with the clock.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/wire_layout.h"
#include "server/account_store.h"
#include "server/books.h"
#include "server/character_sheet.h"
#include "server/character_store.h"
#include "server/database.h"
#include "server/dialogue.h"
#include "server/followers.h"
#include "server/guilds.h"
#include "server/item_rules.h"
#include "server/login_verifier.h"
#include "server/options.h"
#include "server/player_options.h"
#include "server/recipes.h"
#include "server/session.h"
#include "server/shops.h"
#include "server/store.h"
#include "server/store_item_grants.h"
#include "server/tick_statistics.h"
#include "server/trade.h"
#include "server/world.h"
#include "server/world_data.h"

namespace server {

constexpr double kTickSeconds = 0.1;
// Game hours last this long; the hour is sent whenever it changes.
constexpr double kSecondsPerGameHour = 60.0;

class GameServer : private ViewSink {
public:
  GameServer(const Options& options, Database& db, const WorldData& data);
  ~GameServer() override;
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds and listens on the options' address only. The empty text or a one-line error.
  std::string Listen();
  uint16_t Port() const { return port_; }
  // Waits at most timeoutMs for socket events and handles them, then runs the ticks due by now
  // and sends what was written.
  void Step(double now, int timeoutMs);
  // Saves every character in the world and closes every connection.
  void Shutdown();

  size_t SessionCount() const { return sessions_.size(); }
  size_t PlayersInWorld() const;
  // Closed-account logins whose ticket is being checked off the loop.
  size_t LoginsBeingChecked() const { return checking_.size(); }
  const World& GetWorld() const { return world_; }
  const WorldData& GetWorldData() const { return data_; }
  const ItemRules& Items() const { return items_; }
  const Shops& Merchants() const { return shops_; }
  const TickStatistics& Ticks() const { return ticks_; }
  // The same ticks in the loop thread's CPU time.
  const TickStatistics& TickCpu() const { return tickCpu_; }
  StoreModule& Store() { return store_; }
  // Tops the playing character's backpack up to amount of the named type (the townsfolk's stall,
  // server/townsfolk.cpp); false when there is no such character or type, or the write failed.
  bool Restock(const std::string& character, std::string_view typeName, int32_t amount);
  // Saves now (the scheduled save does the same, with its notices around it).
  bool SaveAll();

private:
  // ---- connections
  void Accept(double now);
  void RefuseWithoutDescriptors(double now);
  // kNone: closed at once (its address has too many waiting); kFull: let in only to be told.
  enum class Room { kMade, kNone, kFull };
  Room MakeRoomFor(const std::string& address);
  void Receive(Session& session, double now);
  bool CheckFrame(Session& session, double now);
  void Dispatch(Session& session, double now);
  void Flush(Session& session);
  void Drop(Session& session, const std::string& reason);
  void CloseAfterSending(Session& session, const std::string& reason);
  void RemoveClosedSessions();
  void Watch(int descriptor, void* tag);
  void WatchListener(bool watch);
  void RunTicksDue(double now);
  void ReportLag(const std::string& what, double now);
  void CheckIdle(Session& session, double now);

  // ---- commands
  bool HandleCommand(Session& session, uint8_t type, double now);
  void HandleWorldCommand(Session& session, const wire::Fields& fields, double now);
  void OnLogin(Session& session, const wire::Fields& fields);
  void FinishLogin(Session& session, const LoginResult& result);
  void TakeLoginChecks();
  size_t ChecksWaitingFrom(const std::string& address);
  Session* FindSession(int number);
  void OnSelect(Session& session, const wire::Fields& fields);
  void OnCreate(Session& session, const wire::Fields& fields);
  void OnDelete(Session& session, const wire::Fields& fields);
  void OnCommand178(Session& session, const wire::Fields& fields);
  void OnTypeOffsetAck(Session& session, const wire::Fields& fields);
  void OnDataFileDigest(Session& session, const wire::Fields& fields);
  void OnMove(Session& session, const wire::Fields& fields, double now);
  void OnChat(Session& session, const wire::Fields& fields);
  bool RunChatCommand(Session& session, const std::string& text);
  bool MaySpeak(Session& session, uint8_t channel);
  void RelayLine(Session& hearer, uint8_t channel, std::string_view line);
  void RelayChat(Session& session, uint8_t channel, std::string_view text, const std::vector<uint32_t>& hearers);
  void RelayToGuild(Session& session, std::string_view text);
  void Whisper(Session& session, std::string_view text);
  void OnMessageBoxAnswer(Session& session, const wire::Fields& fields);
  bool StrikeCreature(Session& session, const Mobile& body, int direction);
  void OnNameRequest(Session& session, const wire::Fields& fields);
  void OnLookAtPlayer(Session& session, const wire::Fields& fields);
  void OnRevealRowRequest(Session& session, const wire::Fields& fields);
  void OnAlignmentLock(Session& session, const wire::Fields& fields);
  void MarkPlace(Session& session, std::string_view arguments);
  void SendRevealRow(Session& session, int row);
  void SendCharacterList(Session& session);
  void EnterWorld(Session& session);
  void SendEntryState(Session& session);
  void LeaveWorld(Session& session);
  std::string NameOf(uint32_t id) const;
  // ---- townsfolk, books and pets (townsfolk.cpp)
  // The conversation, book and pet commands, and the use of a townsperson or a book; false for
  // any other command (a use of anything else is for the items).
  bool HandleTownsfolkCommand(Session& session, const wire::Fields& fields, double now);
  bool UseTownsfolkOrBook(Session& session, uint32_t id);
  void OnConversationAnswer(Session& session, const wire::Fields& fields, double now);
  void OnBookClosed(Session& session, const wire::Fields& fields);
  void OnPetControlRequest(Session& session, const wire::Fields& fields);
  void OnPetCommand(Session& session, const wire::Fields& fields);
  void LeaveTownsfolk(Session& session);

  // ---- world ticks and housekeeping
  // One world tick; returns the seconds it took.
  double Tick(double now);
  void Housekeeping(double now);
  void SaveCycle(double now);
  void ChangeTypeOffsets();
  void Broadcast(void (*write)(PacketStream&, uint8_t), uint8_t value);
  Session* SessionOfBody(uint32_t body);
  // The player's body is shown again to the other players who see it (its title changed).
  void ShowTitle(Session& player);

  // ---- ViewSink
  void MobileEntered(uint32_t viewer, const Mobile& mobile, int place) override;
  void ItemEntered(uint32_t viewer, uint32_t id, int type, int place) override;
  void ObjectMoved(uint32_t viewer, uint32_t id, int place) override;
  void ObjectLeft(uint32_t viewer, uint32_t id) override;
  void PositionChanged(uint32_t viewer, int map, int x, int y, bool mapChanged) override;
  void ChunkBlockChanged(uint32_t viewer, const std::array<int32_t, 9>& ids) override;

  Options options_;
  Database& db_;
  const WorldData& data_;
  AccountStore accounts_;
  CharacterStore characters_;
  PlayerOptionsStore playerOptions_;
  LoginVerifier verifier_;
  std::unordered_map<int, Account> checking_;  // by session number, while its ticket is checked
  World world_;
  ItemRules items_;
  CharacterSheet sheet_;
  Shops shops_;
  Recipes recipes_;
  int listener_ = -1;
  int spare_ = -1;  // a descriptor held back to refuse connections with when none is left
  bool outOfDescriptors_ = false;
  double listenerRestsUntil_ = 0;
  bool listenerWatched_ = false;
  int epoll_ = -1;
  double nextLagReport_ = 0;
  uint16_t port_ = 0;
  int nextSessionNumber_ = 1;
  std::vector<std::unique_ptr<Session>> sessions_;
  bool someClosing_ = false;  // a session was marked closing since the last removal
  std::unordered_map<uint32_t, Session*> bodies_;
  Guilds guilds_{db_, sessions_, [this](Session& member) { ShowTitle(member); }};
  double stepNow_ = 0;  // the virtual time of the step being run
  uint64_t tickCount_ = 0;
  double nextTick_ = -1;
  int hour_ = -1;
  double nextSave_ = 0;
  int noticesSent_ = 0;
  double nextOffsetChange_ = 0;
  uint8_t typeOffset_ = 0;
  uint32_t seedState_ = 0;
  TickStatistics ticks_;
  TickStatistics tickCpu_;
  StoreItemGrants storeGrants_;
  StoreModule store_;
  Dialogue dialogue_;
  Library library_{data_};
  Followers followers_{db_, world_, data_};
  TradeModule trades_;
};

}  // namespace server
