// The first journey of a player, end to end: the real client on the headless backend, in real
// time, against the real morvane-server started as a child process on loopback, both on the demo
// data set. The first run goes from the title screen through the character list and creation into
// the world and walks; the second run, in the same game folder against the same database, enters
// the world with the character made in the first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "audio/components.h"
#include "audio/music_manager.h"
#include "datagen/data_set.h"
#include "datagen/world/type_catalogue.h"
#include "files/chat_log.h"
#include "files/components.h"
#include "files/settings.h"
#include "gui/base_gump.h"
#include "gui/components.h"
#include "gui/edit_box_gump.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/hyper_link_button.h"
#include "gui/message_box_gump.h"
#include "gui/range_box_gump.h"
#include "gui/range_gump.h"
#include "gui/scroll_bar.h"
#include "gui/shape_button.h"
#include "gui/text_input_gump.h"
#include "net/chat_channels.h"
#include "net/client_services.h"
#include "net/commands.h"
#include "net/components.h"
#include "net/wire_layout.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "render/tile_blit.h"
#include "screens/auto_map.h"
#include "screens/buy_sell_gump.h"
#include "screens/character_creation.h"
#include "screens/character_slot.h"
#include "screens/chat_box_gump.h"
#include "screens/class_button_gump.h"
#include "screens/components.h"
#include "screens/connection_menu.h"
#include "screens/container_gui.h"
#include "screens/creation_state.h"
#include "screens/credits.h"
#include "screens/game_gui.h"
#include "screens/guild_gui.h"
#include "screens/guild_member_list.h"
#include "screens/help_screen.h"
#include "screens/object_box_gump.h"
#include "screens/options_box_gump.h"
#include "screens/shop_gump.h"
#include "screens/shop_list_item_gump.h"
#include "screens/text_view_gump.h"
#include "screens/title_screen.h"
#include "shell/components.h"
#include "shell/system_services.h"
#include "support/client_harness.h"
#include "support/scripted_peer.h"
#include "support/server_messages.h"
#include "world/camera.h"
#include "world/chunk_database.h"
#include "world/components.h"
#include "world/object_database_manager.h"
#include "world/object_type_manager.h"
#include "world/reveal_file.h"
#include "world/skill_manager.h"
#include "world/world_maps.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each step of the journey gets this long; the whole journey takes a few seconds.
constexpr double kStepSeconds = 5.0;
// Open accounts: any ticket makes one. It is never printed, not even in a failure message.
constexpr char kTicket[] = "journey-ticket-7f3a";
constexpr char kName[] = "Wayfarer";
constexpr int32_t kFigure = 4;
constexpr int32_t kProfession = 2;
constexpr int32_t kRaisedAttribute = 2;
constexpr std::array<int32_t, 4> kAttributes = {5, 5, 7, 5};
// The view reaches this many tiles from the player's own in each direction.
constexpr int32_t kViewRadius = 10;

Clock::time_point Deadline(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

struct Place {
  int32_t map = -1;
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << place.map << " (" << place.x << ", " << place.y << ")";
}

std::filesystem::path ServerProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return self.parent_path().parent_path() / "server/morvane-server";
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// morvane-server as a child process with its log in a file. The child dies with this process
// even when the test program is killed, and the destructor ends it in every other case.
class ServerProcess {
public:
  ServerProcess(const std::string& gameFolder, const std::string& database, std::string logPath)
      : logPath_(std::move(logPath)) {
    const std::string program = ServerProgram().string();
    std::vector<std::string> arguments = {program, "--data", gameFolder, "--db", database, "--listen", "127.0.0.1:0"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The log of an earlier server must not be read as this one's.
    std::error_code ignored;
    std::filesystem::remove(logPath_, ignored);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) RunChild(parent, argv.data());
  }
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The port the server names in its log once it listens; 0 when it did not within the time.
  int WaitForPort() {
    static const std::regex kListening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    const Clock::time_point end = Deadline(kStepSeconds);
    while (Clock::now() < end && Running()) {
      std::smatch match;
      const std::string log = Log();
      if (std::regex_search(log, match, kListening)) return std::stoi(match[1].str());
      usleep(10000);
    }
    return 0;
  }

  std::string Log() const { return ReadWholeFile(logPath_); }

  // Every place the log says a character entered the world at, in order.
  std::vector<Place> Entries() const {
    static const std::regex kEntered("entered the world at ([0-9]+) \\((-?[0-9]+), (-?[0-9]+)\\)");
    std::vector<Place> places;
    const std::string log = Log();
    for (std::sregex_iterator it(log.begin(), log.end(), kEntered), end; it != end; ++it) {
      places.push_back(Place{std::stoi((*it)[1].str()), std::stoi((*it)[2].str()), std::stoi((*it)[3].str())});
    }
    return places;
  }

  bool Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }

  // Asks the server to stop (it saves the players on the way out); a server that does not exit
  // within the step's time is killed. True when it exited by itself.
  bool Stop() {
    if (pid_ <= 0) return true;
    kill(pid_, SIGTERM);
    const Clock::time_point end = Deadline(kStepSeconds);
    int status = 0;
    while (Clock::now() < end) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      }
      usleep(5000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return false;
  }

private:
  // Only calls that are safe between fork and exec.
  [[noreturn]] void RunChild(pid_t parent, char* const* argv) const {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(126);
    const int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (log >= 0) {
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
      close(log);
    }
    execv(argv[0], argv);
    _exit(127);
  }

  std::string logPath_;
  pid_t pid_ = -1;
};

// What the server's layouts ask of a reader, answered from the client's own type table: both
// ends stand on the same data set.
class DataSetContext final : public wire::LayoutContext {
public:
  bool IsStackableType(int64_t type) const override {
    return gObjectTypeManager != nullptr && gObjectTypeManager->IsStackable(static_cast<int32_t>(type));
  }
  int TypeFamily(int64_t type) const override {
    const ObjectType* found =
        gObjectTypeManager != nullptr ? gObjectTypeManager->GetType(static_cast<int32_t>(type)) : nullptr;
    return found != nullptr ? found->fam : 0;
  }
};

// A second player the test plays by hand over its own connection to the server program: it logs
// in, creates its character and keeps every message the server sends it.
class ScriptedPlayer {
public:
  bool Connect(int port, const char* ticket) {
    return client.Connect(static_cast<uint16_t>(port)) && client.Login(ticket, "00112233445A0000");
  }
  void Create(const char* name) {
    WriteCreateCharacter(client.Link(), 0, name, 0, 0, 10, 5, 5, 5);
    client.SendFrame();
  }
  // Reads every frame that has arrived; never waits.
  void Poll() {
    PacketStream& link = client.Link();
    while (link.IsConnected() && WaitReadable(link.Socket().Handle(), 0) && client.ReceiveFrame(50)) {
      std::vector<server_test::ServerMessage> messages = server_test::ReadServerMessages(link, DataSetContext());
      inbox.insert(inbox.end(), messages.begin(), messages.end());
    }
  }
  const server_test::ServerMessage* Last(uint8_t type) const {
    for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
      if (it->type == type) return &*it;
    return nullptr;
  }
  // Whether a chat line of the channel holding text arrived.
  bool Heard(uint8_t channel, const std::string& text) const {
    for (const server_test::ServerMessage& m : inbox)
      if (m.type == kMsgChatLine && m.values[0] == channel && m.texts[0] == text) return true;
    return false;
  }
  uint32_t Body() const { return static_cast<uint32_t>(Last(kMsgWorldEntry)->values[1]); }
  void Send() { client.SendFrame(); }

  ScriptedClient client;
  std::vector<server_test::ServerMessage> inbox;
};

class JourneyTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(ServerProgram())) << ServerProgram() << " is not built";
    ASSERT_TRUE(datagen::WriteDataSet(Folder(), datagen::kDefaultServerName));
    harness.WriteSettingsFile({{"FullScreen", "0"}, {"MusicOn", "0"}});
    harness.Platform().UseRealTime(true);
  }

  void TearDown() override {
    if (HasFailure()) PrintWhatHappened();
    harness.Stop();
    server_.reset();
  }

  // The client's last trace lines (any with the ticket left out) and the server's log.
  void PrintWhatHappened() const {
    const std::vector<std::string>& traces = harness.Traces();
    std::fprintf(stderr, "---- the client's last trace lines\n");
    for (size_t i = traces.size() > 40 ? traces.size() - 40 : 0; i < traces.size(); ++i) {
      if (traces[i].find(kTicket) == std::string::npos) std::fprintf(stderr, "%s\n", traces[i].c_str());
    }
    if (server_ != nullptr) std::fprintf(stderr, "---- server log\n%s", server_->Log().c_str());
  }

  const std::string& Folder() const { return harness.Folder().Path(); }

  // A fresh server on the game folder's database; false when it did not come up listening.
  bool StartServer() {
    server_.reset();
    server_ = std::make_unique<ServerProcess>(Folder(), Folder() + "/server.db", Folder() + "/server.log");
    port_ = server_->WaitForPort();
    return port_ > 0;
  }

  void StartClient() { harness.Start(std::string(kTicket) + " 127.0.0.1 " + std::to_string(port_)); }

  // Runs the client's main loop until the condition holds; false when the step's time ran out or
  // the client ended first.
  bool RunUntil(const std::function<bool()>& done, double seconds = kStepSeconds) {
    const Clock::time_point end = Deadline(seconds);
    while (!done()) {
      if (Clock::now() > end || harness.App() == nullptr || harness.App()->quit != 0) return done();
      harness.Steps(1);
    }
    return true;
  }

  // ---- input as the window system delivers it

  void PressKey(uint32_t virtualKey) { harness.Platform().PushMessage(kMsgKeyDown, virtualKey); }
  void ReleaseKey(uint32_t virtualKey) { harness.Platform().PushMessage(kMsgKeyUp, virtualKey); }
  void TypeCharacter(char c) {
    const uint32_t key = c >= 'a' && c <= 'z' ? static_cast<uint32_t>(c - 'a' + 'A') : static_cast<uint32_t>(c);
    PressKey(key);
    harness.Platform().PushMessage(kMsgChar, static_cast<uint8_t>(c));
    ReleaseKey(key);
  }
  void ClickControl(const BaseGump* control) { harness.Click(control->ScreenX() + 2, control->ScreenY() + 2); }
  void DoubleClick(int32_t x, int32_t y) {
    HeadlessPlatform& platform = harness.Platform();
    platform.PushMouse(kMsgMouseMove, x, y);
    platform.PushMouse(kMsgLButtonDown, x, y, kMouseLeftHeld);
    platform.PushMouse(kMsgLButtonUp, x, y);
    platform.PushMouse(kMsgLButtonDblClk, x, y, kMouseLeftHeld);
    platform.PushMouse(kMsgLButtonUp, x, y);
  }
  void DoubleClickSlot(int32_t slot) {
    int32_t x = 0;
    int32_t y = 0;
    ConnectionMenu::SlotCentre(slot, x, y);
    DoubleClick(x, y);
  }

  // ---- the steps of a run

  // The title picture, left with a key, then the console's connection ends in the server's list.
  void ReachCharacterList() {
    ASSERT_TRUE(RunUntil([] { return gTitleScreen != nullptr; })) << "the title screen never showed";
    harness.Key(VK_SPACE);
    // Well before the title's own three seconds run out.
    ASSERT_TRUE(RunUntil([] { return gTitleScreen == nullptr; }, 1.5)) << "a key did not leave the title screen";
    ASSERT_TRUE(RunUntil([] { return gConnectionMenu != nullptr && gConnectionMenu->waiting == 0; }))
        << "the character list never arrived";
  }

  void CreateCharacterInSlot(int32_t slot) {
    DoubleClickSlot(slot);
    ASSERT_TRUE(RunUntil([] { return gCharacterCreation != nullptr; })) << "double click did not open creation";
    CharacterCreation* form = gCharacterCreation;
    ASSERT_EQ(form->slot, slot);
    for (const char c : std::string_view(kName)) {
      const size_t typed = std::strlen(gCreationState.name.data());
      TypeCharacter(c);
      ASSERT_TRUE(RunUntil([typed] { return std::strlen(gCreationState.name.data()) == typed + 1; }))
          << "the name box did not take '" << c << "'";
    }
    ASSERT_STREQ(gCreationState.name.data(), kName);
    ClickControl(form->figures[kFigure]);
    ASSERT_TRUE(RunUntil([] { return gCreationState.figure == kFigure; })) << "the figure was not chosen";
    ClickControl(form->professions[kProfession]);
    ASSERT_TRUE(RunUntil([] { return gCreationState.profession == kProfession; })) << "no profession chosen";
    for (int32_t point = 1; point <= 2; ++point) {
      ClickControl(form->plus[kRaisedAttribute]);
      ASSERT_TRUE(RunUntil([point] { return gCreationState.Attribute(kRaisedAttribute) == kAttributeBase + point; }))
          << "attribute " << kRaisedAttribute << " was not raised";
    }
    ASSERT_TRUE(RunUntil([form] { return form->connect->hidden == 0; })) << "CONNECT stayed hidden";
    ClickControl(form->connect);
  }

  // The world entry: the in-game screen, the camera on the place the server put the character at,
  // the chunk block around it, the mobiles in view and the character's status.
  void CheckWorldEntry(const char* run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(RunUntil([] { return GameGUI::Current() != nullptr; })) << "the world entry never arrived";
    ASSERT_TRUE(RunUntil([this] { return server_->Entries().size() == 1; })) << "the server logged no entry";
    const Place entered = server_->Entries().back();
    EXPECT_EQ(Here(), entered);
    ASSERT_TRUE(RunUntil([] { return gCamera->ChunkBlock()[4] != 0 && GameGUI::Current()->player.attributes[0] != 0; }))
        << "no chunk block or status after the entry";
    EXPECT_NE(gChunkDatabase->GetChunk(gCamera->ChunkBlock()[4]), nullptr) << "the centre chunk is not in our data";
    const int32_t body = gObjectDatabaseManager->PlayerBody();
    ASSERT_TRUE(RunUntil([body] { return gObjectDatabaseManager->TestObjectFlags(body, kObjectMobile) != 0; }))
        << "the player's own mobile was not shown";
    EXPECT_EQ(gObjectDatabaseManager->GetObjectType(body), kCreationFigures[kFigure].type);
    // The creatures near the start come into view at the server's next view update.
    ASSERT_TRUE(RunUntil([] { return OtherMobileInView() != 0; })) << "no other mobile came into view";
    const int32_t other = OtherMobileInView();
    EXPECT_LE(std::abs(gObjectDatabaseManager->GetObjectX(other) - entered.x), kViewRadius);
    EXPECT_LE(std::abs(gObjectDatabaseManager->GetObjectY(other) - entered.y), kViewRadius);
    EXPECT_GT(gObjectDatabaseManager->GetObjectType(other), 0);
    const PlayerRecord& status = GameGUI::Current()->player;
    for (size_t i = 0; i < kAttributes.size(); ++i) EXPECT_EQ(status.attributes[i * 2], kAttributes[i]) << i;
  }

  // A mobile other than the player's own body in the object database, or 0.
  static int32_t OtherMobileInView() {
    const ObjectDatabaseManager& objects = *gObjectDatabaseManager;
    for (int32_t slot = objects.Head(); slot != 0; slot = objects.Slot(slot).next) {
      const WorldObject& object = objects.Slot(slot);
      if (object.id != 0 && object.id != objects.PlayerBody() && (object.flags & kObjectMobile) != 0) return object.id;
    }
    return 0;
  }

  static Place Here() { return Place{gCamera->PlayerMap(), gCamera->PlayerX(), gCamera->PlayerY()}; }

  // Holds each arrow key in turn until the server moves the player; false when none did.
  bool WalkOneWay() {
    const Place start = Here();
    for (const uint32_t key : {VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT}) {
      PressKey(key);
      const bool moved = RunUntil([start] { return !(Here() == start); }, 2.0);
      ReleaseKey(key);
      if (moved) return true;
    }
    return false;
  }

  // The server answers in order, so once the answer to a name request sent now is in, so is the
  // answer to every move sent before it.
  bool AwaitServerAnswers() {
    const int32_t body = gObjectDatabaseManager->PlayerBody();
    harness.Steps(1);  // the key release is taken in before anything more is sent
    gObjectDatabaseManager->SetObjectName(body, "");
    WriteNameRequest(gClientServices->Link(), static_cast<uint32_t>(body));
    return RunUntil([body] { return std::string_view(gObjectDatabaseManager->GetObjectName(body)) == kName; });
  }

  void LeaveWithAltX() {
    harness.Key('X', true);
    ASSERT_TRUE(RunUntil([this] { return harness.App()->quit != 0; })) << "Alt+X did not quit";
    harness.Stop();
  }

  // The ticket stays out of every trace line and log.
  void CheckTicketNeverWritten() {
    for (const std::string& line : harness.Traces()) EXPECT_EQ(line.find(kTicket), std::string::npos) << line;
    EXPECT_EQ(server_->Log().find(kTicket), std::string::npos) << "the server logged the ticket";
    EXPECT_EQ(harness.Folder().ReadFile("Morvane.log").find(kTicket), std::string::npos) << "the run log has it";
  }

  // ---- a modal box's own loop runs inside one step, so its answers are given from its frames

  struct ModalAnswer {
    std::function<bool()> ready;
    std::function<void()> give;
  };
  void AnswerModalBoxes() {
    harness.Platform().onFramePresented = [this] {
      // A modal frame takes in every waiting message before it handles the first, and a key sees
      // the last character typed: one key a frame.
      if (!modalTyping.empty()) {
        TypeCharacter(modalTyping.front());
        modalTyping.pop_front();
        return;
      }
      if (modalAnswers.empty() || !modalAnswers.front().ready()) return;
      const std::function<void()> give = modalAnswers.front().give;
      modalAnswers.pop_front();
      give();
    };
  }
  // The active text prompt starting with prompt gets its field emptied, then text and Enter.
  void AnswerPrompt(const char* prompt, const char* text) {
    modalAnswers.push_back(
        {[prompt] {
           const BaseGump* active = gGuiEventDispatcher->ActiveGump();
           return active != nullptr && active->id == TextInputGump::kId && MessageBoxGump::Current() == nullptr &&
                  std::string_view(static_cast<const TextInputGump*>(active)->prompt).starts_with(prompt);
         },
         [this, text] {
           modalTyping.assign(GuildGUI::kNameLength, '\b');
           for (const char c : std::string_view(text)) modalTyping.push_back(c);
           modalTyping.push_back('\r');
         }});
  }
  // The active Yes/No box with exactly this question gets the Y key.
  void AnswerYes(std::string question) {
    modalAnswers.push_back({[question] {
                              const MessageBoxGump* box = MessageBoxGump::Current();
                              return box != nullptr && gGuiEventDispatcher->ActiveGump() == box &&
                                     box->Text() == question;
                            },
                            [this] { PressKey('Y'); }});
  }
  // Whether one of the text view's last lines is this one.
  static bool Shown(const std::string& line) {
    const TextViewGump* view = GameGUI::Current() != nullptr ? GameGUI::Current()->TextView() : nullptr;
    for (int32_t back = 0; view != nullptr && back < TextViewGump::kSmallLines; ++back)
      if (line == view->Line(back)) return true;
    return false;
  }
  // The view cell of an object, relative to the player's body at the centre.
  static bool CellOf(int32_t id, int32_t& column, int32_t& row) {
    ObjectDatabaseManager& objects = *gObjectDatabaseManager;
    const int32_t body = objects.PlayerBody();
    column = objects.GetObjectX(id) - objects.GetObjectX(body) + Camera::kCentre;
    row = objects.GetObjectY(id) - objects.GetObjectY(body) + Camera::kCentre;
    return !(column == Camera::kCentre && row == Camera::kCentre) && column >= 0 && row >= 0 &&
           column < Camera::kViewSide && row < Camera::kViewSide;
  }

  // ---- things in hand

  static ContainerGUI* Window(int32_t container) { return ContainerGUI::Find(GameGUI::Current(), container); }
  static ContainerGUI* Backpack() { return Window(gObjectDatabaseManager->PlayerCharacter()); }
  // The first open window other than the backpack.
  static ContainerGUI* OtherWindow() {
    for (BaseGump* child = GameGUI::Current()->FirstChild(); child != nullptr; child = child->NextSibling()) {
      if (child->id != ContainerGUI::kId) continue;
      auto* window = static_cast<ContainerGUI*>(child);
      if (!window->IsBackpack()) return window;
    }
    return nullptr;
  }
  // The listed item of the type, or 0.
  static int32_t ItemOfType(const ContainerGUI* window, int32_t type, int32_t other = 0) {
    for (int32_t i = 0; window != nullptr && i < window->ItemCount(); ++i) {
      const int32_t id = window->ItemObject(i);
      if (id != other && gObjectDatabaseManager->GetObjectType(id) == type) return id;
    }
    return 0;
  }
  // A screen point on an opaque pixel of the item's icon in its window.
  static std::pair<int32_t, int32_t> ItemPoint(const ContainerGUI& window, int32_t id) {
    const ObjectType* type = gObjectTypeManager->GetType(gObjectDatabaseManager->GetObjectType(id));
    const uint8_t* pixels = type != nullptr ? TilePixels(type->icon) : nullptr;
    int32_t px = 8, py = 8;
    for (int32_t i = 0; pixels != nullptr && i < kTilePixels; ++i) {
      if (pixels[i] == 254) continue;
      px = i % kTileSide;
      py = i / kTileSide;
      if (px >= 4 && px < 12 && py >= 4 && py < 12) break;  // well inside the icon when it can be
    }
    return {window.rect.left + ContainerGUI::kItemLeft + gObjectDatabaseManager->GetObjectX(id) + px,
            window.rect.top + ContainerGUI::kItemTop + gObjectDatabaseManager->GetObjectY(id) + py};
  }
  static std::pair<int32_t, int32_t> WindowPoint(const ContainerGUI& window, int32_t x, int32_t y) {
    return {window.rect.left + x, window.rect.top + y};
  }
  static std::pair<int32_t, int32_t> CellPoint(int32_t column, int32_t row) {
    return {GameGUI::kViewLeft + kTileSide * column + kTileSide / 2,
            GameGUI::kViewTop + kTileSide * row + kTileSide / 2};
  }
  void Press(std::pair<int32_t, int32_t> at, bool shift = false) {
    harness.Platform().PushMouse(kMsgMouseMove, at.first, at.second);
    harness.Platform().PushMouse(kMsgLButtonDown, at.first, at.second, kMouseLeftHeld | (shift ? kMouseShiftHeld : 0));
  }
  void MoveTo(std::pair<int32_t, int32_t> at) {
    harness.Platform().PushMouse(kMsgMouseMove, at.first, at.second, kMouseLeftHeld);
  }
  void ReleaseAt(std::pair<int32_t, int32_t> at) {
    harness.Platform().PushMouse(kMsgMouseMove, at.first, at.second, kMouseLeftHeld);
    harness.Platform().PushMouse(kMsgLButtonUp, at.first, at.second);
  }
  // Press, a move on the way (the pick-up of a thing on the ground starts with a move), release,
  // each in a pass of its own as a hand makes them (the passes fold the moves of one frame).
  void Drag(std::pair<int32_t, int32_t> from, std::pair<int32_t, int32_t> to) {
    Press(from);
    harness.Steps(3);
    MoveTo({(from.first + to.first) / 2, (from.second + to.second) / 2});
    harness.Steps(3);
    ReleaseAt(to);
    harness.Steps(3);
  }
  // Waits out the pick-up interval the server named, so the next pick-up is not refused locally.
  void WaitForPickUp() {
    RunUntil([] { return GameGUI::Current()->nextPickUp <= gSystemTimer->total; });
  }
  static bool ItemOnGround(int32_t id, Place at) {
    return gObjectDatabaseManager->IsObjectInUse(id) && gObjectDatabaseManager->GetObjectMap(id) == at.map &&
           gObjectDatabaseManager->GetObjectX(id) == at.x && gObjectDatabaseManager->GetObjectY(id) == at.y &&
           gObjectDatabaseManager->TestObjectFlags(id, kObjectPlaced) != 0;
  }
  static bool InWindow(const ContainerGUI* window, int32_t id) {
    return window != nullptr && window->HasContainerItem(id) &&
           gObjectDatabaseManager->TestObjectFlags(id, kObjectPlaced) != 0;
  }
  // How many of the text view's lines are exactly this text.
  static int LinesSaying(std::string_view text) {
    TextViewGump* view = GameGUI::Current()->TextView();
    int count = 0;
    for (int32_t back = 0; view != nullptr && back < TextViewGump::kRingLines; ++back)
      count += view->Line(back) == text;
    return count;
  }
  // One key with its typed character, taken in before the next (a pass reads the last character).
  void TypeKey(uint32_t virtualKey, uint8_t character) {
    PressKey(virtualKey);
    harness.Platform().PushMessage(kMsgChar, character);
    ReleaseKey(virtualKey);
    harness.Steps(4);
  }

  ClientHarness harness;
  std::unique_ptr<ServerProcess> server_;
  int port_ = 0;
  std::deque<ModalAnswer> modalAnswers;
  std::deque<char> modalTyping;
};

