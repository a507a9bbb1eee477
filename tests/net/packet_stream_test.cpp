// The frame link against a scripted server over loopback: framing, field encodings, string rules,
// the scrambler, the limits and sends the socket does not take at once.
#include "net/packet_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/traffic_scrambler.h"
#include "support/headless_test.h"
#include "support/link_test_support.h"
#include "support/scripted_peer.h"

namespace {

// Builds the wire form by hand, independently of the stream's own writer: payload length,
// checksum, then the payload, with both header fields low byte first. The length leaves out the
// header. For example, {10, 20} becomes 2, 0, 30, 0, 10, 20. Bytes go in as given, so a caller
// that wants a message type must add the offset itself, and the payload must fit a 16-bit length.
std::vector<uint8_t> Frame(const std::vector<uint8_t>& payload) {
  const auto length = static_cast<uint16_t>(payload.size());
  const uint16_t sum = PayloadChecksum(payload.data(), payload.size());
  std::vector<uint8_t> frame;
  frame.reserve(payload.size() + kFrameHeaderSize);
  for (const uint16_t field : {length, sum}) {
    frame.push_back(static_cast<uint8_t>(field));
    frame.push_back(static_cast<uint8_t>(field >> 8));
  }
  for (const uint8_t byte : payload) frame.push_back(byte);
  return frame;
}

// Joins one PacketStream to a scripted server for each test. Connecting only opens the socket; the
// stream counts as connected once ProbeConnected has succeeded, which these tests call after the
// server's first bytes arrive. A test may call ConnectTo again on the same stream to start over,
// even after the link was dropped.
class PacketStreamTest : public HeadlessTest {
protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(ConnectTo(*client, server));
  }

  // The server's bytes arrive and the client's stream takes them as one frame.
  void Deliver(const std::vector<uint8_t>& payload) {
    ASSERT_TRUE(server.SendRaw(Frame(payload)));
    // Only the first delivery on a connection has to probe. The probe leaves the bytes in place,
    // so the frame is still whole for the receive that follows.
    if (!client->IsConnected()) {
      ASSERT_TRUE(WaitReadable(client->Socket().Handle(), 2000));
      ASSERT_TRUE(client->ProbeConnected());
    }
    ASSERT_TRUE(ReceiveNextFrame(*client));
  }

  bool Traced(const char* line) const { return platform.FindTrace(line) >= 0; }

  ScriptedServer server;
  std::unique_ptr<PacketStream> client = std::make_unique<PacketStream>();
};

TEST_F(PacketStreamTest, ThreeMessagesInOneFrameAreReadInTurn) {
  const uint8_t offset = kInitialIncomingTypeOffset;
  // Only the type bytes carry the offset; the short and the string travel as they are. The message
  // of type 38 has no fields, so the next type follows it directly.
  Deliver({static_cast<uint8_t>(20 + offset), 0x34, 0x12, static_cast<uint8_t>(38 + offset),
           static_cast<uint8_t>(5 + offset), 'h', 'i', 0});
  EXPECT_EQ(client->ReadType(), 20);
  EXPECT_EQ(client->ReadShort(), 0x1234);
  EXPECT_EQ(client->ReadType(), 38);
  EXPECT_EQ(client->ReadType(), 5);
  EXPECT_EQ(client->ReadString(), "hi");
  EXPECT_FALSE(client->HasData(0));
  EXPECT_EQ(client->BacklogBytes(), 0);
  EXPECT_TRUE(client->IsConnected());
}

