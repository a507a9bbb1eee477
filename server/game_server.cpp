#include "server/game_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>

#include "net/wire_constants.h"
#include "server/log.h"
#include "server/messages.h"
#include "world/object_type_manager.h"

namespace server {
namespace {

// A client's commands are small and few: the official client sends about five frames a second.
constexpr int kMaxFramesPerSecond = 40;
constexpr int kMaxFramesPerStep = 8;
// A client that does not read lets our output pile up; past this it is dropped.
constexpr int kMaxUnsentBytes = 48 * 1024;
// A client logs in as soon as it has the handshake; a silent connection is closed fast, so that
// idle connections cannot hold the places of players.
constexpr double kLoginTimeout = 5.0;
constexpr size_t kMaxWaitingPerAddress = 8;
// Events taken per wait; more wait for the next pass.
constexpr size_t kEventsPerWait = 256;
// Ticks run back to back at most after a pause, and how often a lag is reported.
constexpr int kMaxTicksPerStep = 3;
constexpr double kLagReportInterval = 60.0;
// How long the listener rests when no descriptor is left even to refuse a connection with.
constexpr double kListenerRest = 0.25;

std::string AddressText(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return text;
}

// The loop thread's own CPU time: on a shared machine a tick's wall time also holds the time the
// thread waited for a core.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string Milliseconds(double seconds) {
  return std::to_string(static_cast<long>(seconds * 1e3)) + " ms";
}

std::string PeerText(const sockaddr_in& address) {
  return AddressText(address) + ":" + std::to_string(ntohs(address.sin_port));
}

}  // namespace

GameServer::GameServer(const Options& options, Database& db, const WorldData& data)
    : options_(options),
      db_(db),
      data_(data),
      accounts_(db),
      characters_(db),
      playerOptions_(db),
      verifier_(&AccountStore::TicketMatches),
      world_(data, *this),
      items_(db, data, world_),
      sheet_(data, world_, items_),
      shops_(db, data, world_, items_),
      recipes_(data, world_, items_, sheet_),
      storeGrants_(items_, data),
      store_(db, world_, sessions_, CatalogueFor(data)),
      trades_(items_, data, world_) {
  items_.SetWardrobe(&sheet_);
  store_.itemGrants = &storeGrants_;
  // Trade: another player is found by its body or character object; the store refuses token
  // transfers while its player trades.
  trades_.findPlayer = [this](uint32_t object) {
    Session* player = SessionOfBody(object);
    Session* owner = player != nullptr ? player : SessionOfBody(object + 1);
    return owner != nullptr && (owner->bodyId == object || owner->characterId == object) ? owner : nullptr;
  };
  store_.inTrade = [this](const Session& session) { return trades_.InTrade(session); };
  world_.SpawnCreatures();
  if (!items_.Start()) Log(LogLevel::kError, "items: cannot read the items");
  if (!shops_.Start()) Log(LogLevel::kError, "shops: cannot read the merchants' stock");
  seedState_ = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
  typeOffset_ = static_cast<uint8_t>(kInitialIncomingTypeOffset);
  spare_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
  epoll_ = epoll_create1(EPOLL_CLOEXEC);
  Watch(verifier_.WakeDescriptor(), &verifier_);
}

GameServer::~GameServer() {
  Shutdown();
  if (listener_ >= 0) close(listener_);
  if (spare_ >= 0) close(spare_);
  if (epoll_ >= 0) close(epoll_);
}

std::string GameServer::Listen() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) return std::string("cannot make a socket: ") + std::strerror(errno);
  int on = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(options_.port);
  if (inet_pton(AF_INET, options_.listenHost.c_str(), &address.sin_addr) != 1)
    return "not an IPv4 address: " + options_.listenHost;
  std::string where = options_.listenHost + ":" + std::to_string(options_.port);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return "cannot listen on " + where + ": " + std::strerror(errno);
  if (listen(listener_, 64) != 0) return "cannot listen on " + where + ": " + std::strerror(errno);
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  Log(LogLevel::kInfo, "listening on %s:%u", options_.listenHost.c_str(), port_);
  return {};
}

