// The connection against a scripted server over loopback, on virtual time: the test hands each
// update its frame time and waits (bounded, by poll) only for bytes to arrive.
#include "net/client_services.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "net/commands.h"
#include "net/components.h"
#include "net/traffic_scrambler.h"
#include "support/headless_test.h"
#include "support/quit_probe.h"
#include "support/recording_connection_hooks.h"
#include "support/scripted_peer.h"

namespace {

// Each test gets a fresh ClientServices wired to a scripted server, to hooks that record console
// text, message boxes and dispatched types, and to a probe for quit requests. Most tests call
// Connect first and then advance time themselves, so a send or receive happens only in an update
// the test makes.
class ClientServicesTest : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The hooks are published before ClientServices is built and withdrawn in TearDown only after
    // it is destroyed, so the component never lives without them.
    gConnectionHooks = &hooks;
    hooks.understood = {kMsgNoOperation, kMsgNoOperationToo};
    services = std::make_unique<ClientServices>();
    services->SetServerAddress("127.0.0.1", server.Port());
    services->SetLoginIdentity("secret-ticket", "0011223344550000");
  }
  void TearDown() override {
    services.reset();
    gConnectionHooks = nullptr;
    HeadlessTest::TearDown();
  }

  // Connected and online: the server's first frame (one no-op message) was received.
  void Connect() {
    // Two updates are needed. The zero-length one notices the server's bytes and goes online, and
    // the later one takes the frame and dispatches it. Tests that count dispatched messages
    // therefore start from 1, not 0. A failed ASSERT in here leaves only this helper, not the
    // calling test.
    services->StartConnecting();
    ASSERT_TRUE(server.Accept());
    SendNoOperation();
    services->NetworkUpdate(0.0f);
    ASSERT_EQ(services->linkState, LinkState::kConnected);
    ASSERT_EQ(services->online, 1);
    ReceiveUpdate();
    ASSERT_EQ(hooks.dispatched.size(), 1u);
  }
  void SendNoOperation() {
    server.Link().WriteType(kMsgNoOperation);
    ASSERT_TRUE(server.SendFrame());
    ASSERT_TRUE(WaitReadable(services->Link().Socket().Handle(), 2000));
  }
  // One update after the server's bytes are there, late enough for the receive tick.
  void ReceiveUpdate() {
    ASSERT_TRUE(WaitReadable(services->Link().Socket().Handle(), 2000));
    services->NetworkUpdate(ClientServices::kReceiveInterval);
  }
  // Advances by a whole send interval, so commands written before it are put on the wire in this
  // one update.
  void SendTick() { services->NetworkUpdate(ClientServices::kSendInterval); }

  ScriptedServer server;
  RecordingConnectionHooks hooks;
  QuitProbe quit;
  std::unique_ptr<ClientServices> services;
};

TEST_F(ClientServicesTest, ConstructionPublishesTheComponentWithItsStartValues) {
  EXPECT_EQ(gClientServices, services.get());
  EXPECT_EQ(services->chatChannel, 1);
  EXPECT_EQ(services->storeEnabled, 1);
  EXPECT_EQ(services->Link().IncomingTypeOffset(), kInitialIncomingTypeOffset);
  EXPECT_EQ(services->Link().OutgoingTypeOffset(), kInitialOutgoingTypeOffset);
  services.reset();
  EXPECT_EQ(gClientServices, nullptr);
}

TEST_F(ClientServicesTest, ASilentServerGivesTenDotsThenGivesUp) {
  services->StartConnecting();
  ASSERT_TRUE(server.Accept());
  // The cap of 200 frames is 20 virtual seconds, about twice what giving up takes, so a client
  // that never gives up fails the test instead of hanging it. Accepting the socket is not enough
  // to count as connected, because the server sends nothing.
  for (int frame = 0; frame < 200 && hooks.messages.empty(); ++frame) services->NetworkUpdate(0.1f);
  EXPECT_EQ(hooks.console, "..........");
  ASSERT_EQ(hooks.messages.size(), 1u);
  EXPECT_EQ(hooks.messages[0], "Unable to connect to server!");
  EXPECT_TRUE(quit.Requested());
  EXPECT_EQ(services->linkState, LinkState::kLeaving);
  // The first tick comes with the first frame, the tenth nine seconds later.
  EXPECT_EQ(services->connectSeconds, ClientServices::kConnectGiveUpSeconds);
}

TEST_F(ClientServicesTest, TheServersFirstBytesMakeTheConnection) {
  Connect();
  // The single dot belongs to the first connecting tick, which runs even though Connect's first
  // update passes a frame time of zero.
  EXPECT_EQ(hooks.console, ".\nConnected!\n");
  EXPECT_EQ(hooks.dispatched, (std::vector<uint8_t>{kMsgNoOperation}));
}