TEST_F(PacketStreamTest, AReadCutAtTheEndOfAFrameIsAnUnderflowNotAWait) {
  struct Case {
    const char* line;
    std::vector<uint8_t> rest;  // what the frame holds after the message's type
    void (*read)(PacketStream&);
  };
  // Each numeric row holds one byte less than its value needs: 1 of 2, 3 of 4, 7 of 8 and 2 of 3.
  // An id is read byte by byte, so its shortage is traced under ReadByte. The string row gets no
  // second frame: its first is used up by the 0x41, and a read that starts after a finished frame
  // goes on into the next one.
  const Case cases[] = {
      {"ReadShort - underflow", {1}, [](PacketStream& s) { EXPECT_EQ(s.ReadShort(), 0); }},
      {"ReadInt - underflow", {1, 2, 3}, [](PacketStream& s) { EXPECT_EQ(s.ReadInt(), 0u); }},
      {"ReadDouble - underflow", {1, 2, 3, 4, 5, 6, 7}, [](PacketStream& s) { EXPECT_EQ(s.ReadDouble(), 0.0); }},
      {"ReadByte - underflow", {1, 2}, [](PacketStream& s) { EXPECT_EQ(s.ReadId(), 0u); }},
      {"ReadString - underflow", {}, [](PacketStream& s) { EXPECT_EQ(s.ReadString(), ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    platform.traces.clear();
    ASSERT_TRUE(ConnectTo(*client, server));
    std::vector<uint8_t> first = {0x41};
    first.insert(first.end(), c.rest.begin(), c.rest.end());
    Deliver(first);
    // The next frame already waits, but a cut value is not completed from it.
    if (!c.rest.empty()) Deliver({9, 9, 9, 9, 9, 9, 9, 9, 9});
    EXPECT_EQ(client->ReadByte(), 0x41);
    c.read(*client);
    EXPECT_TRUE(Traced(c.line));
    // An underflow costs the whole connection, not just the value: the read returns zero or an
    // empty string, the link closes and the frames still waiting are discarded.
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->BacklogCount(), 0u);
  }
}

TEST_F(PacketStreamTest, HeaderAndBodyAssembleFromPieces) {
  const std::vector<uint8_t> frame = Frame({10, 20, 30, 40, 50});
  // The nine bytes are cut into length, checksum and three parts of the body, so both the header
  // and the body have to survive a pause.
  const std::vector<std::vector<uint8_t>> pieces = {
      {frame[0], frame[1]}, {frame[2], frame[3]}, {frame[4], frame[5]}, {frame[6]}, {frame[7], frame[8]}};
  // The first piece goes out before the loop because the probe needs bytes to have arrived; the
  // loop therefore sends only from the second piece on.
  ASSERT_TRUE(server.SendRaw(pieces[0]));
  ASSERT_TRUE(WaitReadable(client->Socket().Handle(), 2000));
  ASSERT_TRUE(client->ProbeConnected());
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      ASSERT_TRUE(server.SendRaw(pieces[i]));
    }
    ASSERT_TRUE(WaitReadable(client->Socket().Handle(), 2000));
    // Each step takes in the piece that is there and returns true only when the frame is complete,
    // which is at the fifth.
    EXPECT_EQ(client->ReceiveStep(), i + 1 == pieces.size()) << i;
  }
  EXPECT_TRUE(client->VerifyNewestChecksum());
  for (uint8_t expected : {10, 20, 30, 40, 50}) {
    EXPECT_EQ(client->ReadByte(), expected);
  }
}

TEST_F(PacketStreamTest, AZeroLengthHeaderFailsTheLink) {
  // A checksum of 0 is correct for an empty payload, so it is the length itself that must be
  // refused.
  ASSERT_TRUE(server.SendRaw({0, 0, 0, 0, 1}));
  ASSERT_TRUE(WaitReadable(client->Socket().Handle(), 2000));
  ASSERT_TRUE(client->ProbeConnected());
  EXPECT_FALSE(client->ReceiveStep());
  // ReceiveStep also returns false while a frame is merely incomplete, so IsFailed is what tells a
  // broken link from one that is still waiting. A failed link cannot be probed back to life.
  EXPECT_TRUE(client->IsFailed());
  EXPECT_FALSE(client->IsConnected());
  EXPECT_FALSE(client->ProbeConnected());
}

TEST_F(PacketStreamTest, IdsAreThreeBytesLowFirst) {
  Deliver({0x01, 0x02, 0x03});
  // The bytes 1, 2, 3 give 1 + 512 + 196608 = 197121. Writing keeps only the low 24 bits, so
  // 0x12345678 loses its top byte 0x12.
  EXPECT_EQ(client->ReadId(), 1u + 2u * 256u + 3u * 65536u);
  client->WriteId(0x12345678u);
  ASSERT_EQ(client->SendLength(), 3);
  EXPECT_EQ(std::vector<uint8_t>(client->SendPayload(), client->SendPayload() + 3),
            (std::vector<uint8_t>{0x78, 0x56, 0x34}));
}

