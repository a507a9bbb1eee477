/*
 * Runs the client from start-up to shutdown. Init builds the components and links the layers
 * through global hook pointers, Run handles window messages and makes a main loop pass when none
 * is waiting, and Shutdown takes the components down again. Window messages change shared fields
 * (held keys, queued key commands, the render, screenshot and quit flags) that the loop, the frame
 * and the hook classes read later. The command line and the machine identifier have to be read
 * before Init, which passes them to the connection. The adapters that go through gApp give an
 * empty answer while it is null.
 */
#include "app/morvane_client.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/app_gui_host.h"
#include "app/app_music_control.h"
#include "app/client_hooks.h"
#include "app/components.h"
#include "audio/components.h"
#include "audio/music_manager.h"
#include "files/chat_log.h"
#include "files/components.h"
#include "files/data_file_path.h"
#include "files/file_crc_checker.h"
#include "files/file_manager.h"
#include "files/settings.h"
#include "gui/base_gump.h"
#include "gui/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/message_box_gump.h"
#include "gui/mouse_device.h"
#include "gui/mouse_event.h"
#include "handlers/dispatch_table.h"
#include "net/client_services.h"
#include "net/components.h"
#include "net/connection_hooks.h"
#include "net/tcp_ip_handler.h"
#include "platform/platform.h"
#include "platform/virtual_keys.h"
#include "render/components.h"
#include "render/shape_manager.h"
#include "render/tiny_font.h"
#include "render/video_system.h"
#include "screens/application_link.h"
#include "screens/game_gui.h"
#include "screens/game_input.h"
#include "screens/key_command.h"
#include "screens/screens_client_hooks.h"
#include "screens/screens_gui_host.h"
#include "shell/components.h"
#include "shell/decimal_value.h"
#include "shell/secure_data_manager.h"
#include "shell/system_services.h"
#include "world/camera.h"
#include "world/components.h"
#include "world/game_components.h"

// F11's own flag: Toggle800x600 flips it, then picks 800 x 600 for 1 and 640 x 480 for 0.
int32_t gToggle800x600 = 0;