TEST_F(JourneyTest, CreateACharacterWalkLeaveAndComeBackToIt) {
  // ---- first run: a new account with four empty slots
  ASSERT_TRUE(StartServer()) << "morvane-server did not start listening";
  StartClient();
  ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
  for (int32_t slot = 0; slot < kCharacterSlotCount; ++slot) EXPECT_FALSE(FindCharacterSlot(slot)->Filled()) << slot;
  ASSERT_NO_FATAL_FAILURE(CreateCharacterInSlot(1));
  ASSERT_NO_FATAL_FAILURE(CheckWorldEntry("first run"));
  const Place start = Here();
  ASSERT_TRUE(WalkOneWay()) << "no arrow key moved the player from " << start;
  ASSERT_TRUE(AwaitServerAnswers()) << "the server did not answer the name request";
  const Place walked = Here();
  EXPECT_NE(walked, start);
  const int32_t body = gObjectDatabaseManager->PlayerBody();
  EXPECT_EQ(gObjectDatabaseManager->GetObjectX(body), walked.x) << "the body did not follow the camera";
  EXPECT_EQ(gObjectDatabaseManager->GetObjectY(body), walked.y) << "the body did not follow the camera";
  ASSERT_NO_FATAL_FAILURE(LeaveWithAltX());
  EXPECT_TRUE(server_->Stop()) << "the server did not stop cleanly";

  // ---- second run: a new server process on the same database; the list is the stored one
  for (int32_t slot = 0; slot < kCharacterSlotCount; ++slot) SetCharacterSlot(slot, "", "", 0);
  ASSERT_TRUE(StartServer()) << "morvane-server did not start again";
  StartClient();
  ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
  EXPECT_STREQ(gCharacterSlots[1].name.data(), kName);
  EXPECT_EQ(std::string(gCharacterSlots[1].line.data()), std::string("Level 1 ") + kProfessionNames[kProfession]);
  EXPECT_EQ(gCharacterSlots[1].type, kCreationFigures[kFigure].type);
  for (const int32_t slot : {0, 2, 3}) EXPECT_FALSE(FindCharacterSlot(slot)->Filled()) << slot;
  DoubleClickSlot(1);
  ASSERT_NO_FATAL_FAILURE(CheckWorldEntry("second run"));
  EXPECT_EQ(Here(), walked) << "the character did not come back where it left";
  ASSERT_NO_FATAL_FAILURE(LeaveWithAltX());
  CheckTicketNeverWritten();
  EXPECT_TRUE(server_->Stop()) << "the server did not stop cleanly";
}