TEST_F(PacketStreamTest, StringsAcceptWhiteSpaceAndPercentAndRefuseOtherBytes) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // The refused rows cover a control character, a byte above the ASCII range and the delete
  // character. A refusal returns an empty string and drops the link.
  const Case cases[] = {{"tab\there", true}, {"line\nnext", true}, {"100% %s %n", true},
                        {"bell\x07", false}, {"caf\xE9", false},   {"del\x7F", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform.traces.clear();
    ASSERT_TRUE(ConnectTo(*client, server));
    std::vector<uint8_t> payload(c.text.begin(), c.text.end());
    payload.push_back(0);
    // This byte after the terminator shows that an accepted read stops exactly behind the zero,
    // leaving the next field intact.
    payload.push_back(0x55);
    Deliver(payload);
    EXPECT_EQ(client->ReadString(), c.accepted ? c.text : "");
    EXPECT_EQ(client->IsConnected(), c.accepted);
    EXPECT_EQ(Traced("ReadString - non alpha numeric, punctuation found."), !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(client->ReadByte(), 0x55);
    }
  }
}

TEST_F(PacketStreamTest, AStringWithoutTerminatorClosesTheLink) {
  Deliver({'a', 'b', 'c'});
  EXPECT_EQ(client->ReadString(), "");
  EXPECT_TRUE(Traced("ReadString - unterminated string"));
  EXPECT_FALSE(client->IsConnected());
}

TEST_F(PacketStreamTest, ChecksumIsTheSixteenBitByteSum) {
  client->WriteByte(0xFF);
  client->WriteByte(0xFF);
  client->ComputeChecksum();
  // 0xFF + 0xFF is 0x1FE, so the sum must carry past eight bits.
  EXPECT_EQ(client->SendChecksum(), 0x01FE);
  std::vector<uint8_t> frame = Frame({0xFF, 0xFF});
  // Flips the lowest bit of the checksum's low byte, turning 0x01FE into 0x01FF while the payload
  // stays right.
  frame[2] ^= 1;
  ASSERT_TRUE(server.SendRaw(frame));
  ASSERT_TRUE(WaitReadable(client->Socket().Handle(), 2000));
  ASSERT_TRUE(client->ProbeConnected());
  // Receiving does not judge the checksum: the damaged frame still enters the backlog, and the
  // caller has to verify it. With a single frame waiting, the newest and the head are the same
  // one.
  ASSERT_TRUE(ReceiveNextFrame(*client));
  EXPECT_FALSE(client->VerifyNewestChecksum());
  EXPECT_FALSE(client->VerifyHeadChecksum());
}

TEST_F(PacketStreamTest, WritesStopAtTheLargestPayload) {
  for (int i = 0; i < kMaxPayloadLength; ++i) client->WriteByte(static_cast<uint8_t>(i));
  EXPECT_EQ(client->SendLength(), kMaxPayloadLength);
  struct Case {
    const char* line;
    void (*write)(PacketStream&);
  };
  const Case cases[] = {
      {"WriteByte - overflow", [](PacketStream& s) { s.WriteByte(1); }},
      {"WriteShort - overflow", [](PacketStream& s) { s.WriteShort(1); }},
      {"WriteInt - overflow", [](PacketStream& s) { s.WriteInt(1); }},
      {"WriteId - overflow", [](PacketStream& s) { s.WriteId(1); }},
  };
  for (const Case& c : cases) {
    // On a full buffer each writer traces under its own name and leaves the length alone. The link
    // need not be connected for writing.
    c.write(*client);
    EXPECT_TRUE(Traced(c.line));
    EXPECT_EQ(client->SendLength(), kMaxPayloadLength);
  }
  // The last byte still holds its original value, so none of the refused writes overwrote the end
  // of the buffer.
  EXPECT_EQ(client->SendPayload()[kMaxPayloadLength - 1], static_cast<uint8_t>(kMaxPayloadLength - 1));
}

