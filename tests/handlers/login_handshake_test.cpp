/*
 * Drives the client from the server's handshake through the messages that follow it, and checks
 * what it sends back, shows and stores. The cases past the handshake log in first, write messages
 * into the server's link, hand them over with Deliver as one frame, then read the replies, boxes
 * or fields. AnswerBoxes must come before the step that opens a box, because it covers only boxes
 * opened afterwards.
 */
#include <string>

#include "files/data_file_path.h"
#include "files/md5_checksum.h"
#include "login_fixture_test.h"
#include "net/components.h"
#include "net/wire_constants.h"

namespace {

const PeerCommand kVersionRefused{kCmdLogin, {kVersionRefusedSubCode}, {}};

TEST_F(LoginTest, TheRightCheckTextWithSeedZeroGetsAnUnscrambledLoginThatNeverTracesTheTicket) {
  const std::vector<PeerCommand> sent = LogIn(0);
  // The ticket is the second of five texts and the machine the last; comparing the whole command
  // also pins the empty ones.
  const PeerCommand login{kCmdLogin, {kLoginSubCode}, {"", kTicket, "", "", kMachine}};
  EXPECT_EQ(sent, std::vector<PeerCommand>{login});
  EXPECT_EQ(services->Link().SendScramblerState(), 0u);
  EXPECT_EQ(services->Link().ReceiveScramblerState(), 0u);
  for (const std::string& line : platform.traces) EXPECT_EQ(line.find(kTicket), std::string::npos) << line;
}

// The server reads the ticket back as plain text although the send scrambler's state is no longer
// zero, so both ends must have started from the same seed.
TEST_F(LoginTest, ASeedStartsBothScramblersAndTheLoginStillArrivesIntact) {
  const std::vector<PeerCommand> sent = LogIn(0x1234567);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].texts[1], kTicket);
  EXPECT_NE(services->Link().SendScramblerState(), 0u);
}

TEST_F(LoginTest, AWrongCheckTextRefusesItselfAtOnceShowsTheUpdateBoxAndEnds) {
  AnswerBoxes(1);
  Connect(0, "MORVANE-0.9");
  // No send tick ran: the refusal left at once.
  EXPECT_EQ(server.ReceiveCommands(), std::vector<PeerCommand>{kVersionRefused});
  EXPECT_EQ(boxes, std::vector<std::string>{"Update your client at www.morvane.example"});
  EXPECT_TRUE(quit.Requested());
  EXPECT_EQ(services->linkState, LinkState::kLeaving);
}

struct Refusal {
  uint8_t type;
  const char* text;
};