namespace {

// Compared with the summed loop deltas, not with a clock, so the title screen advances on the
// first pass that reaches the limit.
constexpr float kTitleScreenSeconds = 3.0f;
constexpr uint32_t kStartupPauseMs = 1000;
// Slept after each drawn frame unless the video system is full screen, so a windowed client yields
// the processor between passes.
constexpr uint32_t kWindowedIdleMs = 2;
constexpr uint32_t kMinimisedIdleMs = 20;
// Keys outside Esc..F5 never make a command.
constexpr uint32_t kFirstCommandKey = 27;
constexpr uint32_t kLastCommandKey = 116;

// The GUI's host while no layer above installs its own.
AppGuiHost gAppGuiHost;

// One game component of the install and uninstall sequences with the label its trace line shows.
struct GameComponentStep {
  const char* label;
  GameComponent component;
};

// What the connection reaches above the link: the dispatch table, the launch console, the modal
// message box, the in-game screen and this application's component groups and quit flag.
class AppConnectionHooks : public ConnectionHooks {
public:
  // The leading :: is needed: without it the name would find this method itself and call it
  // without end.
  DispatchStep DispatchMessage(uint8_t type, PacketStream& link) override { return ::DispatchMessage(type, link); }
  void AppendConnectText(const char* text) override {
    if (gClientHooks != nullptr) gClientHooks->AppendLaunchConsole(text);
  }
  // Does nothing without a dispatcher, since the box needs one to run its modal loop; the text is
  // then dropped.
  void ShowMessage(const char* text) override {
    if (gGuiEventDispatcher == nullptr) return;
    gGuiEventDispatcher->RunModal(new MessageBoxGump(text, MessageBoxGump::kModeOk, 0));
  }
  void StepInGameInput() override {
    if (GameGUI* screen = GameGUI::Current()) screen->Step();
  }
  // Returns false and changes nothing when there is no in-game screen to leave. After true, the
  // client services, the chat log, the camera and the TCP/IP handler are destroyed, so a caller
  // must not go on using pointers to them.
  bool LeaveWorld() override {
    BaseGump* screen = gGuiHost != nullptr ? gGuiHost->InGameScreen() : nullptr;
    if (screen == nullptr || gApp == nullptr) return false;
    if (gChatLog != nullptr) {
      // Written before the uninstall calls below, because UninstallClientComponents closes and
      // destroys the chat log.
      gChatLog->ChatLogWrite("%s Left the '%s' Server", gApp->characterName.c_str(), gApp->ServerName().c_str());
    }
    screen->CloseGump();
    gApp->UninstallGameComponents();
    gApp->UninstallClientComponents();
    return true;
  }
};
AppConnectionHooks gAppConnectionHooks;

// The GUI's host once the screens run: the connection's flag and the world's figures on top of
// the application's modal frame and game keys.
ScreensGuiHost gScreensGuiHost(&gAppGuiHost);

// The main loop's hooks, answered by the screens.
class AppClientHooks : public ClientHooks {
public:
  void CreateTitleScreen() override { screens.CreateTitleScreen(); }
  bool TitleScreenExists() override { return screens.TitleScreenExists(); }
  void AdvanceTitleScreen() override { screens.AdvanceTitleScreen(); }
  void StepWorld(float delta) override { screens.StepWorld(delta); }
  void StepAnimations(float delta) override { screens.StepAnimations(delta); }
  void DrawWorldOverlays() override { screens.DrawWorldOverlays(); }
  void TakeScreenshot() override { screens.TakeScreenshot(); }
  void ChatHistory(bool older) override { screens.ChatHistory(older); }
  void AppendLaunchConsole(const char* text) override { screens.AppendLaunchConsole(text); }

private:
  ScreensClientHooks screens;
};
AppClientHooks gAppClientHooks;

// What the in-game screen reads of the window procedure's key commands and held keys.
class AppGameInput : public GameInput {
public:
  // Takes the newest command first: with three queued, the count drops to 2 and slot 2 is read. On
  // an empty queue code is left as it was and the answer is false.
  bool PopKeyCommand(int32_t& code) override {
    if (gApp == nullptr || gApp->keyCommandCount <= 0) return false;
    code = gApp->keyCommands[static_cast<size_t>(--gApp->keyCommandCount)];
    return true;
  }
  int32_t QueuedKeyCommands() override { return gApp != nullptr ? gApp->keyCommandCount : 0; }
  void ClearKeyCommands() override {
    if (gApp != nullptr) gApp->keyCommandCount = 0;
  }
  // The size test comes before the table is read, so a key code beyond the table counts as not
  // held.
  bool KeyHeld(uint32_t virtualKey) override {
    return gApp != nullptr && virtualKey < gApp->keyDown.size() && gApp->keyDown[virtualKey] != 0;
  }
  bool RightButtonHeld() override { return gApp != nullptr && gApp->rightHeld != 0; }
};
AppGameInput gAppGameInput;
AppMusicControl gAppMusicControl;

// What the screens and the login messages reach of the application object.
class AppApplicationLink : public ApplicationLink {
public:
  // The view points into the application's own string, so it goes stale when SetCharacterName
  // changes the name or the application object is deleted. Use it at once or copy it.
  std::string_view CharacterName() override { return gApp != nullptr ? gApp->characterName : std::string_view(); }
  void SetCharacterName(std::string_view name) override {
    if (gApp != nullptr) gApp->characterName.assign(name);
  }
  std::string_view ServerName() override { return gApp != nullptr ? gApp->ServerName() : std::string_view(); }
  void SetServerName(std::string_view name) override {
    if (gApp != nullptr) gApp->SetServerName(name);
  }
  // Needs both the setting and a manager: either can be missing alone, for instance when the music
  // service failed at start-up and the setting was turned off.
  void PlayTitleSong() override {
    if (gSettings.musicOn != 0 && gMusicManager != nullptr) gMusicManager->PlayByName("TITLE", true);
  }
  void InstallGameComponents() override {
    if (gApp != nullptr) gApp->InstallGameComponents();
  }
  // One pointer answers for the whole group; the object type manager is the ninth of ten install
  // steps and the last to be uninstalled.
  bool GameComponentsInstalled() override { return gObjectTypeManager != nullptr; }
  void UninstallClientComponents() override {
    if (gApp != nullptr) gApp->UninstallClientComponents();
  }
};
AppApplicationLink gAppApplicationLink;

// Copies the next space-separated value of text from position into field (cut to fit).
// Copies the next value (cut to the field) and returns its whole length.
size_t NextValue(std::string_view text, size_t& position, char* field, size_t fieldSize) {
  while (position < text.size() && text[position] == ' ') ++position;
  // length counts what is stored and whole counts what was read. With a 4-byte field, "abcdef"
  // stores "abc" and returns 6, so a result of fieldSize or more tells the caller the value was
  // cut. At the end of the text the field becomes empty and the result is 0. fieldSize must be at
  // least 1 for the terminator.
  size_t length = 0;
  size_t whole = 0;
  while (position < text.size() && text[position] != ' ') {
    if (length + 1 < fieldSize) field[length++] = text[position];
    ++position;
    ++whole;
  }
  field[length] = '\0';
  return whole;
}

void TraceLabel(const char* label) {
  Trace("    %s", label);
}

MouseEvent MakeMouseEvent(uint8_t kind, const WindowMessage& message, int32_t pressed, int32_t doubleClick) {
  MouseEvent event;
  event.kind = kind;
  // Each coordinate is a signed 16-bit half of lParam. The cast keeps positions left of or above
  // the window negative: 0xFFFF becomes -1, not 65535.
  event.x = static_cast<int16_t>(message.lParam & 0xFFFF);
  event.y = static_cast<int16_t>((message.lParam >> 16) & 0xFFFF);
  event.pressed = pressed;
  event.doubleClick = doubleClick;
  event.leftHeld = (message.wParam & kMouseLeftHeld) != 0;
  event.rightHeld = (message.wParam & kMouseRightHeld) != 0;
  event.shiftHeld = (message.wParam & kMouseShiftHeld) != 0;
  event.ctrlHeld = (message.wParam & kMouseCtrlHeld) != 0;
  event.reserved = 0;
  return event;
}

void InstallMusicManager() {
  TraceLabel("Music Manager");
  gMusicManager = new MusicManager();
  if (!gMusicManager->Enabled()) {
    // Without a sound device or a synthesiser the client goes on silent, and says why once.
    if (gPlatform != nullptr) gPlatform->SystemMessageBox(kMusicErrorTitle, kMusicErrorText);
    // With the setting off, PlayTitleSong asks for no song during this run.
    gSettings.musicOn = 0;
    return;
  }
  gMusicManager->SetVolume(MusicVolumeFromSetting(gSettings.musicVolume));
}

template <typename T>
void Destroy(T*& component) {
  // The pointer is cleared only after the delete, so the destructor still sees the component
  // through its global. Calling this again is harmless, as deleting null does nothing; Shutdown
  // relies on that for parts that were never made or are already gone.
  delete component;
  component = nullptr;
}

}  // namespace