TEST_F(ClientServicesTest, CommandsWrittenWithinOneTickLeaveAsOneFrameInOrder) {
  Connect();
  WriteMove(services->link, 1);
  // This update is too short to reach the send tick. If it sent, the first move would leave in a
  // frame of its own, ahead of the other two commands.
  services->NetworkUpdate(0.05f);
  WriteMove(services->link, 5);
  WriteChatSay(services->link, 2, "hi all");
  SendTick();
  // An expected command is its code, then its numeric fields, then its strings, each in the order
  // written.
  const std::vector<PeerCommand> expected = {{kCmdMove, {1}, {}}, {kCmdMove, {5}, {}}, {kCmdChatSay, {2}, {"hi all"}}};
  EXPECT_EQ(server.ReceiveCommands(), expected);
  EXPECT_TRUE(server.lastChecksumOk);
}

TEST_F(ClientServicesTest, TheFrameAfterASendIsReceivedAtOnce) {
  Connect();
  WriteMove(services->link, 3);
  SendTick();
  ASSERT_EQ(server.ReceiveCommands().size(), 1u);
  SendNoOperation();
  // One millisecond is far below the receive interval, so the second dispatch can only come from
  // the send having made the next receive due at once.
  services->NetworkUpdate(0.001f);
  EXPECT_EQ(hooks.dispatched.size(), 2u);
}

TEST_F(ClientServicesTest, AThrottledCommandWrittenTwiceIsSentOnceUntilTheNextServerFrame) {
  Connect();
  for (int i = 0; i < 2; ++i) {
    // The first pass takes the slot and writes; the second is refused and writes nothing. The slot
    // stays taken across the send and comes free once a server frame has been received, which the
    // last line checks.
    if (services->TakeRequestSlot()) WriteRaiseAttribute(services->link, 2);
  }
  SendTick();
  EXPECT_EQ(server.ReceiveCommands(), (std::vector<PeerCommand>{{kCmdRaiseAttribute, {2}, {}}}));
  SendNoOperation();
  ReceiveUpdate();
  EXPECT_TRUE(services->TakeRequestSlot());
}

TEST_F(ClientServicesTest, WritersLayTheirFieldsInOrder) {
  Connect();
  PacketStream& link = services->link;
  WriteLogin(link, services->LoginTicket(), services->MachineIdentifier());
  WriteMessageBoxAnswer(link, 1);
  WriteAmountAnswer(link, -5);
  // The two drops show that the kind decides the layout: dropping onto an object sends the id and
  // both -1 values, while a cancel sends its kind alone and ignores 7, 8 and 9. The page call adds
  // no command, so the trade action directly follows the store use in the expected list.
  WriteDrop(link, kDropOntoObject, 0x123456, -1, -1);
  WriteDrop(link, kDropCancel, 7, 8, 9);
  WriteStoreUse(link, kRenameProduct, 0, "Newname");
  WritePageGameMaster(link, 1, 2, "");
  WriteTradeAction(link, kTradeOfferItem, 0x010203, 0);
  SendTick();
  const std::vector<PeerCommand> expected = {
      {kCmdLogin, {kLoginSubCode}, {"", "secret-ticket", "", "", "0011223344550000"}},
      {kCmdMessageBoxAnswer, {1}, {}},
      {kCmdAmountAnswer, {-5}, {}},
      {kCmdDrop, {kDropOntoObject, 0x123456, -1, -1}, {}},
      {kCmdDrop, {kDropCancel}, {}},
      {kCmdStoreUse, {kRenameProduct, 0}, {"Newname"}},
      {kCmdTradeAction, {kTradeOfferItem, 0x010203}, {}},
  };
  EXPECT_EQ(server.ReceiveCommands(), expected);
}

TEST_F(ClientServicesTest, ATradeOfferOfOneItemIsFiveBytes) {
  WriteTradeAction(services->link, kTradeOfferItem, 42, 0);
  // One byte for the command type, one for the action and three for the item id; the last argument
  // is not written. No connection is needed, as the length is read from the unsent buffer.
  EXPECT_EQ(services->link.SendLength(), 1 + 1 + 3);
}

TEST_F(ClientServicesTest, CancelCreationLeavesAtOnceBehindTheWaitingCommands) {
  Connect();
  WriteMove(services->link, 7);
  WriteCancelCreation(services->link);
  // No send tick is run here: the writer itself flushes the buffer, and the move already waiting
  // in it goes out first.
  EXPECT_EQ(services->link.SendLength(), 0);
  EXPECT_EQ(server.ReceiveCommands(), (std::vector<PeerCommand>{{kCmdMove, {7}, {}}, {kCmdCancelCreation, {}, {}}}));
}