// The guild road end to end: the client's player founds a guild with the G key, names it and gives
// it a tag through the window's prompts, recruits a second player by pointing at him in the world
// (the scripted player accepts), talks on the guild channel (heard by the member, not by a third
// player), hands the guild over, and the new leader's disbanding closes the window.
TEST_F(JourneyTest, FoundAGuildRecruitTalkHandItOverAndSeeItDisbanded) {
  ASSERT_TRUE(StartServer()) << "morvane-server did not start listening";
  StartClient();
  AnswerModalBoxes();
  ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
  ASSERT_NO_FATAL_FAILURE(CreateCharacterInSlot(0));
  ASSERT_NO_FATAL_FAILURE(CheckWorldEntry("guild run"));
  ScriptedPlayer tamsin, corwin;
  ASSERT_TRUE(tamsin.Connect(port_, "journey-tamsin-1"));
  ASSERT_TRUE(corwin.Connect(port_, "journey-corwin-1"));
  tamsin.Create("Tamsin");
  corwin.Create("Corwin");
  auto poll = [&] {
    tamsin.Poll();
    corwin.Poll();
  };
  ASSERT_TRUE(RunUntil([&] {
    poll();
    return tamsin.Last(kMsgWorldEntry) != nullptr && corwin.Last(kMsgWorldEntry) != nullptr;
  })) << "the scripted players did not enter the world";

  // ---- found: G asks, "Yes" founds, and the window opens under the provisional name
  PressKey('G');
  ReleaseKey('G');
  ASSERT_TRUE(RunUntil([] { return MessageBoxGump::Current() != nullptr; })) << "G asked nothing";
  EXPECT_STREQ(MessageBoxGump::Current()->Text(),
               "You do not belong to a guild. Do you wish to found one of your own?");
  ClickControl(MessageBoxGump::Current()->FindChild(MessageBoxGump::kYesId));
  ASSERT_TRUE(RunUntil([] { return GuildGUI::Current() != nullptr; })) << "no guild window after founding";
  GuildGUI* window = GuildGUI::Current();
  EXPECT_EQ(window->Name(), std::string(kName) + "'s Guild");
  ASSERT_EQ(window->NameLink()->hidden, 0) << "the founder may name the guild";

  // ---- name and tag through the two prompts; the server's status and notices confirm them
  AnswerPrompt("Enter the name of your Guild.", "Dawn Riders");
  AnswerPrompt("Enter the tag name for your Guild.", "DR");
  ClickControl(window->NameLink());
  ASSERT_TRUE(RunUntil([] {
    return std::string_view(GameGUI::Current()->player.guildName.data()) == "Dawn Riders" &&
           Shown("The guild's tag is now DR.");
  })) << "the server did not take the name and the tag";
  EXPECT_TRUE(modalAnswers.empty());
  EXPECT_EQ(window->Tag(), "DR");

  // ---- recruit: Tamsin steps off the start, the player points at her, she accepts
  int32_t column = 0;
  int32_t row = 0;
  const int32_t tamsinBody = static_cast<int32_t>(tamsin.Body());
  for (const uint8_t direction : {3, 5, 7, 1}) {
    WriteMove(tamsin.client.Link(), direction);
    tamsin.Send();
    if (RunUntil([&] { return CellOf(tamsinBody, column, row); }, 1.0)) break;
  }
  ASSERT_TRUE(CellOf(tamsinBody, column, row)) << "Tamsin never stood beside the player";
  ClickControl(window->FindChild(GuildGUI::kAddId));
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current()->choosePlayer; })) << "Add started no cursor";
  EXPECT_TRUE(Shown("@C4Select a player you wish to recruite into your guild..."));
  harness.Click(GameGUI::kViewLeft + column * 16 + 8, GameGUI::kViewTop + row * 16 + 8);
  ASSERT_TRUE(RunUntil([&] {
    poll();
    return tamsin.Last(kMsgGuildInvitation) != nullptr;
  })) << "Tamsin was not invited";
  WriteMessageBoxAnswer(tamsin.client.Link(), 1);
  tamsin.Send();
  GuildMemberList* members = window->Members();
  ASSERT_TRUE(RunUntil([members] { return members->Count() == 1; })) << "Tamsin is not listed";
  EXPECT_EQ(members->NameAt(0), "Tamsin");
  EXPECT_EQ(members->IdAt(0), static_cast<int32_t>(tamsin.Last(kMsgWorldEntry)->values[0]));

  // ---- guild chat: heard by Tamsin, not by Corwin
  PressKey('T');
  ReleaseKey('T');
  ASSERT_TRUE(RunUntil([] { return ChatBoxGump::Current() != nullptr; })) << "T opened no chat box";
  // The channel buttons lie under the guild window; Tab cycles from Normal by Whisper to Guild.
  for (const int32_t channel : {kChannelWhisper, kChannelGuild}) {
    TypeCharacter('\t');
    ASSERT_TRUE(RunUntil([channel] { return gClientServices->chatChannel == channel; })) << "Tab to " << channel;
  }
  // One key at a time: each key sees the character typed last.
  for (const char c : std::string_view("well met")) {
    const size_t typed = std::strlen(ChatBoxGump::Current()->Edit()->Text());
    TypeCharacter(c);
    ASSERT_TRUE(RunUntil([typed] { return std::strlen(ChatBoxGump::Current()->Edit()->Text()) == typed + 1; }))
        << "the chat line did not take '" << c << "'";
  }
  TypeCharacter('\r');
  const std::string line = std::string("@88") + kName + ": @83well met";
  ASSERT_TRUE(RunUntil([&] {
    poll();
    return tamsin.Heard(kChannelGuild, line);
  })) << "the member did not hear the guild";
  RunUntil(
      [&] {
        poll();
        return false;
      },
      0.5);
  EXPECT_FALSE(corwin.Heard(kChannelGuild, line)) << "guild chat reached a stranger";

  // ---- hand the guild over; the new leader disbands it and the window closes
  harness.Click(members->ScreenX() + 10, members->ScreenY() + 7);
  ASSERT_TRUE(RunUntil([members] { return members->Selected() == 0; })) << "the member row was not selected";
  AnswerYes("Are you sure you want to transfer ownership of the guild to @74Tamsin@18?");
  ClickControl(window->FindChild(GuildGUI::kTransferId));
  ASSERT_TRUE(RunUntil([] { return Shown("Tamsin now leads the guild."); })) << "the lead was not handed over";
  WriteGuildDisband(tamsin.client.Link());
  tamsin.Send();
  ASSERT_TRUE(RunUntil([] {
    return GuildGUI::Current() == nullptr && GameGUI::Current()->player.guildName[0] == '\0';
  })) << "disbanding did not close the window";
  EXPECT_TRUE(Shown("Dawn Riders has been disbanded."));
  ASSERT_NO_FATAL_FAILURE(LeaveWithAltX());
  EXPECT_TRUE(server_->Stop()) << "the server did not stop cleanly";
}