void GameServer::Step(double now, int timeoutMs) {
  stepNow_ = now;
  if (nextTick_ < 0) {
    nextTick_ = now;
    nextSave_ = now + options_.saveInterval;
    nextOffsetChange_ = now + options_.offsetInterval;
  }
  WatchListener(now >= listenerRestsUntil_);
  std::array<epoll_event, kEventsPerWait> events{};
  const int ready = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), std::max(0, timeoutMs));
  bool accept = false, checked = false;
  for (int i = 0; i < ready; ++i) {
    void* tag = events[static_cast<size_t>(i)].data.ptr;
    if (tag == &listener_) {
      accept = true;
    } else if (tag == &verifier_) {
      checked = true;
    } else {
      Receive(*static_cast<Session*>(tag), now);
    }
  }
  if (accept) Accept(now);
  if (checked) TakeLoginChecks();
  RunTicksDue(now);
  for (const auto& session : sessions_)
    if (session->link->SendLength() > 0 || session->link->QueuedOutput() > 0 || session->closeAfterFlush)
      Flush(*session);
  RemoveClosedSessions();
}

// An overloaded server must degrade, not collapse: after a pause (a slow save, a stalled
// machine) at most a few ticks run back to back, and the rest are skipped, so the loop gets back
// to reading its players. A lagging server says so, once a minute at most.
void GameServer::RunTicksDue(double now) {
  int ran = 0;
  while (now >= nextTick_ && ran < kMaxTicksPerStep) {
    const double took = Tick(now);
    nextTick_ += kTickSeconds;
    ++ran;
    if (took > kTickSeconds) ReportLag("a tick took " + Milliseconds(took), now);
  }
  if (now >= nextTick_) {
    ReportLag("the world is " + Milliseconds(now - nextTick_) + " behind; ticks skipped", now);
    nextTick_ = now + kTickSeconds;
  }
}

void GameServer::ReportLag(const std::string& what, double now) {
  if (now < nextLagReport_) return;
  nextLagReport_ = now + kLagReportInterval;
  Log(LogLevel::kWarning, "lagging: %s", what.c_str());
}

void GameServer::Watch(int descriptor, void* tag) {
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.ptr = tag;
  if (descriptor >= 0 && epoll_ctl(epoll_, EPOLL_CTL_ADD, descriptor, &event) != 0)
    Log(LogLevel::kError, "cannot watch a descriptor: %s", std::strerror(errno));
}

void GameServer::WatchListener(bool watch) {
  if (listener_ < 0 || watch == listenerWatched_) return;
  listenerWatched_ = watch;
  if (watch) {
    Watch(listener_, &listener_);
  } else {
    epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
  }
}

void GameServer::Accept(double now) {
  for (;;) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    int descriptor = accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    if (descriptor < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE) RefuseWithoutDescriptors(now);
      return;
    }
    if (outOfDescriptors_) {
      outOfDescriptors_ = false;
      Log(LogLevel::kInfo, "file descriptors are free again: accepting connections");
    }
    const Room room = MakeRoomFor(AddressText(address));
    if (room == Room::kNone) {
      close(descriptor);
      continue;
    }
    auto session = std::make_unique<Session>(nextSessionNumber_++);
    session->peer = PeerText(address);
    session->address = AddressText(address);
    session->link->AttachAccepted(descriptor);
    session->lastHeard = now;
    session->frameWindowStart = now;
    uint32_t seed = 0;
    if (!options_.seedZero) {
      while (seed == 0) seed = seedState_ = seedState_ * kScramblerMultiplier + 1;
    }
    // The handshake leaves unscrambled; both keystreams start right after it.
    WriteHandshake(*session->link, seed);
    Flush(*session);
    session->link->SetScramblerStates(seed, seed);
    Log(LogLevel::kInfo, "session %d: connected from %s", session->number, session->peer.c_str());
    if (room == Room::kFull) {
      Log(LogLevel::kWarning, "session %d: refused, the server is full", session->number);
      WriteFatalNotice(*session->link, "The server is full. Please try again later.");
      CloseAfterSending(*session, "the server is full");
    }
    Watch(descriptor, session.get());
    sessions_.push_back(std::move(session));
  }
}