TEST_F(ClientServicesTest, ABadFrameEndsInLostConnectionAndQuit) {
  struct Case {
    const char* name;
    bool badChecksum;
    uint8_t type;
  };
  const Case cases[] = {{"bad checksum", true, kMsgNoOperation}, {"unknown type", false, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts over with empty hooks, because Connect asserts that exactly one message has
    // been dispatched.
    hooks = RecordingConnectionHooks();
    hooks.understood = {kMsgNoOperation};
    Connect();
    // The frame is built by hand, so the type offset that the client subtracts has to be added
    // here.
    const uint8_t payload[] = {static_cast<uint8_t>(c.type + kInitialIncomingTypeOffset)};
    // With a one-byte payload the correct sum is that byte's own value, so adding 1 is enough to
    // make it wrong.
    const uint16_t sum = PayloadChecksum(payload, 1) + (c.badChecksum ? 1 : 0);
    ASSERT_TRUE(server.SendRaw({1, 0, static_cast<uint8_t>(sum), static_cast<uint8_t>(sum >> 8), payload[0]}));
    ReceiveUpdate();
    // A bad checksum stops the frame before dispatch, leaving only Connect's message. An unknown
    // type does reach the hooks and is recorded, and the connection is dropped because they do not
    // understand it.
    EXPECT_EQ(hooks.dispatched.size(), c.badChecksum ? 1u : 2u);
    EXPECT_EQ(hooks.messages, (std::vector<std::string>{"Lost Connection with Server"}));
    EXPECT_TRUE(quit.Requested());
    EXPECT_EQ(services->online, 0);
    EXPECT_TRUE(server.WaitClosed());
  }
}

TEST_F(ClientServicesTest, APeerCloseWhileOnlineIsALostConnection) {
  Connect();
  server.Link().Disconnect();
  ReceiveUpdate();
  EXPECT_EQ(hooks.messages, (std::vector<std::string>{"Lost Connection with Server"}));
  EXPECT_TRUE(quit.Requested());
  // The return to idle is checked one update after the loss was reported.
  services->NetworkUpdate(0.1f);
  EXPECT_EQ(services->linkState, LinkState::kIdle);
}

TEST_F(ClientServicesTest, AModalBoxDrainsFramesWithoutDispatchingThem) {
  Connect();
  for (int i = 0; i < 3; ++i) SendNoOperation();
  // One drain need not complete a frame, so the loop goes on until all three are held, with 50
  // passes as its bound.
  for (int i = 0; i < 50 && services->link.BacklogCount() < 3; ++i) {
    ASSERT_TRUE(WaitReadable(services->Link().Socket().Handle(), 2000));
    services->DrainWhileModal();
  }
  EXPECT_EQ(services->link.BacklogCount(), 3u);
  EXPECT_EQ(hooks.dispatched.size(), 1u);
  // After the box, the next receive tick dispatches them, though no new frame came.
  services->NetworkUpdate(ClientServices::kReceiveInterval);
  EXPECT_EQ(hooks.dispatched.size(), 4u);
}

TEST_F(ClientServicesTest, ALongModalBoxTakesInWhatTheBacklogHoldsAndEverythingIsDispatchedInOrderAfter) {
  Connect();
  // Two busy chat channels' worth while the box is open: far more than the backlog's limit.
  std::vector<uint8_t> expected = hooks.dispatched;
  const int sizes[] = {kMaxPayloadLength, kMaxPayloadLength, 30000, 1, 1000, kMaxPayloadLength, 7};
  for (size_t frame = 0; frame < std::size(sizes); ++frame) {
    // The type alternates from frame to frame, so frames dispatched out of order would show up as
    // a difference from the expected list.
    const uint8_t type = frame % 2 == 0 ? kMsgNoOperation : kMsgNoOperationToo;
    // Each message is a bare type byte, so a frame of n bytes must give n dispatches.
    for (int i = 0; i < sizes[frame]; ++i) server.Link().WriteType(type);
    expected.insert(expected.end(), static_cast<size_t>(sizes[frame]), type);
    ASSERT_TRUE(server.SendFrame());
  }
  for (int i = 0; i < 40; ++i) {
    // The result is ignored on purpose: once the backlog is full or the server's bytes are used
    // up, a pass may have nothing new to wait for.
    WaitReadable(services->Link().Socket().Handle(), 20);
    services->DrainWhileModal();
    ASSERT_LE(services->link.BacklogBytes(), kLinkCapacity);
  }
  EXPECT_TRUE(services->link.IsConnected());
  EXPECT_LT(platform.FindTrace("Packet Backlog was too big."), 0);
  EXPECT_EQ(hooks.dispatched.size(), 1u);
  // The box closes: each receive tick takes one more frame and dispatches the backlog.
  for (int i = 0; i < 100 && hooks.dispatched.size() < expected.size(); ++i) {
    WaitReadable(services->Link().Socket().Handle(), 20);
    services->NetworkUpdate(ClientServices::kReceiveInterval);
  }
  // Comparing inside EXPECT_TRUE makes a failure print the two sizes instead of the contents of
  // very long vectors.
  EXPECT_TRUE(hooks.dispatched == expected) << hooks.dispatched.size() << " of " << expected.size();
  EXPECT_TRUE(hooks.messages.empty());
  EXPECT_TRUE(services->link.IsConnected());
}

}  // namespace