// The options, help, credits and automap of a stay, end to end: music off and on through the real
// music manager, the volume, the chat log reaching its file, the WASD scheme the help screen then
// lists, the credits, the automap and its marker; the next run finds what the map learned.
TEST_F(JourneyTest, OptionsHelpCreditsAndAnAutomapThatOutlivesTheRun) {
  ASSERT_TRUE(StartServer()) << "morvane-server did not start listening";
  StartClient();
  ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
  ASSERT_NO_FATAL_FAILURE(CreateCharacterInSlot(0));
  ASSERT_NO_FATAL_FAILURE(CheckWorldEntry("first run"));

  harness.Key(VK_ESCAPE);
  ASSERT_TRUE(RunUntil([] { return OptionsBoxGump::Current() != nullptr; })) << "Esc did not open the options";
  auto control = [](int32_t id) { return OptionsBoxGump::Current()->FindChild(id); };
  auto click = [&](int32_t id) {
    ASSERT_EQ(control(id)->hidden, 0) << id;
    ClickControl(control(id));
  };
  // Music off, then on again: the manager goes and comes back.
  if (gSettings.musicOn != 0) {
    click(OptionsBoxGump::kMusicOffId + 1);
    ASSERT_TRUE(RunUntil([] { return gSettings.musicOn == 0 && gMusicManager == nullptr; })) << "music stayed on";
  }
  click(OptionsBoxGump::kMusicOffId);
  ASSERT_TRUE(RunUntil([] { return gSettings.musicOn == 1 && gMusicManager != nullptr; })) << "music did not start";
  const int32_t volume = gSettings.musicVolume;
  ClickControl(OptionsBoxGump::Current()->VolumeBar()->FindChild(1));
  ASSERT_TRUE(RunUntil([volume] { return gSettings.musicVolume == volume + 1; })) << "the volume did not move";
  EXPECT_EQ(gMusicManager->Volume(), (volume + 1) * 40 - 3300);
  click(OptionsBoxGump::kChatLogOffId);
  click(OptionsBoxGump::kKeyboardSchemeOffId);
  ASSERT_TRUE(RunUntil([] { return gSettings.chatLog == 1 && gSettings.keyboardScheme == 1; }));
  harness.Key(VK_ESCAPE);
  ASSERT_TRUE(RunUntil([] { return OptionsBoxGump::Current() == nullptr; })) << "Esc did not close the options";

  harness.Key(VK_F1);
  ASSERT_TRUE(RunUntil([] { return HelpScreen::Current() != nullptr; })) << "F1 did not open the help";
  EXPECT_STREQ(HelpLines(gSettings.keyboardScheme)[0].key, "Q");
  harness.Key(VK_SPACE);
  ASSERT_TRUE(RunUntil([] { return HelpScreen::Current() == nullptr; }));

  harness.Key(VK_ESCAPE);
  ASSERT_TRUE(RunUntil([] { return OptionsBoxGump::Current() != nullptr; }));
  click(OptionsBoxGump::kCreditsId);
  ASSERT_TRUE(RunUntil([] { return Credits::Current() != nullptr; })) << "Credits did not open";
  ASSERT_TRUE(RunUntil([] { return Credits::Current()->Lines()[0].y < 470.0f; })) << "the credits did not scroll";
  harness.Key(VK_SPACE);
  ASSERT_TRUE(RunUntil([] { return Credits::Current() == nullptr; }));

  // The automap and its marker; a chunk far off stands for what a reveal would have taught.
  harness.Key('M');
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current()->Map()->hidden == 0; })) << "M did not show the map";
  // Dragged 60 pixels left and 40 up: the settings file keeps the new place.
  const int32_t mapX = GameGUI::Current()->Map()->rect.left;
  const int32_t mapY = GameGUI::Current()->Map()->rect.top;
  HeadlessPlatform& platform = harness.Platform();
  // Each step is taken in before the next, as a hand moves.
  platform.PushMouse(kMsgMouseMove, mapX + 20, mapY + 20);
  platform.PushMouse(kMsgLButtonDown, mapX + 20, mapY + 20, kMouseLeftHeld);
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current()->Map()->dragging != 0; })) << "the press took no hold";
  platform.PushMouse(kMsgMouseMove, mapX - 40, mapY - 20, kMouseLeftHeld);
  ASSERT_TRUE(RunUntil([mapX] { return GameGUI::Current()->Map()->rect.left == mapX - 60; })) << "no drag";
  platform.PushMouse(kMsgLButtonUp, mapX - 40, mapY - 20);
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current()->Map()->dragging == 0; })) << "the release kept the hold";
  harness.Key('T');
  ASSERT_TRUE(RunUntil([] { return ChatBoxGump::Current() != nullptr; })) << "T did not open the chat box";
  // The chat box takes the keyboard at the screen's next input step.
  ASSERT_TRUE(RunUntil([] { return gGuiEventDispatcher->FocusGump() != nullptr; })) << "the chat box has no focus";
  // One character at a time, as a person types: each is taken in before the next comes.
  for (const char c : std::string_view("/mark")) {
    const size_t typed = std::strlen(ChatBoxGump::Current()->Edit()->Text());
    TypeCharacter(c);
    ASSERT_TRUE(RunUntil([typed] { return std::strlen(ChatBoxGump::Current()->Edit()->Text()) == typed + 1; }));
  }
  TypeCharacter('\r');
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current()->player.markerSet; })) << "/mark set no marker";
  EXPECT_EQ(GameGUI::Current()->player.markerX, Here().x);
  const int32_t farChunk = gChunkDatabase->GetChunk(gCamera->ChunkBlock()[4]) != nullptr ? gCamera->ChunkBlock()[4] : 1;
  gWorldMaps->RecordChunk(0, 200, 201, farChunk);
  const std::string logPath = gChatLog->Path();
  ASSERT_NO_FATAL_FAILURE(LeaveWithAltX());
  const std::string log = harness.Folder().ReadFile(logPath);
  EXPECT_NE(log.find("Chat Log initialized."), std::string::npos);
  EXPECT_NE(log.find("/mark"), std::string::npos) << log;
  const std::string settings = harness.Folder().ReadFile("Morvane.ini");
  EXPECT_NE(settings.find("AutoMapX              = \"" + std::to_string(mapX - 60) + "\""), std::string::npos)
      << settings;
  EXPECT_NE(settings.find("AutoMapY              = \"" + std::to_string(mapY - 40) + "\""), std::string::npos);

  // ---- the next run: the same character finds its map
  for (int32_t slot = 0; slot < kCharacterSlotCount; ++slot) SetCharacterSlot(slot, "", "", 0);
  StartClient();
  ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
  DoubleClickSlot(0);
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current() != nullptr; })) << "the second world entry never arrived";
  EXPECT_EQ(gWorldMaps->ReadRecordedChunk(0, 200, 201), farChunk);
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current()->player.markerSet; })) << "the marker did not come back";
  EXPECT_EQ(gSettings.keyboardScheme, 1);
  ASSERT_NO_FATAL_FAILURE(LeaveWithAltX());
  CheckTicketNeverWritten();
  EXPECT_TRUE(server_->Stop()) << "the server did not stop cleanly";
}