// Each Refusal pairs a message type with the exact box text expected for it, so a further refusal
// needs only another entry in the list below.
class LoginRefusalTest : public LoginTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LoginRefusalTest, EndsTheDispatchAndTheProgramAfterItsBox) {
  LogIn();
  AnswerBoxes(1);
  server.Link().WriteType(GetParam().type);
  // A complete server info message follows in the same frame. Had the dispatch gone on, the name
  // would become "Never" and the balance 7.
  server.Link().WriteType(kMsgServerInfo);
  server.Link().WriteString("Never");
  server.Link().WriteInt(7);
  Deliver();
  EXPECT_EQ(boxes, std::vector<std::string>{GetParam().text});
  EXPECT_TRUE(quit.Requested());
  EXPECT_FALSE(services->Link().IsConnected());
  // The message behind the refusal was dropped with the backlog.
  EXPECT_EQ(app.serverName, "");
  EXPECT_EQ(services->tokenBalance, 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, LoginRefusalTest,
                         ::testing::Values(Refusal{kMsgAccountUnknown, "Unknown Account!"},
                                           Refusal{kMsgPasswordInvalid, "Invalid Password!"},
                                           Refusal{kMsgNameTaken, "That name is already taken!"},
                                           Refusal{kMsgAlreadyLoggedIn,
                                                   "You are already logged in! Try again later."}));

TEST_F(LoginTest, TwoTypeOffsetChangesInOneFrameReplyEachWithTheOffsetBeforeIt) {
  LogIn();
  // The acknowledgement carries this count. Both replies are expected to hold 9, so an offset
  // change must not restart it.
  services->secondsSinceSave = 9;
  const uint32_t initial = server.Link().IncomingTypeOffset();
  server.Link().WriteType(kMsgTypeOffsetChange);
  server.Link().WriteByte(20);
  // The server speaks with the new offset from the message after the change on.
  server.Link().SetTypeOffsets(initial, 20);
  // This type is already written with offset 20, so it is understood only if the client applied
  // the first change before reading on.
  server.Link().WriteType(kMsgTypeOffsetChange);
  server.Link().WriteByte(30);
  Deliver();
  const PeerCommand ack{kCmdTypeOffsetAck, {9}, {}};
  // The first reply still carries the initial offset, the second the first change's.
  EXPECT_EQ(server.ReceiveCommands(), std::vector<PeerCommand>{ack});
  // The server must switch its reading offset between the two replies: the first is read with the
  // initial one, the second with 20. Offset 30 applies only to what follows.
  server.Link().SetTypeOffsets(20, 30);
  EXPECT_EQ(server.ReceiveCommands(), std::vector<PeerCommand>{ack});
  EXPECT_EQ(services->Link().IncomingTypeOffset(), 30u);
  EXPECT_EQ(services->Link().OutgoingTypeOffset(), 30u);
}

TEST_F(LoginTest, SaveCompleteWithoutAConversationWindowAcknowledgesAtOnceAndRestartsTheCount) {
  LogIn();
  services->secondsSinceSave = 42;
  services->saveClock = 0.5f;
  // Six notices share one frame, yet a single acknowledgement and no box are expected, so five of
  // the kinds must pass silently. None carries more than its kind byte.
  for (uint8_t kind : {1, 2, 3, 4, 7, 5}) {
    server.Link().WriteType(kMsgServerNotice);
    server.Link().WriteByte(kind);
  }
  Deliver();
  const PeerCommand acknowledge{kCmdCancelCreation, {1}, {}};
  EXPECT_EQ(server.ReceiveCommands(), std::vector<PeerCommand>{acknowledge});
  EXPECT_EQ(services->secondsSinceSave, 0);
  EXPECT_EQ(services->saveClock, 0.0f);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LoginTest, ANoticeOfKindZeroShowsItsTextAsReceived) {
  LogIn();
  AnswerBoxes(1);
  server.Link().WriteType(kMsgServerNotice);
  server.Link().WriteByte(0);
  // The percent signs would be altered if the text were ever used as a format string.
  server.Link().WriteString("Back at 100%s %d");
  Deliver();
  EXPECT_EQ(boxes, std::vector<std::string>{"Back at 100%s %d"});
}

TEST_F(LoginTest, ServerNamesBalanceAndIntervalsAreStored) {
  LogIn();
  server.Link().WriteType(kMsgServerInfo);
  server.Link().WriteString("Aldmoor");
  server.Link().WriteInt(1234);
  server.Link().WriteType(kMsgCharacterName);
  server.Link().WriteString("Aria");
  server.Link().WriteType(kMsgPickUpInterval);
  // The interval travels as a double but is compared as a float; 0.75 is exact in both.
  WriteTestDouble(server.Link(), 0.75);
  Deliver();
  EXPECT_EQ(app.serverName, "Aldmoor");
  EXPECT_EQ(services->tokenBalance, 1234);
  EXPECT_EQ(app.characterName, "Aria");
  EXPECT_FLOAT_EQ(services->pickUpInterval, 0.75f);
}

TEST_F(LoginTest, TheDataFileCheckAnswersTheDigestOfTheDataSetsSecondFile) {
  ASSERT_TRUE(SetDataSetFolder("Aldmoor"));
  ASSERT_TRUE(folder.WriteFile("Data/Aldmoor/File02", "the tiles of the world"));
  LogIn();
  server.Link().WriteType(kMsgDataFileCheck);
  Deliver();
  // The digest is collected after a full send interval has been run, unlike the acknowledgements
  // above, which are read without a tick.
  services->NetworkUpdate(ClientServices::kSendInterval);
  const PeerCommand digest{kCmdDataFileDigest, {}, {DigestBytes("the tiles of the world")}};
  const std::vector<PeerCommand> sent = server.ReceiveCommands();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, kCmdDataFileDigest);
  EXPECT_EQ(sent[0].texts, digest.texts);
}

}  // namespace