TEST_F(PacketStreamTest, AStringThatDoesNotFitIsCutTerminatedAndDropsTheLink) {
  // Brings the link up first; otherwise the final check that it was dropped would pass without
  // proving anything.
  Deliver({1});
  // Leaves three free bytes, so "abcdef" is cut to "ab" and its terminating zero.
  for (int i = 0; i < kMaxPayloadLength - 3; ++i) client->WriteByte('x');
  client->WriteString("abcdef");
  EXPECT_EQ(client->SendLength(), kMaxPayloadLength);
  const uint8_t* tail = client->SendPayload() + kMaxPayloadLength - 3;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(tail)), "ab");
  EXPECT_TRUE(Traced("WriteString - overflow"));
  EXPECT_FALSE(client->IsConnected());
}

TEST_F(PacketStreamTest, ABacklogAboveTheLimitFailsBeforeReading) {
  const std::vector<uint8_t> big(kMaxPayloadLength, 7);
  Deliver(big);
  // The second large frame is still accepted, because the limit is compared with what is already
  // held when a step begins. Only the next step finds the backlog too big.
  Deliver(big);
  ASSERT_TRUE(server.SendRaw(Frame({1})));
  // There is no wait for the third frame, since this step has to fail before it looks at the
  // socket. The failure also empties the backlog.
  EXPECT_FALSE(client->ReceiveStep());
  EXPECT_TRUE(Traced("Packet Backlog was too big."));
  EXPECT_TRUE(client->IsFailed());
  EXPECT_EQ(client->BacklogBytes(), 0);
}

TEST_F(PacketStreamTest, ManyTinyFramesWaitInTheBacklogAndAreReadInOrder) {
  // 60,000 one-byte frames: below the backlog's limit in payload, five times that with their
  // headers; none may be lost or fail the link, whatever the inbox holds.
  constexpr int kFrames = 60000;
  constexpr int kPerSend = 10000;
  // One thread plays both sides, so each block of 10,000 frames, 50,000 bytes on the wire, is
  // taken in before the next is sent.
  for (int sent = 0; sent < kFrames; sent += kPerSend) {
    std::vector<uint8_t> stream;
    for (int i = sent; i < sent + kPerSend; ++i) {
      // Successive values differ by 7 modulo 256 and repeat only after 256 frames, so a lost or
      // swapped frame shows at the next read.
      const std::vector<uint8_t> frame = Frame({static_cast<uint8_t>(i * 7)});
      stream.insert(stream.end(), frame.begin(), frame.end());
    }
    ASSERT_TRUE(server.SendRaw(stream));
    if (!client->IsConnected()) {
      ASSERT_TRUE(WaitReadable(client->Socket().Handle(), 2000));
      ASSERT_TRUE(client->ProbeConnected());
    }
    for (int i = sent; i < sent + kPerSend; ++i) {
      ASSERT_TRUE(ReceiveNextFrame(*client)) << i;
      // Checks the frame that just arrived while all the earlier ones are still unread in front of
      // it.
      ASSERT_TRUE(client->VerifyNewestChecksum()) << i;
    }
  }
  EXPECT_EQ(client->BacklogCount(), static_cast<size_t>(kFrames));
  EXPECT_EQ(client->BacklogBytes(), kFrames);
  for (int i = 0; i < kFrames; ++i) ASSERT_EQ(client->ReadByte(), static_cast<uint8_t>(i * 7)) << i;
  EXPECT_FALSE(client->HasData(0));
  EXPECT_TRUE(client->IsConnected());
  EXPECT_FALSE(Traced("Packet Backlog was too big."));
}