// Items as a person handles them: the backpack at its place, a bread put down beside the player
// and picked up again, thirty of the gold taken with the amount panel, put on the ground and back
// on the stack, a scroll taken from the traveller's chest, the chest's window left behind, the
// dagger inspected, the bread eaten and eaten again with the reuse key, and after both programs
// start again every item is where it was.
TEST_F(JourneyTest, ThingsInHandBackpackChestAmountsAndInspection) {
  ASSERT_TRUE(StartServer()) << "morvane-server did not start listening";
  StartClient();
  ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
  ASSERT_NO_FATAL_FAILURE(CreateCharacterInSlot(0));
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current() != nullptr && Backpack() != nullptr; })) << "no backpack";
  ASSERT_TRUE(RunUntil([] { return Backpack()->ItemCount() == 3; })) << "the starter kit did not arrive";
  ContainerGUI* backpack = Backpack();
  EXPECT_EQ(backpack->rect.left, 353);  // the saved place of a new settings file
  EXPECT_EQ(backpack->rect.top, 144);
  const int32_t gold = ItemOfType(backpack, datagen::types::kGold);
  const int32_t bread = ItemOfType(backpack, datagen::types::kBread);
  const int32_t dagger = ItemOfType(backpack, datagen::types::kDagger);
  ASSERT_NE(gold * bread * dagger, 0);
  const Place start = Here();
  const Place beside{start.map, start.x + 1, start.y};

  // A bread beside the player, and back into the backpack.
  Drag(ItemPoint(*backpack, bread), CellPoint(11, 10));
  ASSERT_TRUE(RunUntil([&] { return ItemOnGround(bread, beside); })) << "the bread was not put down";
  WaitForPickUp();
  Drag(CellPoint(11, 10), WindowPoint(*backpack, 100, 120));
  ASSERT_TRUE(RunUntil([&] { return InWindow(backpack, bread); })) << "the bread did not come back";

  // Thirty of the gold: Shift and the button held, the amount typed into the panel, then the
  // thirty put down beside the player.
  WaitForPickUp();
  Press(ItemPoint(*backpack, gold), true);
  harness.Steps(3);
  MoveTo(WindowPoint(*backpack, 60, 60));
  ASSERT_TRUE(RunUntil([] { return RangeGump::Current() != nullptr; })) << "the amount panel did not open";
  EXPECT_EQ(RangeGump::Current()->maximum.Get(), 100);
  for (int i = 0; i < 3; ++i) TypeKey(VK_BACK, 8);
  TypeKey('3', '3');
  TypeKey('0', '0');
  ASSERT_TRUE(RunUntil([] { return RangeGump::Current()->amount.Get() == 30; })) << "the amount was not typed";
  TypeKey(VK_RETURN, 13);
  ASSERT_TRUE(RunUntil([&] { return ItemOfType(backpack, datagen::types::kGold, gold) != 0; }))
      << "the rest of the gold did not stay in the window";
  const int32_t rest = ItemOfType(backpack, datagen::types::kGold, gold);
  EXPECT_TRUE(GameGUI::Current()->dragging);
  EXPECT_EQ(GameGUI::Current()->draggedObject, gold);
  ReleaseAt(CellPoint(11, 10));
  ASSERT_TRUE(RunUntil([&] { return ItemOnGround(gold, beside); })) << "the thirty were not put down";
  WaitForPickUp();
  Drag(CellPoint(11, 10), ItemPoint(*backpack, rest));
  ASSERT_TRUE(RunUntil([&] { return !gObjectDatabaseManager->IsObjectInUse(gold); }))
      << "the thirty did not join the stack";
  EXPECT_TRUE(InWindow(backpack, rest));

  // The traveller's chest lies south-west of the start: its window opens with a double click.
  DoubleClick(CellPoint(9, 11).first, CellPoint(9, 11).second);
  ASSERT_TRUE(RunUntil([] { return OtherWindow() != nullptr && OtherWindow()->ItemCount() > 0; }))
      << "the chest did not open";
  ContainerGUI* chest = OtherWindow();
  const int32_t scroll = ItemOfType(chest, datagen::types::kScroll);
  ASSERT_NE(scroll, 0);
  chest->MoveTo(backpack->rect.right + 8, backpack->rect.top);  // side by side
  WaitForPickUp();
  Drag(ItemPoint(*chest, scroll), WindowPoint(*backpack, 40, 110));
  ASSERT_TRUE(RunUntil([&] { return InWindow(backpack, scroll); })) << "the scroll did not reach the backpack";
  ASSERT_TRUE(RunUntil([&] { return !chest->HasContainerItem(scroll); }));
  ASSERT_TRUE(WalkOneWay()) << "no step away from the chest";
  ASSERT_TRUE(RunUntil([] { return OtherWindow() == nullptr; })) << "the chest's window stayed open";

  // The I key asks for a target, which the dagger in the backpack answers.
  harness.Key('I');
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current()->cursorActive; })) << "no target cursor";
  const auto daggerAt = ItemPoint(*backpack, dagger);
  harness.Click(daggerAt.first, daggerAt.second);
  ASSERT_TRUE(RunUntil([] { return LinesSaying("@45You inspect the dagger") == 1; })) << "no inspection";
  EXPECT_EQ(LinesSaying("@45You recognize the mark you placed on it as your own."), 1);

  // The bread, used with a double click and again with the reuse key once it is ready.
  WaitForPickUp();
  const auto breadAt = ItemPoint(*backpack, bread);
  DoubleClick(breadAt.first, breadAt.second);
  ASSERT_TRUE(RunUntil([] { return LinesSaying("You eat the bread.") == 1; })) << "the bread was not eaten";
  ASSERT_TRUE(RunUntil([] { return LinesSaying("@F1--ReUse is ready.") == 1; }, GameGUI::kReuseSeconds + 2.0));
  harness.Key('U');
  ASSERT_TRUE(RunUntil([] { return LinesSaying("You eat the bread.") == 2; })) << "the reuse key did nothing";

  // Both programs again: every item where it was.
  ASSERT_TRUE(RunUntil([&] { return InWindow(backpack, bread); }));
  std::vector<std::array<int32_t, 3>> places;
  for (int32_t i = 0; i < backpack->ItemCount(); ++i) {
    const int32_t id = backpack->ItemObject(i);
    places.push_back({id, gObjectDatabaseManager->GetObjectX(id), gObjectDatabaseManager->GetObjectY(id)});
  }
  std::sort(places.begin(), places.end());
  ASSERT_EQ(places.size(), 4u);  // gold, bread, dagger, scroll
  ASSERT_NO_FATAL_FAILURE(LeaveWithAltX());
  EXPECT_TRUE(server_->Stop()) << "the server did not stop cleanly";
  ASSERT_TRUE(StartServer()) << "morvane-server did not start again";
  StartClient();
  ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
  DoubleClickSlot(0);
  ASSERT_TRUE(RunUntil([] { return GameGUI::Current() != nullptr && Backpack() != nullptr; }));
  ASSERT_TRUE(RunUntil([&] { return Backpack()->ItemCount() == static_cast<int32_t>(places.size()); }));
  std::vector<std::array<int32_t, 3>> again;
  for (int32_t i = 0; i < Backpack()->ItemCount(); ++i) {
    const int32_t id = Backpack()->ItemObject(i);
    again.push_back({id, gObjectDatabaseManager->GetObjectX(id), gObjectDatabaseManager->GetObjectY(id)});
  }
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, places);
  ASSERT_NO_FATAL_FAILURE(LeaveWithAltX());
  EXPECT_TRUE(server_->Stop()) << "the server did not stop cleanly";
}

}  // namespace