// Out of descriptors, the waiting connections would keep the listener readable and the loop
// spinning. The spare descriptor is given up for a moment to take each one and close it; without
// a spare the listener rests for a while. Said once until a connection is taken again.
void GameServer::RefuseWithoutDescriptors(double now) {
  if (!outOfDescriptors_) {
    outOfDescriptors_ = true;
    Log(LogLevel::kWarning, "out of file descriptors: new connections are closed until some are free");
  }
  for (;;) {
    if (spare_ >= 0) close(spare_);
    int descriptor = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (descriptor >= 0) close(descriptor);
    spare_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (spare_ < 0) {
      listenerRestsUntil_ = now + kListenerRest;
      return;
    }
    if (descriptor < 0) return;
  }
}

// A connection is let in while its address has few connections that have not logged in yet. A
// full server makes room by closing the one that has waited longest without logging in; full of
// players, it lets the connection in only to say so.
GameServer::Room GameServer::MakeRoomFor(const std::string& address) {
  size_t waitingFromAddress = 0;
  Session* oldestWaiting = nullptr;
  size_t open = 0;
  for (const auto& session : sessions_) {
    if (session->closing || session->closeAfterFlush) continue;
    ++open;
    if (session->state != SessionState::kAwaitingLogin || checking_.contains(session->number)) continue;
    waitingFromAddress += session->address == address;
    if (oldestWaiting == nullptr) oldestWaiting = session.get();
  }
  if (waitingFromAddress >= kMaxWaitingPerAddress) {
    Log(LogLevel::kDebug, "refused %s: too many connections from it waiting to log in", address.c_str());
    return Room::kNone;
  }
  if (open < static_cast<size_t>(options_.maxConnections)) return Room::kMade;
  if (oldestWaiting == nullptr) return Room::kFull;
  Drop(*oldestWaiting, "made room: no login");
  return Room::kMade;
}

void GameServer::Receive(Session& session, double now) {
  PacketStream& link = *session.link;
  // Nothing more is read from a session that is to close once its last answer is out.
  for (int frames = 0; frames < kMaxFramesPerStep && !session.closing && !session.closeAfterFlush; ++frames) {
    if (!link.ReceiveStep()) {
      if (!link.IsConnected()) Drop(session, link.IsFailed() ? "link failed" : "closed by the client");
      return;
    }
    if (!CheckFrame(session, now)) return;
    session.lastHeard = now;
    session.probeSent = false;
    Dispatch(session, now);
  }
}

bool GameServer::CheckFrame(Session& session, double now) {
  PacketStream& link = *session.link;
  if (!link.VerifyNewestChecksum()) {
    Drop(session, "bad checksum");
    return false;
  }
  if (link.BacklogBytes() > kMaxClientFrameBytes) {
    Drop(session, "frame too large");
    return false;
  }
  if (now - session.frameWindowStart >= 1.0) {
    session.frameWindowStart = now;
    session.framesInWindow = 0;
  }
  if (++session.framesInWindow > kMaxFramesPerSecond) {
    Drop(session, "too many frames");
    return false;
  }
  return true;
}

void GameServer::Dispatch(Session& session, double now) {
  PacketStream& link = *session.link;
  while (!session.closing && !session.closeAfterFlush && link.HasData(0)) {
    uint8_t type = link.ReadType();
    if (!HandleCommand(session, type, now)) {
      Drop(session, "unknown command " + std::to_string(type));
      return;
    }
    if (!link.IsConnected()) {
      Drop(session, "malformed command " + std::to_string(type));
      return;
    }
  }
}

void GameServer::Flush(Session& session) {
  PacketStream& link = *session.link;
  if (!session.closing || session.closeAfterFlush) {
    if (link.SendLength() > 0) {
      link.ComputeChecksum();
      link.SendPending();
    } else if (link.QueuedOutput() > 0) {
      link.FlushOutgoing();
    }
  }
  if (!session.closing && link.SendLength() > kMaxUnsentBytes) Drop(session, "not reading its messages");
  if (session.closeAfterFlush) {
    session.closeAfterFlush = false;
    session.closing = true;
    someClosing_ = true;
  }
}

void GameServer::Drop(Session& session, const std::string& reason) {
  if (session.closing) return;
  session.closing = true;
  session.closeReason = reason;
  someClosing_ = true;
}