// Writes two upper-case hex digits for each of eight bytes and fills bytes past length with zeros.
// The six bytes 00 1A 2B 3C 4D 5E give "001A2B3C4D5E0000".
void FormatMachineIdentifier(const uint8_t address[8], int length, char out[kMachineIdentifierLength + 1]) {
  for (int i = 0; i < 8; ++i) {
    const unsigned byte = i < length ? address[i] : 0u;
    // The size 3 leaves room for two digits and a terminator; the next pair overwrites that
    // terminator.
    std::snprintf(out + i * 2, 3, "%02X", byte);
  }
  out[kMachineIdentifierLength] = '\0';
}

// Makes 28 random digits with a dash after digit positions k, k + 10 and k + 20, counted from 0.
// For k = 3 the dashes follow the 4th, 14th and 24th digits. For k = 8 or 9 the third position
// lies past the end, so the name has two dashes and 30 characters instead of 31. The same seed
// gives the same name, and srand restarts the sequence for other users of rand.
std::string GenerateWindowClassName(unsigned seed) {
  std::srand(seed);
  const int k = std::rand() % 10;
  std::string name;
  for (int i = 0; i < 28; ++i) {
    name.push_back(static_cast<char>('0' + std::rand() % 10));
    if (i == k || i == k + 10 || i == k + 20) name.push_back('-');
  }
  return name;
}

CMorvaneClient::CMorvaneClient() {
  keyDown.fill(0);
  if (gPlatform != nullptr) gPlatform->OsVersion(osMajor, osMinor);
  windowClassName = GenerateWindowClassName(static_cast<unsigned>(std::time(nullptr)));
  ResetRandomGenerators();
  std::snprintf(mutexName.data(), mutexName.size(), "%s", kSingleInstanceName);
}

CMorvaneClient::~CMorvaneClient() {
  // Cleared only when it still points here, so another system registered in the meantime keeps its
  // place.
  if (gCurrentSystem == this) gCurrentSystem = nullptr;
}

// ---- command line and machine identifier

void CMorvaneClient::ReadCommandLine(std::string_view commandLine) {
  WriteLogLine("PC Version");
  loginTicket.fill('\0');
  serverHost.fill('\0');
  size_t position = 0;
  // The ticket is whole only if it fits with its terminator: an 8-byte field would hold 7
  // characters, and an 8th would make this false. The order of the reads is the order of the
  // command line: ticket, host, port.
  loginTicketWhole = NextValue(commandLine, position, loginTicket.data(), loginTicket.size()) < loginTicket.size();
  NextValue(commandLine, position, serverHost.data(), serverHost.size());
  std::array<char, kCommandLineFieldSize> port{};
  NextValue(commandLine, position, port.data(), port.size());
  serverPort = DecimalValue(port.data());
}

// A cut ticket must fail here even if its remaining characters are all sendable, because the
// server would receive a different ticket. The entry code asks this before Init.
bool CMorvaneClient::LoginTicketIsSendable() const {
  return loginTicketWhole && IsWireText(LoginTicket());
}

// Leaves the identifier an empty string when there is no platform, no hardware address or a length
// of zero or less, so the connection still gets a terminated text.
void CMorvaneClient::ReadMachineIdentifier() {
  machineIdentifier.fill('\0');
  if (gPlatform == nullptr) return;
  uint8_t address[8] = {};
  int length = 0;
  if (!gPlatform->HardwareAddress(address, length) || length <= 0) return;
  FormatMachineIdentifier(address, length, machineIdentifier.data());
}

