#pragma once
// The application object: start-up and shutdown of every component group, the main loop, the
// frame, the window procedure and the key-command stack.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window_messages.h"
#include "shell/base_system.h"

// The field width of the command-line texts; longer values are cut to 63 bytes.
constexpr size_t kCommandLineFieldSize = 64;
constexpr int kKeyCommandCapacity = 32;
constexpr size_t kKeyDownTableSize = 512;
constexpr size_t kMachineIdentifierLength = 16;
constexpr char kSingleInstanceName[] = "Morvane Classic";
constexpr char kMainWindowTitle[] = "Morvane";
constexpr char kUnsendableTicketText[] =
    "The login ticket on the command line cannot be sent to the server: it may hold only printable ASCII "
    "characters, at most 63 of them.";

// "%02X" for each of the 8 address bytes; bytes beyond length print as "00". out holds 17 bytes.
void FormatMachineIdentifier(const uint8_t address[8], int length, char out[kMachineIdentifierLength + 1]);
// 28 decimal digits from the standard generator seeded with seed, with a hyphen after the digits
// at positions k, k + 10 and k + 20, where k is a draw made before the digits.
std::string GenerateWindowClassName(unsigned seed);

class CMorvaneClient : public BaseSystem {
public:
  CMorvaneClient();
  ~CMorvaneClient() override;
  CMorvaneClient(const CMorvaneClient&) = delete;
  CMorvaneClient& operator=(const CMorvaneClient&) = delete;

  bool Init() override;
  void Shutdown() override;
  void Run() override;

  // One step of Run: a waiting message is dispatched, else one pass of the loop's work runs.
  // False once the message dispatched was the quit message.
  bool RunStep();
  void Frame();
  // Dispatches every waiting message; the quit message shuts the client down and ends the process.
  void PumpPendingMessages();
  // The most recently pushed key command (removed), or 0 when none is waiting.
  int32_t NextKeyCommand();
  int64_t WindowProcedure(const WindowMessage& message);

  void InstallClientComponents();
  void UninstallClientComponents();
  void InstallGameComponents();
  void UninstallGameComponents();
  // Stores the server name and creates its data-set folder; a name that cannot stand as one
  // folder name is refused (traced) and leaves both unset.
  void SetServerName(std::string_view name);

  // The command line as one text of space-separated values: ticket, host, port.
  void ReadCommandLine(std::string_view commandLine);
  void ReadMachineIdentifier();

  std::string_view LoginTicket() const { return loginTicket.data(); }
  // Whether the ticket reached its field whole and every byte of it can go in the login command;
  // any other ticket can only end in a refusal by the server.
  bool LoginTicketIsSendable() const;
  std::string_view ServerHost() const { return serverHost.data(); }
  std::string_view MachineIdentifier() const { return machineIdentifier.data(); }
  const std::string& ServerName() const { return serverName; }
  const char* MutexName() const { return mutexName.data(); }
  const uint8_t* Palette() const { return palette.data(); }

  // ---- fields
  int32_t windowInactive = 0;
  uint32_t osMajor = 0;
  uint32_t osMinor = 0;
  std::string windowClassName;
  std::array<uint8_t, kKeyDownTableSize> keyDown{};
  float titleScreenTime = 0.0f;
  int32_t titleScreenAdvanced = 0;
  int32_t perSecondCounter = 0;
  float perSecondAccumulator = 0.0f;
  int32_t screenshotRequest = 0;
  int32_t renderEnabled = 1;
  std::array<int32_t, kKeyCommandCapacity> keyCommands{};
  int32_t keyCommandCount = 0;
  int32_t gameKeys = 0;
  int32_t rightHeld = 0;
  int32_t rightPressedSinceHeld = 0;  // cleared on each right press
  std::string serverName;
  std::string characterName;
  int32_t serverPort = 0;
  // Set when the start-up got no main window: the main loop then ends at once instead of running
  // (and connecting) where the player cannot see it.
  bool windowMissing = false;

private:
  void MainLoopPass();
  void KeyDown(uint32_t virtualKey);
  void SystemKeyDown(uint32_t virtualKey, int64_t keyData);
  void MouseMessage(const WindowMessage& message);
  void ToggleFullScreen();
  void Toggle800x600();
  void SetVideoModeFromSettings();
  void CloseActiveGump();
  void ClearLoopState();

  std::array<char, kMachineIdentifierLength + 1> machineIdentifier{};
  std::array<char, kCommandLineFieldSize> loginTicket{};
  bool loginTicketWhole = true;
  std::array<char, kCommandLineFieldSize> serverHost{};
  std::array<char, 32> mutexName{};
  std::array<uint8_t, 768> palette{};
};

// The F11 switch between 640 x 480 and 800 x 600: 0 at every start, whatever the settings say.
extern int32_t gToggle800x600;