void GameServer::CloseAfterSending(Session& session, const std::string& reason) {
  session.closeAfterFlush = true;
  session.closeReason = reason;
}

void GameServer::RemoveClosedSessions() {
  // Most passes close nothing; they need not walk every session to find that out.
  if (!std::exchange(someClosing_, false)) return;
  for (auto& session : sessions_) {
    if (!session->closing) continue;
    LeaveWorld(*session);
    Log(LogLevel::kInfo, "session %d: closed (%s)", session->number, session->closeReason.c_str());
    session->link->FlushOutgoing();
    session->link->Disconnect();
  }
  std::erase_if(sessions_, [](const auto& session) { return session->closing; });
}

void GameServer::CheckIdle(Session& session, double now) {
  double silent = now - session.lastHeard;
  if (session.state == SessionState::kAwaitingLogin) {
    if (silent > kLoginTimeout && !checking_.contains(session.number)) Drop(session, "no login");
    return;
  }
  if (silent > options_.idleTimeout) {
    Drop(session, "silent too long");
  } else if (silent > options_.idleTimeout / 2 && !session.probeSent) {
    // The client sends nothing unasked; the data file check is a question it always answers.
    session.probeSent = true;
    WriteBare(*session.link, kMsgDataFileCheck);
  }
}

void GameServer::Shutdown() {
  SaveAll();
  for (auto& session : sessions_) Drop(*session, "server shutting down");
  RemoveClosedSessions();
}

size_t GameServer::PlayersInWorld() const {
  return bodies_.size();
}

Session* GameServer::SessionOfBody(uint32_t body) {
  auto found = bodies_.find(body);
  return found != bodies_.end() ? found->second : nullptr;
}

bool GameServer::SaveAll() {
  std::vector<const CharacterRecord*> playing;
  for (const auto& [body, session] : bodies_) {
    const Mobile* mobile = world_.Find(body);
    if (mobile == nullptr || !session->character) continue;
    session->character->map = mobile->map;
    session->character->x = mobile->x;
    session->character->y = mobile->y;
    playing.push_back(&*session->character);
  }
  return playing.empty() || characters_.Save(playing);
}

// ---- world ticks

double GameServer::Tick(double now) {
  auto started = std::chrono::steady_clock::now();
  const double cpuStarted = ThreadCpuSeconds();
  ++tickCount_;
  world_.StepCreatures(tickCount_);
  std::vector<Session*> playing;
  playing.reserve(bodies_.size());
  for (const auto& [body, session] : bodies_) playing.push_back(session);
  sheet_.Tick(now, playing);
  followers_.Step(tickCount_, [this](uint32_t owner) {
    Session* session = SessionOfBody(owner);
    return session != nullptr ? session->link.get() : nullptr;
  });
  world_.UpdateViews();
  Housekeeping(now);
  for (const auto& session : sessions_) CheckIdle(*session, now);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ticks_.Add(seconds);
  tickCpu_.Add(ThreadCpuSeconds() - cpuStarted);
  return seconds;
}

void GameServer::Broadcast(void (*write)(PacketStream&, uint8_t), uint8_t value) {
  for (const auto& [body, session] : bodies_) write(*session->link, value);
}

void GameServer::Housekeeping(double now) {
  int hour = static_cast<int>(now / kSecondsPerGameHour + options_.startHour) % 24;
  if (hour != hour_) {
    hour_ = hour;
    Broadcast(WriteTimeOfDay, static_cast<uint8_t>(hour));
  }
  SaveCycle(now);
  if (options_.offsetInterval > 0 && now >= nextOffsetChange_) {
    nextOffsetChange_ = now + options_.offsetInterval;
    ChangeTypeOffsets();
  }
}