// ---- start-up and shutdown

void CMorvaneClient::SetVideoModeFromSettings() {
  if (gVideoSystem == nullptr) return;
  const bool large = gSettings.windowSize == 1;
  const bool known = gSettings.windowSize == 0 || large;
  // Any size setting but the two known ones starts full screen at 640 x 480.
  const bool fullScreen = known ? gSettings.fullScreen != 0 : true;
  // Size 1 gives 800 x 600 and other values give 640 x 480. The stored full screen choice counts
  // only for sizes 0 and 1, and it is not changed here.
  gVideoSystem->SetMode(large ? 800 : 640, large ? 600 : 480, fullScreen);
  gVideoSystem->SetPresentMode(0);
}

// Resets the title clock, the per-second counter, the quit flag and the queued input. Init calls
// it just before the title screen is made; the held-key table is not touched.
void CMorvaneClient::ClearLoopState() {
  titleScreenTime = 0.0f;
  titleScreenAdvanced = 0;
  perSecondCounter = 0;
  perSecondAccumulator = 0.0f;
  quit = 0;
  keyCommandCount = 0;
  rightHeld = 0;
  rightPressedSinceHeld = 0;
  keyCommands.fill(0);
}

// Builds the components in dependency order and finishes even when the main window could not be
// made. It then returns false, and windowMissing keeps Run from starting the loop, so Shutdown can
// still take down what was built.
bool CMorvaneClient::Init() {
  StartSystem();
  windowInactive = 0;
  renderEnabled = 1;
  screenshotRequest = 0;
  gToggle800x600 = 0;

  windowMissing = false;
  if (gPlatform != nullptr) {
    gPlatform->CreateFolder("Data/User_Data");
    gPlatform->CreateFolder("Shots");
    windowMissing = !gPlatform->CreateMainWindow(kMainWindowTitle, 640, 480);
    gPlatform->HideSystemPointer();
  }
  gameKeys = 0;
  if (windowMissing) Trace("Morvane Client - the main window could not be created");

  Trace("Morvane Client Startup Sequence.");
  TraceLabel("File System");
  gFileManager = new FileManager();
  gFileManager->Init();
  TraceLabel("System Timer");
  gSystemTimer = new SystemTimer();
  gSystemTimer->Reset();
  TraceLabel("Video System");
  gVideoSystem = new VideoSystem();
  TraceLabel("Tiny Font");
  gTinyFont = new TinyFont();
  TraceLabel("File CRC Checker");
  gFileCrcChecker = new FileCrcChecker();

  // Read before the music manager and the video mode, since both depend on the settings.
  ReadSettings();
  if (gSettings.musicOn != 0) InstallMusicManager();

  TraceLabel("Secure Data Manager");
  gSecureDataManager = new SecureDataManager();
  gSecureDataManager->ReleaseAll();
  TraceLabel("Shape Manager");
  gShapeManager = new ShapeManager();
  TraceLabel("Mouse Device");
  gMouseDevice = new MouseDevice();
  TraceLabel("GUI Event Dispatcher");
  gGuiEventDispatcher = new GuiEventDispatcher();
  // This is the table that KeyDown and the key-up messages fill, so the GUI works from the same
  // held keys as AppGameInput.
  gGuiEventDispatcher->SetKeyDownTable(keyDown.data());
  // These five pointers are filled only where still null, so a host or hook installed before Init
  // keeps its place.
  if (gGuiHost == nullptr) gGuiHost = &gScreensGuiHost;
  if (gClientHooks == nullptr) gClientHooks = &gAppClientHooks;
  if (gApplicationLink == nullptr) gApplicationLink = &gAppApplicationLink;
  if (gGameInput == nullptr) gGameInput = &gAppGameInput;
  if (gMusicControl == nullptr) gMusicControl = &gAppMusicControl;

  InstallClientComponents();
  if (gMusicManager != nullptr) {
    gMusicManager->LoadSongs(DataFilePath("Music"));
    gMusicManager->SetVolume(MusicVolumeFromSetting(gSettings.musicVolume));
  }

  SetVideoModeFromSettings();
  if (gVideoSystem != nullptr) {
    // The palette stays in the member because both mode switches send it again after changing the
    // mode.
    gVideoSystem->LoadPalette(DataFilePath("Palette"), palette.data());
    gVideoSystem->SetPalette(palette.data());
    // The clip's corners are inclusive, hence the minus one: 640 x 480 gives 0 to 639 and 0 to
    // 479.
    SetShapeClip(0, 0, gVideoSystem->Width() - 1, gVideoSystem->Height() - 1);
  }

  if (gPlatform != nullptr) gPlatform->Sleep(kStartupPauseMs);
  // Reset after the pause, so the slept second does not count towards the title screen's time.
  if (gSystemTimer != nullptr) gSystemTimer->Reset();
  ClearLoopState();
  if (gClientHooks != nullptr) gClientHooks->CreateTitleScreen();
  return !windowMissing;
}

