#pragma once
// The message families' tests on the in-game screen's hand-made world: the real dispatch table
// reads frames from the scripted server. A time of day as the last message of a frame (the
// sentinel) is only read right when every message before it read exactly its own bytes.
#include <cstdint>

#include "handlers/dispatch_table.h"
#include "login_fixture_test.h"
#include "net/connection_hooks.h"
#include "net/wire_constants.h"
#include "screens/game_fixture.h"
#include "support/link_test_support.h"

class ScreenMessagesTest : public GameTest {
protected:
  static constexpr int kSentinelHour = 3;

  void SetUp() override {
    GameTest::SetUp();
    InstallDispatchTable();
    gConnectionHooks = &hooks;
  }
  void TearDown() override {
    gConnectionHooks = nullptr;
    GameTest::TearDown();
  }
  PacketStream& Out() { return server.Link(); }
  void Short(int value) { Out().WriteShort(static_cast<uint16_t>(value)); }
  void WriteSentinel() {
    Out().WriteType(kMsgTimeOfDay);
    Out().WriteByte(kSentinelHour);
  }
  // Sends what was written as one frame and dispatches it.
  void Deliver() {
    ASSERT_TRUE(server.SendFrame());
    ASSERT_TRUE(ReceiveNextFrame(services->Link()));
    services->DispatchMessages();
  }
  // The same with the sentinel behind what was written, checking that it was read right.
  void DeliverChecked() {
    camera.SetAmbientFromHour(12);
    WriteSentinel();
    Deliver();
    EXPECT_EQ(camera.Hour(), kSentinelHour);
  }

  LoginConnectionHooks hooks;  // the login tests' hooks: the real dispatch table
};