void GameServer::SaveCycle(double now) {
  // Notices 1, 2 and 3 warn 300, 60 and 30 seconds ahead, as far as the interval leaves room.
  static constexpr double kLeads[] = {300.0, 60.0, 30.0};
  for (int kind = noticesSent_; kind < 3; ++kind) {
    if (kLeads[kind] >= options_.saveInterval) {
      noticesSent_ = kind + 1;
      continue;
    }
    if (now < nextSave_ - kLeads[kind]) break;
    noticesSent_ = kind + 1;
    Broadcast([](PacketStream& link, uint8_t k) { WriteServerNotice(link, k); }, static_cast<uint8_t>(kind + 1));
  }
  if (now < nextSave_) return;
  Broadcast([](PacketStream& link, uint8_t k) { WriteServerNotice(link, k); }, 4);
  bool saved = SaveAll();
  Log(saved ? LogLevel::kInfo : LogLevel::kError, "save of %zu players %s", bodies_.size(),
      saved ? "complete" : "FAILED");
  if (saved) Broadcast([](PacketStream& link, uint8_t k) { WriteServerNotice(link, k); }, 5);
  nextSave_ = now + options_.saveInterval;
  noticesSent_ = 0;
}

void GameServer::ChangeTypeOffsets() {
  typeOffset_ = static_cast<uint8_t>(typeOffset_ + 37);
  for (const auto& [body, session] : bodies_) {
    if (session->pendingIncomingOffset) continue;  // the last change is not acknowledged yet
    PacketStream& link = *session->link;
    WriteTypeOffsetChange(link, typeOffset_);
    // Everything after the change is read by the client with the new offset; the client's
    // commands switch only after its acknowledgement.
    link.SetTypeOffsets(link.IncomingTypeOffset(), typeOffset_);
    session->pendingIncomingOffset = typeOffset_;
  }
}

// ---- ViewSink

void GameServer::MobileEntered(uint32_t viewer, const Mobile& mobile, int place) {
  Session* session = SessionOfBody(viewer);
  if (session == nullptr) return;
  uint16_t word = static_cast<uint16_t>(place) | 0x8000;
  if (mobile.player) word |= 0x4000;
  // A player's guild tag stands over its name.
  const Session* owner = mobile.player ? SessionOfBody(mobile.id) : nullptr;
  WriteMobileInView(*session->link, mobile.id, static_cast<uint16_t>(mobile.type & 0xFFF), word,
                    owner != nullptr ? std::string_view(owner->guildTag) : std::string_view(), 0);
  const ObjectType* type = data_.Types() != nullptr ? data_.Types()->GetType(mobile.type) : nullptr;
  // The type word's four alignment bits cannot carry a townsperson's 100; the alignment message can.
  if (!mobile.player && type != nullptr && type->n_alng > 0 && type->n_alng <= 100)
    WriteObjectAlignment(*session->link, mobile.id, static_cast<uint8_t>(type->n_alng));
}

void GameServer::ShowTitle(Session& player) {
  const Mobile* body = world_.Find(player.bodyId);
  if (body == nullptr) return;
  for (uint32_t viewer : world_.PlayersInView(body->map, body->x, body->y)) {
    const Mobile* seer = world_.Find(viewer);
    if (viewer != body->id && seer != nullptr)
      MobileEntered(viewer, *body, ViewPlace(seer->x, seer->y, body->x, body->y));
  }
}

void GameServer::ItemEntered(uint32_t viewer, uint32_t id, int type, int place) {
  if (Session* session = SessionOfBody(viewer)) WriteItemOnGround(*session->link, id, type, place);
}

void GameServer::ObjectMoved(uint32_t viewer, uint32_t id, int place) {
  if (Session* session = SessionOfBody(viewer)) WriteObjectMoved(*session->link, id, place);
}

void GameServer::ObjectLeft(uint32_t viewer, uint32_t id) {
  if (Session* session = SessionOfBody(viewer)) WriteObjectRemoved(*session->link, id);
}

void GameServer::PositionChanged(uint32_t viewer, int map, int x, int y, bool mapChanged) {
  Session* session = SessionOfBody(viewer);
  if (session == nullptr) return;
  if (mapChanged) {
    WriteMapChange(*session->link, map);
    WriteMusic(*session->link, static_cast<uint16_t>(map + 1));
  }
  WritePlayerPosition(*session->link, x, y);
}

void GameServer::ChunkBlockChanged(uint32_t viewer, const std::array<int32_t, 9>& ids) {
  if (Session* session = SessionOfBody(viewer)) WriteChunkBlock(*session->link, ids);
}

}  // namespace server
