// morvane-server-load: the local server under a crowd of players.
//
// A child process runs the server's own loop (GameServer::Step on the monotonic clock, as
// morvane-server does) on a made-up open world, or on a data set given with --data; this process
// plays scripted clients over loopback that log in, create a character, then walk and chat for a
// bounded time. The report gives the server's world tick times over the playing phase, the share
// of one core its loop used, and its memory (the child's own, so the clients' links do not count).
//
//   morvane-server-load [--players N] [--seconds S] [--save-interval S] [--data GAME_FOLDER]
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "net/commands.h"
#include "net/wire_constants.h"
#include "server/database.h"
#include "server/game_server.h"
#include "server/log.h"
#include "server/options.h"
#include "server/server_clock.h"
#include "server/world_data.h"
#include "support/scripted_peer.h"

namespace {

constexpr int kMaxPlayers = 1000;  // the server's own session limit
constexpr double kMaxSeconds = 300;
// A player acts four times a second (the server allows eight steps), says something nearby every
// twelfth action and something to everyone every eightieth.
constexpr double kActionSeconds = 0.25;
constexpr int kNearbyChatEvery = 12;
constexpr int kServerWideChatEvery = 80;
// Each player walks out along its own heading and back, so the crowd at the start spreads out
// and gathers again; every fourth step goes a random way.
constexpr int kLegSteps = 20;
// How long the server may take to start, and to save and report after being told to stop.
constexpr int kStartTimeoutMs = 20000;
constexpr int kReportTimeoutMs = 60000;

struct LoadOptions {
  int players = 200;
  double seconds = 25;
  double saveInterval = 10;
  std::string gameFolder;
};

// What the server process reports at the end, written whole into the pipe.
struct ServerReport {
  size_t ticks = 0;
  double medianTick = 0;
  double worstTick = 0;
  double worstTickOverall = 0;  // including the logins
  double medianTickCpu = 0;     // the same ticks in the loop thread's CPU time
  double worstTickCpu = 0;
  double cpuSeconds = 0;  // over the playing phase
  double wallSeconds = 0;
  long rssStartKb = 0;  // listening, nobody connected
  long rssFullKb = 0;   // every player in the world
  long rssEndKb = 0;    // after the playing phase, before the shutdown
  long rssPeakKb = 0;
  size_t playersAtEnd = 0;
};

volatile std::sig_atomic_t gMeasure = 0;
volatile std::sig_atomic_t gStop = 0;

void OnMeasure(int) {
  gMeasure = 1;
}

void OnStop(int) {
  gStop = 1;
}

// A field of /proc/PID/status in kB ("VmRSS", "VmHWM"), or -1.
long StatusKb(const std::string& status, const char* field) {
  std::ifstream in(status);
  std::string line;
  std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
  return -1;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool WriteAll(int descriptor, const void* bytes, size_t length) {
  const auto* at = static_cast<const char*>(bytes);
  while (length > 0) {
    ssize_t written = write(descriptor, at, length);
    if (written <= 0) return false;
    at += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

bool ReadAll(int descriptor, void* bytes, size_t length, int timeoutMs) {
  auto* at = static_cast<char*>(bytes);
  while (length > 0) {
    if (!WaitReadable(descriptor, timeoutMs)) return false;
    ssize_t got = read(descriptor, at, length);
    if (got <= 0) return false;
    at += got;
    length -= static_cast<size_t>(got);
  }
  return true;
}

// ---- the server process

// An open field around the start with walls here and there, wandering creatures and placed
// objects, so that views fill with every kind of thing the server tracks.
void BuildOpenWorld(server::WorldData& data) {
  const server::Placement start = data.Start();
  for (int cy = 0; cy < server::kMapChunks; ++cy)
    for (int cx = 0; cx < server::kMapChunks; ++cx) data.SetChunk(0, cx, cy, (cx * 31 + cy * 7) % 2048);
  uint32_t random = 12345;
  auto next = [&random](int range) {
    random = random * 1103515245u + 12345u;
    return static_cast<int>((random >> 16) % static_cast<uint32_t>(range));
  };
  constexpr int kSpread = 120;
  for (int i = 0; i < 400; ++i)
    data.SetBlocked(0, start.x + next(2 * kSpread) - kSpread, start.y + next(2 * kSpread) - kSpread, true);
  data.SetBlocked(0, start.x, start.y, false);
  for (int i = 0; i < 300; ++i) {
    server::Placement home{0, start.x + next(2 * kSpread) - kSpread, start.y + next(2 * kSpread) - kSpread, 1100};
    if (data.Walkable(0, home.x, home.y)) data.MutableCreatures().push_back({home, 4, "Wanderer"});
  }
  for (int i = 0; i < 2000; ++i)
    data.MutableObjects().push_back(
        {0, start.x + next(2 * kSpread) - kSpread, start.y + next(2 * kSpread) - kSpread, 700});
}

ServerReport Report(const server::GameServer& game, size_t firstTick, double cpuAtStart, double wallAtStart, double now,
                    long rssStart, long rssFull) {
  server::TickStatistics playing = game.Ticks().Since(firstTick);
  ServerReport report;
  report.ticks = playing.Count();
  report.medianTick = playing.Median();
  report.worstTick = playing.Worst();
  report.worstTickOverall = game.Ticks().Worst();
  server::TickStatistics playingCpu = game.TickCpu().Since(firstTick);
  report.medianTickCpu = playingCpu.Median();
  report.worstTickCpu = playingCpu.Worst();
  report.cpuSeconds = CpuSeconds() - cpuAtStart;
  report.wallSeconds = now - wallAtStart;
  report.rssStartKb = rssStart;
  report.rssFullKb = rssFull;
  report.rssEndKb = StatusKb("/proc/self/status", "VmRSS");
  report.rssPeakKb = StatusKb("/proc/self/status", "VmHWM");
  report.playersAtEnd = game.PlayersInWorld();
  return report;
}

// Runs the server until told to stop (or its own deadline passes), then reports into the pipe.
int RunServer(const LoadOptions& load, int pipeOut) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  std::signal(SIGUSR1, OnMeasure);
  std::signal(SIGTERM, OnStop);
  std::signal(SIGPIPE, SIG_IGN);
  char pattern[] = "/tmp/morvane-server-load-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) return 1;
  server::SetLogLevel(server::LogLevel::kWarning);
  server::Options options;
  options.port = 0;
  options.saveInterval = load.saveInterval;
  options.gameFolder = load.gameFolder;
  options.databasePath = std::string(folder) + "/server.db";
  server::Database db;
  server::WorldData data;
  std::string error = load.gameFolder.empty() ? std::string() : server::ResolveDefaults(options);
  if (error.empty()) error = db.Open(options.databasePath);
  if (error.empty() && !load.gameFolder.empty()) error = data.Load(options.gameFolder + "/Data/" + options.serverName);
  if (load.gameFolder.empty()) {
    options.serverName = "Load";
    BuildOpenWorld(data);
  }
  uint16_t port = 0;
  int result = 1;
  {
    server::GameServer game(options, db, data);
    if (error.empty()) error = game.Listen();
    if (!error.empty()) std::fprintf(stderr, "server: %s\n", error.c_str());
    port = error.empty() ? game.Port() : 0;
    WriteAll(pipeOut, &port, sizeof port);
    if (port != 0) {
      server::ServerClock clock;
      const long rssStart = StatusKb("/proc/self/status", "VmRSS");
      long rssFull = 0;
      size_t firstTick = 0;
      double cpuAtStart = 0, wallAtStart = 0;
      bool measuring = false;
      const double deadline = kMaxSeconds * 2;
      while (gStop == 0 && clock.Now() < deadline) {
        game.Step(clock.Now(), 20);
        if (gMeasure != 0 && !measuring) {
          measuring = true;
          firstTick = game.Ticks().Count();
          cpuAtStart = CpuSeconds();
          wallAtStart = clock.Now();
          rssFull = StatusKb("/proc/self/status", "VmRSS");
        }
      }
      ServerReport report = Report(game, firstTick, cpuAtStart, wallAtStart, clock.Now(), rssStart, rssFull);
      game.Shutdown();
      result = WriteAll(pipeOut, &report, sizeof report) ? 0 : 1;
    }
  }
  std::filesystem::remove_all(folder);
  return result;
}

// ---- the players

class Player {
public:
  Player(int index, uint16_t port) : index_(index), port_(port) {}

  // Connects, logs in with a ticket of its own and creates a character in slot 0.
  bool Enter() {
    if (!client_.Connect(port_) || !client_.Login("load-player-" + std::to_string(index_), "0011223344550000"))
      return false;
    if (!client_.ReceiveFrame()) return false;
    Discard();
    std::string name = "Walker " + std::to_string(index_);
    WriteCreateCharacter(client_.Link(), 0, name, static_cast<uint8_t>(index_ % 4), static_cast<uint8_t>(index_ % 16),
                         10, 5, 5, 5);
    return client_.SendFrame();
  }

  // One step, now and then a line of chat.
  void Act() {
    PacketStream& link = client_.Link();
    WriteMove(link, NextDirection());
    ++actions_;
    if (actions_ % kNearbyChatEvery == 0) WriteChatSay(link, 1, "hello from walker " + std::to_string(index_));
    if (actions_ % kServerWideChatEvery == 0) WriteChatSay(link, 2, "anyone up for the caves?");
    client_.SendFrame();
  }

  // Reads and throws away every frame that has arrived.
  void Receive() {
    while (client_.Link().IsConnected() && client_.ReceiveFrame(0)) {
      ++frames_;
      Discard();
    }
  }

  int Socket() { return client_.Link().Socket().Handle(); }
  bool Connected() { return client_.Link().IsConnected(); }
  long Frames() const { return frames_; }
  void Leave() { client_.Link().Disconnect(); }

private:
  void Discard() {
    PacketStream& link = client_.Link();
    while (link.IsConnected() && link.HasData(1)) link.ReadByte();
  }

  uint8_t NextDirection() {
    random_ = random_ * 1103515245u + 12345u + static_cast<uint32_t>(index_);
    if (actions_ % 4 == 3) return static_cast<uint8_t>((random_ >> 16) % 8 + 1);
    int heading = index_ % 8;
    bool outward = (actions_ / kLegSteps) % 2 == 0;
    return static_cast<uint8_t>((outward ? heading : (heading + 4) % 8) + 1);
  }

  int index_;
  uint16_t port_;
  ScriptedClient client_;
  long actions_ = 0;
  long frames_ = 0;
  uint32_t random_ = 1;
};

using Players = std::vector<std::unique_ptr<Player>>;

// Waits at most timeoutMs for any player's bytes and reads what came.
void ReceiveAll(Players& players, int timeoutMs) {
  std::vector<pollfd> fds;
  fds.reserve(players.size());
  for (auto& player : players) fds.push_back({player->Socket(), POLLIN, 0});
  if (poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
  for (size_t i = 0; i < fds.size(); ++i)
    if (fds[i].revents != 0) players[i]->Receive();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Every player acts on its own beat (spread over the interval) until the time is up.
void Play(Players& players, double seconds) {
  auto start = std::chrono::steady_clock::now();
  std::vector<double> due(players.size());
  for (size_t i = 0; i < players.size(); ++i)
    due[i] = kActionSeconds * static_cast<double>(i) / static_cast<double>(players.size());
  while (Seconds(start) < seconds) {
    double now = Seconds(start);
    double next = now + kActionSeconds;
    for (size_t i = 0; i < players.size(); ++i) {
      if (due[i] <= now && players[i]->Connected()) {
        players[i]->Act();
        due[i] += kActionSeconds;
      }
      next = std::min(next, due[i]);
    }
    ReceiveAll(players, std::max(0, static_cast<int>((next - Seconds(start)) * 1000)));
  }
}

void PrintReport(const LoadOptions& load, const ServerReport& r, double loginSeconds, size_t entered, size_t connected,
                 long frames) {
  std::printf("morvane-server-load: %d players, %.0f s of walking and chatting (save every %.0f s)\n", load.players,
              load.seconds, load.saveInterval);
  std::printf("  logins and creations: %zu of %d in %.2f s; still connected at the end: %zu; in the world: %zu\n",
              entered, load.players, loginSeconds, connected, r.playersAtEnd);
  std::printf("  world tick (%zu ticks): median %.3f ms, worst %.3f ms (worst including the logins %.3f ms)\n", r.ticks,
              r.medianTick * 1e3, r.worstTick * 1e3, r.worstTickOverall * 1e3);
  std::printf("  world tick in the loop's CPU time: median %.3f ms, worst %.3f ms\n", r.medianTickCpu * 1e3,
              r.worstTickCpu * 1e3);
  std::printf("  server loop CPU: %.2f s in %.2f s (%.1f %% of one core)\n", r.cpuSeconds, r.wallSeconds,
              r.wallSeconds > 0 ? 100 * r.cpuSeconds / r.wallSeconds : 0.0);
  std::printf(
      "  server memory (VmRSS): %.1f MB listening, %.1f MB with every player in, %.1f MB at the end, peak %.1f MB\n",
      r.rssStartKb / 1024.0, r.rssFullKb / 1024.0, r.rssEndKb / 1024.0, r.rssPeakKb / 1024.0);
  if (entered > 0)
    std::printf("  per player: %.1f kB\n",
                static_cast<double>(r.rssFullKb - r.rssStartKb) / static_cast<double>(entered));
  std::printf("  frames received by the players: %ld\n", frames);
}

int RunPlayers(const LoadOptions& load, pid_t server, int pipeIn) {
  uint16_t port = 0;
  if (!ReadAll(pipeIn, &port, sizeof port, kStartTimeoutMs) || port == 0) {
    std::fprintf(stderr, "morvane-server-load: the server did not start\n");
    return 1;
  }
  Players players;
  auto loginStart = std::chrono::steady_clock::now();
  size_t entered = 0;
  for (int i = 0; i < load.players; ++i) {
    players.push_back(std::make_unique<Player>(i, port));
    entered += players.back()->Enter();
    ReceiveAll(players, 0);
  }
  double loginSeconds = Seconds(loginStart);
  // A moment for the last views to fill before the measured phase.
  for (int i = 0; i < 20; ++i) ReceiveAll(players, 10);
  kill(server, SIGUSR1);
  Play(players, load.seconds);
  kill(server, SIGTERM);
  size_t connected = 0;
  long frames = 0;
  for (auto& player : players) {
    connected += player->Connected();
    frames += player->Frames();
  }
  ServerReport report;
  bool reported = ReadAll(pipeIn, &report, sizeof report, kReportTimeoutMs);
  for (auto& player : players) player->Leave();
  if (!reported) {
    std::fprintf(stderr, "morvane-server-load: the server did not report\n");
    return 1;
  }
  PrintReport(load, report, loginSeconds, entered, connected, frames);
  return entered == static_cast<size_t>(load.players) && connected == entered ? 0 : 1;
}

bool ParseLoadOptions(int argc, char** argv, LoadOptions& load) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    const char* value = argv[i + 1];
    if (option == "--players") {
      load.players = std::atoi(value);
    } else if (option == "--seconds") {
      load.seconds = std::atof(value);
    } else if (option == "--save-interval") {
      load.saveInterval = std::atof(value);
    } else if (option == "--data") {
      load.gameFolder = value;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && load.players >= 1 && load.players <= kMaxPlayers && load.seconds > 0 &&
         load.seconds <= kMaxSeconds && load.saveInterval > 0;
}

}  // namespace

int main(int argc, char** argv) {
  LoadOptions load;
  if (!ParseLoadOptions(argc, argv, load)) {
    std::fprintf(stderr,
                 "usage: morvane-server-load [--players 1..%d] [--seconds 1..%.0f] [--save-interval S] "
                 "[--data GAME_FOLDER]\n",
                 kMaxPlayers, kMaxSeconds);
    return 2;
  }
  // The players' sockets and the server's together stay well within the limit.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
  setrlimit(RLIMIT_NOFILE, &files);
  int channel[2];
  if (pipe(channel) != 0) return 1;
  pid_t server = fork();
  if (server < 0) return 1;
  if (server == 0) {
    close(channel[0]);
    _exit(RunServer(load, channel[1]));
  }
  close(channel[1]);
  int result = RunPlayers(load, server, channel[0]);
  kill(server, SIGTERM);
  int status = 0;
  waitpid(server, &status, 0);
  return result;
}