TEST_F(PacketStreamTest, SeedZeroSendsPlainBytesAndASeedScramblesBothWaysContinuously) {
  for (const uint32_t seed : {0u, 0x2468ACE1u}) {
    SCOPED_TRACE(seed);
    // Without this the plain text recorded in the seed 0 row would still be found when the
    // scrambled row searches the wire.
    server.sentBytes.clear();
    ASSERT_TRUE(ConnectTo(*client, server));
    ASSERT_TRUE(server.SendHandshake(seed));
    ASSERT_TRUE(WaitReadable(client->Socket().Handle(), 2000));
    ASSERT_TRUE(client->ProbeConnected());
    ASSERT_TRUE(ReceiveNextFrame(*client));
    EXPECT_EQ(client->ReadType(), kMsgHandshake);
    EXPECT_EQ(client->ReadString(), kHandshakeCheckText);
    EXPECT_EQ(client->ReadInt(), seed);
    // The states are set only after the handshake has been read, as the handshake itself arrives
    // unscrambled and carries the seed.
    client->SetScramblerStates(seed, seed);
    // Two frames each way: the keystream runs on across frames.
    for (int frame = 0; frame < 2; ++frame) {
      client->WriteType(kCmdChatSay);
      client->WriteString("hello there");
      client->ComputeChecksum();
      ASSERT_TRUE(client->SendPending());
      ASSERT_TRUE(server.ReceiveFrame());
      EXPECT_TRUE(server.lastChecksumOk);
      EXPECT_EQ(server.Link().ReadType(), kCmdChatSay);
      EXPECT_EQ(server.Link().ReadString(), "hello there");
      server.Link().WriteType(kMsgServerMessage);
      server.Link().WriteString("welcome");
      ASSERT_TRUE(server.SendFrame());
      ASSERT_TRUE(ReceiveNextFrame(*client));
      EXPECT_TRUE(client->VerifyNewestChecksum());
      EXPECT_EQ(client->ReadType(), kMsgServerMessage);
      EXPECT_EQ(client->ReadString(), "welcome");
    }
    // The wire carried the plain text exactly when the seed was 0.
    const std::string wire(server.sentBytes.begin(), server.sentBytes.end());
    EXPECT_EQ(wire.find("welcome") != std::string::npos, seed == 0);
  }
}

// The server reads nothing while the client sends far more than the socket buffers hold: frames
// wait in the outgoing queue (sealed once), later writes wait in the send buffer, and when the
// server reads again every frame arrives whole, in order, descrambled with a good checksum.
TEST_F(PacketStreamTest, SendsTheSocketDoesNotTakeAreFinishedLaterUncorrupted) {
  constexpr uint32_t kSeed = 99;
  // The first state is for incoming bytes and the second for outgoing ones, so the server's pair
  // mirrors the client's. Incoming stays 0 here because Deliver sends its frame unscrambled.
  client->SetScramblerStates(0, kSeed);
  server.Link().SetScramblerStates(kSeed, 0);
  Deliver({1});
  constexpr int kFrameBytes = 60000;
  int written = 0;
  int sent = 0;
  // Byte i of frame n holds n + i modulo 256, so byte 10 of frame 3 is 13. Neighbouring frames
  // differ at every position after the type, which exposes mixed or repeated data.
  auto writeFrame = [&] {
    client->WriteType(kCmdChatSay);
    for (int i = 1; i < kFrameBytes; ++i) client->WriteByte(static_cast<uint8_t>(written + i));
    ++written;
  };
  // Bounded: loopback buffers hold a few megabytes at most.
  while (written < 400) {
    writeFrame();
    client->ComputeChecksum();
    // A false result means the frame just written was not taken. It is counted in written but not
    // in sent.
    if (!client->SendPending()) break;
    ++sent;
  }
  // If the socket had taken everything, the queue would never have been used and the rest would
  // prove nothing.
  ASSERT_LT(written, 400) << "the socket never refused";
  // Both waiting places are in use at this point: earlier output sits in the queue, and the
  // refused frame is still whole in the send buffer.
  EXPECT_GT(client->QueuedOutput(), 0);
  EXPECT_EQ(client->SendLength(), kFrameBytes);
  int received = 0;
  while (received < written) {
    if (!client->IsConnected()) break;
    // Each pass offers the client's output again and then lets the server read one frame, which
    // frees room for the next pass. The send may still be refused, so its result is not checked.
    client->ComputeChecksum();
    client->SendPending();
    if (!server.ReceiveFrame()) break;
    EXPECT_TRUE(server.lastChecksumOk) << received;
    PacketStream& link = server.Link();
    EXPECT_EQ(link.ReadType(), kCmdChatSay);
    // The comparisons are gathered in one flag, so a damaged frame reports one failure instead of
    // up to 59,999.
    bool same = true;
    for (int i = 1; i < kFrameBytes; ++i) same = same && link.ReadByte() == static_cast<uint8_t>(received + i);
    EXPECT_TRUE(same) << received;
    EXPECT_FALSE(link.HasData(1));
    ++received;
  }
  // Every frame must arrive, including the one that was refused at first, and the queue must end
  // up empty.
  EXPECT_EQ(received, written);
  EXPECT_EQ(client->QueuedOutput(), 0);
  EXPECT_GE(sent, 2);
}

}  // namespace
