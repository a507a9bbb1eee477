/*
 * Connects a client to a scripted server on the local machine and carries frames between them for
 * the tests built on it. SetUp installs the services, the dispatch table and the hooks; Connect or
 * LogIn must then run before Deliver, which sends what was written and dispatches it.
 */
#include "login_fixture_test.h"

#include <bit>

#include "files/components.h"
#include "gui/gui_event_dispatcher.h"
#include "gui/message_box_gump.h"
#include "handlers/dispatch_table.h"
#include "net/components.h"
#include "screens/modal_message.h"
#include "support/link_test_support.h"

namespace {

// With the poll time below, connecting may wait about two seconds (100 times 20 ms) before the
// test fails.
constexpr int kUpdateLimit = 100;
constexpr int kPollMs = 20;

}  // namespace

void WriteTestDouble(PacketStream& link, double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  // Lowest byte first: 1.5 has the bits 3FF8000000000000 and goes out as six zero bytes, then F8
  // and 3F.
  for (int i = 0; i < 8; ++i) link.WriteByte(static_cast<uint8_t>(bits >> (8 * i)));
}

DispatchStep LoginConnectionHooks::DispatchMessage(uint8_t type, PacketStream& link) {
  // The leading :: picks the free function; without it the method would call itself without end.
  return ::DispatchMessage(type, link);
}

void LoginConnectionHooks::ShowMessage(const char* text) {
  ::ShowMessage(text);
}

void LoginTest::SetUp() {
  ScreensTest::SetUp();
  files.Init();
  gFileManager = &files;
  services = std::make_unique<ClientServices>();
  services->SetServerAddress("127.0.0.1", server.Port());
  services->SetLoginIdentity(kTicket, kMachine);
  InstallDispatchTable();
  gConnectionHooks = &hooks;
}

void LoginTest::TearDown() {
  gConnectionHooks = nullptr;
  gFileManager = nullptr;
  ScreensTest::TearDown();
  // The services go last, after the base teardown, so they still exist while it runs.
  services.reset();
}

void LoginTest::AnswerBoxes(int count) {
  for (int i = 0; i < count; ++i) {
    host.steps.push_back([this] {
      MessageBoxGump* box = MessageBoxGump::Current();
      ASSERT_NE(box, nullptr);
      // The text is copied before the box is closed, as the box is not to be used afterwards.
      boxes.emplace_back(box->Text());
      box->CloseGump();
    });
  }
}

void LoginTest::Connect(uint32_t seed, std::string_view checkText) {
  services->StartConnecting();
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.SendHandshake(seed, checkText));
  for (int i = 0; i < kUpdateLimit && services->linkState == LinkState::kConnecting; ++i) {
    WaitReadable(services->Link().Socket().Handle(), kPollMs);
    // Passes no time, so only the state of the connection moves on and no interval runs out.
    services->NetworkUpdate(0.0f);
  }
  ASSERT_EQ(services->linkState, LinkState::kConnected);
  DispatchNextFrame();
}

std::vector<PeerCommand> LoginTest::LogIn(uint32_t seed) {
  Connect(seed);
  services->NetworkUpdate(ClientServices::kSendInterval);
  return server.ReceiveCommands();
}

void LoginTest::DispatchNextFrame() {
  ASSERT_TRUE(ReceiveNextFrame(services->Link()));
  services->DispatchMessages();
}

void LoginTest::Deliver() {
  ASSERT_TRUE(server.SendFrame());
  DispatchNextFrame();
}