// Closes at most one gump, the active one, and does nothing when there is none.
void CMorvaneClient::CloseActiveGump() {
  if (gGuiEventDispatcher == nullptr) return;
  if (BaseGump* active = gGuiEventDispatcher->ActiveGump()) active->CloseGump();
}

void CMorvaneClient::Shutdown() {
  // A client still connected leaves the server first: its windows go, then the game and client
  // components with the connection.
  if (gClientServices != nullptr) {
    // Skipped when LeaveWorld has already run, because gClientServices is null from then on. The
    // gump is closed while the components it may use still exist.
    CloseActiveGump();
    UninstallGameComponents();
    UninstallClientComponents();
  }
  if (gVideoSystem != nullptr) gVideoSystem->LeaveMode();

  Trace("Morvane Client Shutdown Sequence.");
  Trace("\nUnInstalling Game Components...");
  TraceLabel("GUI Event Dispatcher");
  CloseActiveGump();
  Destroy(gGuiEventDispatcher);
  // Gumps closed by the dispatcher's destruction still reach the host, so it goes after it.
  if (gGuiHost == &gAppGuiHost || gGuiHost == &gScreensGuiHost) gGuiHost = nullptr;
  TraceLabel("Mouse Device");
  Destroy(gMouseDevice);
  TraceLabel("Shape Manager");
  Destroy(gShapeManager);
  TraceLabel("Secure Data Manager");
  if (gSecureDataManager != nullptr) gSecureDataManager->ReleaseAll();
  Destroy(gSecureDataManager);

  Trace("\nWriting INI File...");
  WriteSettings();
  TraceLabel("File CRC Checker");
  Destroy(gFileCrcChecker);

  Trace("\nUnInstalling System Components...");
  // Closes the open files while the manager still exists; it is destroyed a few steps later.
  if (gFileManager != nullptr) gFileManager->CloseAll();
  TraceLabel("Music System");
  Destroy(gMusicManager);
  TraceLabel("File System");
  Destroy(gFileManager);
  TraceLabel("System Timer");
  Destroy(gSystemTimer);
  TraceLabel("Video System");
  Destroy(gVideoSystem);
  TraceLabel("Tiny Font");
  Destroy(gTinyFont);
  // A client that ends before it ever connected still holds the socket library's record and the
  // camera.
  Destroy(gCamera);
  // A handler still present means the socket library was started and not yet stopped.
  // UninstallClientComponents clears the pointer, so the library is not stopped twice.
  if (gTcpIpHandler != nullptr && gPlatform != nullptr) gPlatform->StopSocketLibrary();
  Destroy(gTcpIpHandler);
  Trace("\nMorvane Client Halted.");
  BaseSystem::Shutdown();
}

// Needs the ticket, host, port and machine identifier already filled in, since they go to the
// client services here. The handler comes first because the socket library writes its start-up
// data into it.
void CMorvaneClient::InstallClientComponents() {
  Trace("\nInstalling Client Components...");
  TraceLabel("TCP/IP Handler");
  gTcpIpHandler = new TcpIpHandler();
  // Version 1.1 of the socket library; as on every platform, its answer is not tested.
  if (gPlatform != nullptr) gPlatform->StartSocketLibrary(gTcpIpHandler->startupData.data(), TcpIpHandler::kRecordSize);
  TraceLabel("Camera");
  gCamera = new Camera();
  TraceLabel("Chat Log");
  gChatLog = new ChatLog();
  TraceLabel("Client Services");
  gClientServices = new ClientServices();
  gClientServices->SetServerAddress(serverHost.data(), static_cast<uint16_t>(serverPort));
  gClientServices->SetLoginIdentity(loginTicket.data(), machineIdentifier.data());
  InstallDispatchTable();
  // Set after the dispatch table is installed, so a message that arrives through the hooks finds
  // its handlers.
  gConnectionHooks = &gAppConnectionHooks;
  Trace("\nLaunching Morvane Client.");
  if (gSystemTimer != nullptr) gSystemTimer->Reset();
}

// Runs in the reverse order of the install: services, chat log, camera, handler. The socket
// library is stopped before the handler that holds its record is deleted.
void CMorvaneClient::UninstallClientComponents() {
  TraceLabel("Client Services");
  Destroy(gClientServices);
  TraceLabel("Chat Log");
  if (gChatLog != nullptr) gChatLog->CloseChatLog();
  Destroy(gChatLog);
  TraceLabel("Camera");
  Destroy(gCamera);
  TraceLabel("TCP/IP Handler");
  if (gTcpIpHandler != nullptr && gPlatform != nullptr) gPlatform->StopSocketLibrary();
  Destroy(gTcpIpHandler);
}