// ---- shops and crafting, end to end

namespace {

constexpr int32_t kBread = 123;
constexpr int32_t kFish = 125;
constexpr int32_t kLogs = 127;
constexpr int32_t kLantern = 70;
constexpr int32_t kSaw = 312;
constexpr int32_t kStaff = 209;
constexpr int32_t kWoodWorking = 36;
constexpr int32_t kStarterGold = 100;

class ShopJourneyTest : public JourneyTest {
protected:
  // One step with the key; false when the server kept the player where it was.
  bool Step(uint32_t key) {
    const Place from = Here();
    PressKey(key);
    const bool moved = RunUntil([from] { return !(Here() == from); }, 0.6);
    ReleaseKey(key);
    harness.Steps(2);
    return moved;
  }
  // One tile at a time along straight legs, rows first; where the way is blocked (a lamp post, a
  // townsperson) the player steps aside and goes on.
  bool WalkAlong(std::initializer_list<std::pair<int32_t, int32_t>> legs) {
    for (const auto& [x, y] : legs) {
      int32_t refused = 0;
      while (Here().x != x || Here().y != y) {
        const Place from = Here();
        const bool vertical = from.y != y;
        const uint32_t key = vertical ? (from.y > y ? VK_UP : VK_DOWN) : (from.x < x ? VK_RIGHT : VK_LEFT);
        if (Step(key)) continue;
        if (++refused > 40) return false;
        if (refused % 3 == 0) Step(vertical ? ((refused / 3) % 2 != 0 ? VK_LEFT : VK_RIGHT) : VK_UP);
      }
    }
    return true;
  }
  static int32_t MobileNamed(std::string_view name) {
    const ObjectDatabaseManager& objects = *gObjectDatabaseManager;
    for (int32_t slot = objects.Head(); slot != 0; slot = objects.Slot(slot).next) {
      const WorldObject& object = objects.Slot(slot);
      if (object.id != 0 && std::string_view(gObjectDatabaseManager->GetObjectName(object.id)) == name)
        return object.id;
    }
    return 0;
  }
  void DoubleClickMobile(int32_t id) {
    int32_t column = 0, row = 0;
    ASSERT_TRUE(CellOf(id, column, row));
    DoubleClick(GameGUI::kViewLeft + 16 * column + 8, GameGUI::kViewTop + 16 * row + 8);
  }
  // Asks the merchant and answers BUY or SELL; the shop opens with its goods.
  void OpenShop(int32_t merchant, bool buy) {
    ASSERT_NO_FATAL_FAILURE(DoubleClickMobile(merchant));
    ASSERT_TRUE(RunUntil([] { return BuySellGump::Current() != nullptr; })) << "no buy-or-sell question";
    ClickControl(BuySellGump::Current()->FindChild(buy ? BuySellGump::kBuyId : BuySellGump::kSellId));
    ASSERT_TRUE(RunUntil([] { return ShopGump::Current() != nullptr && ShopGump::Current()->ListCount() > 0; }))
        << "the shop did not open with goods";
    harness.Steps(5);
  }
  // Pages the list from the top until a row shows the type, then double-clicks it; a stackable
  // ware's amount box gets the amount typed.
  void ChooseWare(int32_t type, int32_t amount) {
    ShopGump& shop = *ShopGump::Current();
    while (shop.FirstShown() > 0) shop.ScrollUp();
    for (int32_t page = 0; page < ShopGump::kListSize / ShopGump::kPageStep; ++page) {
      for (int32_t row = 0; row < ShopGump::kShownRows; ++row) {
        const ShopListItemGump* item = shop.Row(row);
        if (item->Record() == nullptr || item->Record()->objectType != type) continue;
        if (amount > 0) {
          modalAnswers.push_back({[] { return RangeBoxGump::Current() != nullptr; },
                                  [this, amount] {
                                    modalTyping.assign(1, '\b');
                                    for (const char c : std::to_string(amount)) modalTyping.push_back(c);
                                    modalTyping.push_back('\r');
                                  }});
        }
        const int32_t before = static_cast<int32_t>(shop.CartTotal());
        DoubleClick(item->ScreenX() + 40, item->ScreenY() + 10);
        ASSERT_TRUE(RunUntil([&shop, before] { return shop.CartTotal() != before; })) << "type " << type;
        return;
      }
      shop.ScrollDown();
    }
    FAIL() << "no row of type " << type;
  }
  static int64_t Held(int32_t type) {
    ObjectDatabaseManager& objects = *gObjectDatabaseManager;
    const ContainerGUI* backpack = ContainerGUI::Find(GameGUI::Current(), objects.PlayerCharacter());
    int64_t count = 0;
    for (int32_t i = 0; backpack != nullptr && i < backpack->ItemCount(); ++i)
      count += objects.GetObjectType(backpack->ItemObject(i)) == type;
    return count;
  }
  static int32_t HeldObject(int32_t type) {
    ObjectDatabaseManager& objects = *gObjectDatabaseManager;
    const ContainerGUI* backpack = ContainerGUI::Find(GameGUI::Current(), objects.PlayerCharacter());
    for (int32_t i = 0; backpack != nullptr && i < backpack->ItemCount(); ++i)
      if (objects.GetObjectType(backpack->ItemObject(i)) == type) return backpack->ItemObject(i);
    return 0;
  }
};

// The player walks into the provisioner's shop, buys 4 bread, a fish, a lantern, a saw and 3 logs
// (the gold drops by their price and the goods arrive in the backpack), sells the fish, leaves
// with Cancel, and makes a wooden staff with the saw from the logs (the logs go, the staff comes,
// the skill's experience shows).
TEST_F(ShopJourneyTest, BuySellCancelAndMakeAStaff) {
  ASSERT_TRUE(StartServer()) << "morvane-server did not start listening";
  StartClient();
  AnswerModalBoxes();
  ASSERT_NO_FATAL_FAILURE(ReachCharacterList());
  ASSERT_NO_FATAL_FAILURE(CreateCharacterInSlot(0));
  ASSERT_NO_FATAL_FAILURE(CheckWorldEntry("shop run"));
  ASSERT_TRUE(WalkAlong({{Here().x, 2047}, {2074, 2047}, {2074, 2030}})) << "stuck at " << Here();
  ASSERT_TRUE(RunUntil([] { return MobileNamed("Tomas Provisioner") != 0; })) << "the provisioner is not in view";
  const int32_t tomas = MobileNamed("Tomas Provisioner");

  ASSERT_NO_FATAL_FAILURE(OpenShop(tomas, true));
  EXPECT_EQ(ShopGump::Current()->Gold(), kStarterGold);
  ASSERT_NO_FATAL_FAILURE(ChooseWare(kBread, 4));
  ASSERT_NO_FATAL_FAILURE(ChooseWare(kFish, 1));
  ASSERT_NO_FATAL_FAILURE(ChooseWare(kLantern, 0));
  ASSERT_NO_FATAL_FAILURE(ChooseWare(kSaw, 0));
  ASSERT_NO_FATAL_FAILURE(ChooseWare(kLogs, 3));
  const int64_t cost = 4 * 3 + 5 + 25 + 15 + 3 * 2;
  EXPECT_EQ(ShopGump::Current()->CartTotal(), cost);
  ClickControl(ShopGump::Current()->FindChild(ShopGump::kOkId));
  ASSERT_TRUE(RunUntil([] { return Held(kLantern) == 1 && Held(kSaw) == 1 && Held(kFish) == 1; }))
      << "the goods did not arrive";
  ASSERT_TRUE(RunUntil([cost] { return ShopGump::Current()->Gold() == kStarterGold - cost; }));
  ClickControl(ShopGump::Current()->FindChild(ShopGump::kCancelId));
  ASSERT_TRUE(RunUntil([] { return ShopGump::Current() == nullptr; })) << "Cancel did not close the shop";

  ASSERT_NO_FATAL_FAILURE(OpenShop(tomas, false));
  EXPECT_FALSE(ShopGump::Current()->Buying());
  ASSERT_NO_FATAL_FAILURE(ChooseWare(kFish, 0));
  ClickControl(ShopGump::Current()->FindChild(ShopGump::kOkId));
  ASSERT_TRUE(RunUntil([] { return Held(kFish) == 0; })) << "the fish was not sold";
  ASSERT_TRUE(RunUntil([cost] { return ShopGump::Current()->Gold() == kStarterGold - cost + 2; }));
  ClickControl(ShopGump::Current()->FindChild(ShopGump::kCancelId));
  ASSERT_TRUE(RunUntil([] { return ShopGump::Current() == nullptr; }));

  const int32_t saw = HeldObject(kSaw);
  const ContainerGUI* backpack = ContainerGUI::Find(GameGUI::Current(), gObjectDatabaseManager->PlayerCharacter());
  ASSERT_NE(backpack, nullptr);
  // The double click uses the saw only while no request waits for the server's next frame.
  ASSERT_TRUE(RunUntil([] { return gClientServices->requestPending == 0; }));
  // The first click of a double click picks the saw up and puts it back; the second uses it once
  // the server has shown it in the backpack again, as a person's slower double click finds it.
  const int32_t sawX = backpack->ScreenX() + ContainerGUI::kItemLeft + gObjectDatabaseManager->GetObjectX(saw) + 8;
  const int32_t sawY = backpack->ScreenY() + ContainerGUI::kItemTop + gObjectDatabaseManager->GetObjectY(saw) + 8;
  HeadlessPlatform& platform = harness.Platform();
  platform.PushMouse(kMsgMouseMove, sawX, sawY);
  platform.PushMouse(kMsgLButtonDown, sawX, sawY, kMouseLeftHeld);
  platform.PushMouse(kMsgLButtonUp, sawX, sawY);
  ASSERT_TRUE(RunUntil([saw] { return gObjectDatabaseManager->TestObjectFlags(saw, kObjectPlaced) == 0; }, 1.0));
  ASSERT_TRUE(RunUntil([saw] { return gObjectDatabaseManager->TestObjectFlags(saw, kObjectPlaced) != 0; }));
  ASSERT_TRUE(RunUntil([] { return gClientServices->requestPending == 0; }));
  platform.PushMouse(kMsgLButtonDblClk, sawX, sawY, kMouseLeftHeld);
  platform.PushMouse(kMsgLButtonUp, sawX, sawY);
  ASSERT_TRUE(RunUntil([] {
    return ObjectBoxGump::Current() != nullptr && ObjectBoxGump::Current()->ShownCount() > 0;
  })) << "the saw opened no menu";
  const ObjectBoxGump& menu = *ObjectBoxGump::Current();
  EXPECT_STREQ(menu.SkillName(), "Wood Worker");
  ASSERT_EQ(menu.Shown(0).objectType, kStaff);
  DoubleClick(menu.Row(0)->ScreenX() + 40, menu.Row(0)->ScreenY() + 10);
  ASSERT_TRUE(RunUntil([] { return Held(kStaff) == 1 && Held(kLogs) == 0; })) << "no staff made";
  ASSERT_TRUE(RunUntil([] { return gSkillManager->GetSkill(kWoodWorking)->experience == 10; }))
      << "the skill's experience did not show";
  EXPECT_TRUE(Shown("You make the wooden staff."));
  ASSERT_NO_FATAL_FAILURE(LeaveWithAltX());
  EXPECT_TRUE(server_->Stop()) << "the server did not stop cleanly";
}

}  // namespace
