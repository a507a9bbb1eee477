#pragma once
// The login messages end to end on the client's side: the real connection and dispatch table
// against a scripted server over loopback, the screens on the GUI fixture, and message boxes that
// record their text and are closed at once.
#include <memory>
#include <string>
#include <vector>

#include "files/file_manager.h"
#include "net/client_services.h"
#include "net/connection_hooks.h"
#include "screens/screens_fixture.h"
#include "support/scripted_peer.h"
#include "support/temp_game_folder.h"

// Only servers send doubles, so the link has no writer: the IEEE-754 bits, low byte first.
void WriteTestDouble(PacketStream& link, double value);

// (Named apart from the harness's RecordingConnectionHooks: two classes of one name in one test
// binary would share one set of inline functions.)
class LoginConnectionHooks : public ConnectionHooks {
public:
  DispatchStep DispatchMessage(uint8_t type, PacketStream& link) override;
  void AppendConnectText(const char*) override {}
  void ShowMessage(const char* text) override;
  void StepInGameInput() override {}
  bool LeaveWorld() override { return false; }
};

class LoginTest : public ScreensTest {
protected:
  static constexpr const char* kTicket = "secret-ticket";
  static constexpr const char* kMachine = "0011223344550000";

  void SetUp() override;
  void TearDown() override;

  // Connects the client and sends the handshake; with the right check text the login arrives.
  void Connect(uint32_t seed = 0, std::string_view checkText = kHandshakeCheckText);
  // Connect with the right check text, then the next send tick: the login command as it arrived.
  std::vector<PeerCommand> LogIn(uint32_t seed = 0);
  // Waits for the client's next received frame and dispatches it.
  void DispatchNextFrame();
  // Sends the messages written into the server's link as one frame and lets the client dispatch it.
  void Deliver();
  // Every message box opened from now on records its text and is closed at once.
  void AnswerBoxes(int count);

  TempGameFolder folder;
  FileManager files;
  ScriptedServer server;
  LoginConnectionHooks hooks;
  std::unique_ptr<ClientServices> services;
  std::vector<std::string> boxes;
};