void CMorvaneClient::InstallGameComponents() {
  static constexpr std::array<GameComponentStep, 10> kSteps = {{
      {"Particle Manager", GameComponent::kParticleManager},
      {"Projectile Manager", GameComponent::kProjectileManager},
      {"Tile Manager", GameComponent::kTileManager},
      {"Skill Manager", GameComponent::kSkillManager},
      {"Chunk Database", GameComponent::kChunkDatabase},
      {"Morvane Maps", GameComponent::kWorldMaps},
      {"Animation System", GameComponent::kAnimationSystem},
      {"Effects System", GameComponent::kEffectsSystem},
      {"Object Type Manager", GameComponent::kObjectTypeManager},
      {"Name Cache", GameComponent::kNameCache},
  }};
  auto console = [this](const char* text) {
    if (gClientHooks != nullptr) gClientHooks->AppendLaunchConsole(text);
    // Draws at once, because the main loop does not run during the install and the console would
    // otherwise show no progress.
    Frame();
  };
  console("\n");
  console("\nInstalling Game Components...\n");
  Trace("\nInstalling Game Components...");
  for (const GameComponentStep& step : kSteps) {
    char line[64];
    std::snprintf(line, sizeof(line), "INIT: %s\n", step.label);
    // Shown before the install call, so the console names the component being loaded while the
    // player waits. The longest line, for "Object Type Manager", is 26 characters and fits the
    // buffer.
    console(line);
    TraceLabel(step.label);
    InstallGameComponent(step.component);
  }
  // Keeps the loading time out of the next pass's delta, which would otherwise make the world step
  // jump.
  if (gSystemTimer != nullptr) gSystemTimer->Reset();
}

void CMorvaneClient::UninstallGameComponents() {
  // Two labels differ from their install labels on purpose, as the trace has always read:
  // "NameCache" without its space, and the type table's "Object Database Manager" (the pool of
  // world objects goes with it).
  static constexpr std::array<GameComponentStep, 10> kSteps = {{
      {"NameCache", GameComponent::kNameCache},
      {"Particle Manager", GameComponent::kParticleManager},
      {"Projectile Manager", GameComponent::kProjectileManager},
      {"Tile Manager", GameComponent::kTileManager},
      {"Skill Manager", GameComponent::kSkillManager},
      {"Chunk Database", GameComponent::kChunkDatabase},
      {"Morvane Maps", GameComponent::kWorldMaps},
      {"Animation System", GameComponent::kAnimationSystem},
      {"Effects System", GameComponent::kEffectsSystem},
      {"Object Database Manager", GameComponent::kObjectTypeManager},
  }};
  // Not the reverse of the install: the name cache goes first and the other nine follow in their
  // install order.
  for (const GameComponentStep& step : kSteps) {
    TraceLabel(step.label);
    UninstallGameComponent(step.component);
  }
}

void CMorvaneClient::SetServerName(std::string_view name) {
  // A name that cannot serve as a data set folder leaves the server name empty. The folder path is
  // asked for only after this call has accepted the name.
  if (!SetDataSetFolder(name)) {
    serverName.clear();
    return;
  }
  serverName.assign(name);
  const std::string folder = DataSetFolderPath();
  if (gPlatform != nullptr && !folder.empty()) gPlatform->CreateFolder(folder.c_str());
}

// ---- main loop

void CMorvaneClient::Run() {
  if (quit != 0 || gPlatform == nullptr || windowMissing) return;
  WindowMessage message;
  // Only looks at the message without removing it. If a quit is already waiting, the loop is never
  // entered.
  if (gPlatform->PeekMessage(message, false) && message.kind == kMsgQuit) return;
  while (quit == 0 && RunStep()) {
  }
}

// Handles one waiting message or, when there is none, makes one main loop pass, so input is dealt
// with before the world moves on. It returns false after a quit message; the quit flag is tested
// separately by Run.
bool CMorvaneClient::RunStep() {
  if (gPlatform == nullptr) return false;
  WindowMessage message;
  if (!gPlatform->PeekMessage(message, true)) {
    MainLoopPass();
    return true;
  }
  WindowProcedure(message);
  return message.kind != kMsgQuit;
}

// Expects gPlatform to be set, which RunStep checks before calling. The timer is updated first so
// that the title clock and the world step share one delta.
void CMorvaneClient::MainLoopPass() {
  if (gSystemTimer != nullptr) gSystemTimer->Update(0.0f);
  const float delta = gSystemTimer != nullptr ? gSystemTimer->delta : 0.0f;
  if (gClientHooks != nullptr && gClientHooks->TitleScreenExists()) {
    titleScreenTime += delta;
    // The flag makes this happen once, even if the title screen still exists on later passes. With
    // deltas of 0.5 s the sixth pass reaches 3.0 and advances it.
    if (titleScreenAdvanced == 0 && titleScreenTime >= kTitleScreenSeconds) {
      gClientHooks->AdvanceTitleScreen();
      titleScreenAdvanced = 1;
    }
  }
  if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->ProcessEvents();
  // The world step runs the network update; before the screens install it, the network runs alone.
  if (gClientHooks != nullptr) {
    gClientHooks->StepWorld(delta);
  } else if (gClientServices != nullptr) {
    gClientServices->NetworkUpdate(delta);
  }
  if (renderEnabled != 0) {
    Frame();
    if (gVideoSystem == nullptr || !gVideoSystem->IsFullScreen()) gPlatform->Sleep(kWindowedIdleMs);
  } else {
    // While minimised nothing is drawn, so a requested screenshot waits for the next drawn frame;
    // events and the network go on.
    gPlatform->Sleep(kMinimisedIdleMs);
  }
}

// Draws one frame from back to front: gumps, world overlays, then the pointer. The main loop and
// the component install both call it. When the lock fails, drawing is skipped and a screenshot
// request stays set for a later frame.
void CMorvaneClient::Frame() {
  if (gMusicManager != nullptr) gMusicManager->Update();
  if (gVideoSystem != nullptr) {
    gVideoSystem->Clear(0);
    if (gVideoSystem->Lock()) {
      SetShapeClip(0, 0, gVideoSystem->Width() - 1, gVideoSystem->Height() - 1);
      if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->DrawAll();
      if (gClientHooks != nullptr) gClientHooks->DrawWorldOverlays();
      if (screenshotRequest != 0) {
        // The shot is taken before the pointer is drawn, so the pointer is not in the picture.
        screenshotRequest = 0;
        if (gClientHooks != nullptr) gClientHooks->TakeScreenshot();
      }
      if (gMouseDevice != nullptr) gMouseDevice->Draw();
      gVideoSystem->Present();
    }
  }
  perSecondAccumulator += gSystemTimer != nullptr ? gSystemTimer->delta : 0.0f;
  if (perSecondAccumulator >= 1.0f) {
    ++perSecondCounter;
    // The excess over a second is dropped: with deltas of 0.4 s the counter goes up at 1.2 s and
    // the sum starts again from zero.
    perSecondAccumulator = 0.0f;
  }
}

// Empties the message queue without making a loop pass, for code that keeps control for a while.
void CMorvaneClient::PumpPendingMessages() {
  if (gPlatform == nullptr) return;
  WindowMessage message;
  while (gPlatform->PeekMessage(message, true)) {
    if (message.kind == kMsgQuit) {
      // The quit message is already off the queue, so no outer loop would see it. The process
      // therefore ends here and the call does not return to its caller.
      Shutdown();
      std::exit(0);
    }
    WindowProcedure(message);
  }
}

// Takes the newest command, as PopKeyCommand does, and returns 0 when none is queued.
int32_t CMorvaneClient::NextKeyCommand() {
  if (keyCommandCount <= 0) return 0;
  return keyCommands[static_cast<size_t>(--keyCommandCount)];
}

// ---- window procedure

int64_t CMorvaneClient::WindowProcedure(const WindowMessage& message) {
  switch (message.kind) {
    case kMsgDestroy:
      // Destroying the window does not end the loop by itself; the posted quit message does, when
      // RunStep or PumpPendingMessages takes it off the queue.
      if (gPlatform != nullptr) gPlatform->PostQuitMessage(0);
      break;
    case kMsgSize:
      renderEnabled = (message.wParam == kSizeMinimized || message.wParam == kSizeMaxHide) ? 0 : 1;
      break;
    case kMsgActivate:
      // The activation state is the low 16 bits of wParam; the upper half is masked off so that it
      // cannot upset the comparison.
      windowInactive = (message.wParam & 0xFFFF) == kActivateInactive ? 1 : 0;
      break;
    case kMsgKeyDown:
      KeyDown(static_cast<uint32_t>(message.wParam));
      break;
    case kMsgKeyUp:
    case kMsgSysKeyUp:
      // A key let go while Alt is held comes as a system key; it must not stay held in the table.
      if (message.wParam < keyDown.size()) keyDown[message.wParam] = 0;
      break;
    case kMsgChar:
      if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->SetTypedChar(static_cast<uint8_t>(message.wParam));
      break;
    case kMsgSysKeyDown:
      SystemKeyDown(static_cast<uint32_t>(message.wParam), message.lParam);
      break;
    case kMsgMouseMove:
    case kMsgLButtonDown:
    case kMsgLButtonUp:
    case kMsgLButtonDblClk:
    case kMsgRButtonDown:
    case kMsgRButtonUp:
    case kMsgRButtonDblClk:
      MouseMessage(message);
      break;
    default:
      break;
  }
  return 0;
}

// F9 and F11 return early and so reach neither the held-key table, nor a gump, nor the command
// queue. Other keys, Page Up and Page Down included, can serve the table and the active gump, and
// then the game commands.
void CMorvaneClient::KeyDown(uint32_t virtualKey) {
  if (virtualKey == VK_F9) {
    screenshotRequest = 1;
    return;
  }
  if (virtualKey == VK_F11) {
    Toggle800x600();
    return;
  }
  if ((virtualKey == VK_PRIOR || virtualKey == VK_NEXT) && gClientHooks != nullptr) {
    gClientHooks->ChatHistory(virtualKey == VK_PRIOR);
  }
  if (virtualKey < keyDown.size()) keyDown[virtualKey] = 1;
  if (gGuiEventDispatcher != nullptr && gGuiEventDispatcher->ActiveGump() != nullptr) {
    gGuiEventDispatcher->PostKey(virtualKey);
  }
  // Commands are queued only while the game keys are switched on, and only for codes 27 to 116,
  // both included.
  if (gameKeys == 0 || virtualKey < kFirstCommandKey || virtualKey > kLastCommandKey) return;
  const int32_t command = KeyCommandFor(gSettings.keyboardScheme, virtualKey);
  if (command == kKeyCommandNone) return;
  // When the queue is full the new command is dropped and the older ones stay.
  if (keyCommandCount < kKeyCommandCapacity) keyCommands[static_cast<size_t>(keyCommandCount++)] = command;
}

void CMorvaneClient::SystemKeyDown(uint32_t virtualKey, int64_t keyData) {
  // System keys can also arrive without Alt, as F10 does, so the Alt bit in the key data is tested
  // first.
  if ((static_cast<uint64_t>(keyData) & kKeyContextAlt) == 0) return;
  if (virtualKey == VK_RETURN) {
    ToggleFullScreen();
  } else if (virtualKey == VK_A + ('X' - 'A')) {
    if (gMusicManager != nullptr) gMusicManager->Stop(false);
    // Run sees the flag before its next step and leaves the loop normally, so Shutdown still
    // follows.
    quit = 1;
  }
}

// Turns a window message into a MouseEvent for the dispatcher. Move messages also place the
// pointer, before the event goes out, so gumps and the drawn pointer agree.
void CMorvaneClient::MouseMessage(const WindowMessage& message) {
  MouseEvent event;
  switch (message.kind) {
    case kMsgMouseMove:
      if (gMouseDevice != nullptr) gMouseDevice->SetPosition(MouseX(message.lParam), MouseY(message.lParam));
      event = MakeMouseEvent(kMouseEventMove, message, 0, 0);
      break;
    case kMsgLButtonDown:
      event = MakeMouseEvent(kMouseEventLeftButton, message, 1, 0);
      break;
    case kMsgLButtonUp:
      event = MakeMouseEvent(kMouseEventLeftButton, message, 0, 0);
      break;
    case kMsgLButtonDblClk:
      event = MakeMouseEvent(kMouseEventLeftButton, message, 1, 1);
      break;
    case kMsgRButtonDown:
      // Kept here as well as in the event, because the in-game screen asks through RightButtonHeld
      // between messages.
      rightHeld = 1;
      rightPressedSinceHeld = 0;
      event = MakeMouseEvent(kMouseEventRightButton, message, 1, 0);
      break;
    case kMsgRButtonUp:
      rightHeld = 0;
      event = MakeMouseEvent(kMouseEventRightButton, message, 0, 0);
      break;
    default:
      // Of the kinds WindowProcedure sends here, only the right double click is left: pressed and
      // double click are both 1.
      event = MakeMouseEvent(kMouseEventRightButton, message, 1, 1);
      break;
  }
  if (gGuiEventDispatcher != nullptr) gGuiEventDispatcher->MouseInput(event);
}

void CMorvaneClient::ToggleFullScreen() {
  if (gVideoSystem == nullptr) return;
  gVideoSystem->ToggleFullScreen();
  // Taken from the video system after the switch, so the setting records the mode really in use.
  gSettings.fullScreen = gVideoSystem->IsFullScreen() ? 1 : 0;
  gVideoSystem->SetPalette(palette.data());
}

void CMorvaneClient::Toggle800x600() {
  if (gVideoSystem == nullptr) return;
  gToggle800x600 ^= 1;
  // The old mode is left before the new size is set, and the palette is sent again afterwards for
  // the new mode.
  gVideoSystem->LeaveMode();
  const bool large = gToggle800x600 == 1;
  gVideoSystem->SetMode(large ? 800 : 640, large ? 600 : 480, gSettings.fullScreen != 0);
  // Keeps the size setting in step with the new mode, in the form SetVideoModeFromSettings reads:
  // 1 for large, 0 for small.
  gSettings.windowSize = large ? 1 : 0;
  gVideoSystem->SetPalette(palette.data());
}
