// The fast keystream and checksum against their plain definitions: one state step per byte, and
// the byte sum modulo 65536, over many lengths, states and ways of cutting a stream into calls.
#include "net/traffic_scrambler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "net/wire_constants.h"

namespace {

// The state steps before the byte is touched, so the first byte already uses the stepped state:
// from state 0 the step gives 1, whose bits 16 to 23 are 0, and that byte stays as it was. The
// state goes back through the reference, ready for the next byte of the stream.
void PlainScramble(uint8_t* bytes, size_t length, uint32_t& state) {
  for (size_t i = 0; i < length; ++i) {
    state = state * kScramblerMultiplier + 1u;
    bytes[i] ^= static_cast<uint8_t>(state >> 16);
  }
}

// The 32-bit sum cannot overflow at the lengths used here (70000 * 255 is 17,850,000), so the cast
// alone reduces it modulo 65536.
uint16_t PlainChecksum(const uint8_t* bytes, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum += bytes[i];
  return static_cast<uint16_t>(sum);
}

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t length) {
  std::vector<uint8_t> bytes(length);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

TEST(TrafficScrambler, EveryLengthAndStateGivesThePlainKeystreamAndEndState) {
  std::mt19937 random(7);
  for (size_t length = 0; length <= 600; ++length) {
    for (const uint32_t seed : {1u, 0xFFFFFFFFu, 0x80000000u, static_cast<uint32_t>(random())}) {
      const std::vector<uint8_t> plain = RandomBytes(random, length);
      std::vector<uint8_t> ours = plain;
      std::vector<uint8_t> expected = plain;
      uint32_t ourState = seed;
      uint32_t expectedState = seed;
      ScrambleTraffic(ours.data(), ours.size(), ourState);
      PlainScramble(expected.data(), expected.size(), expectedState);
      ASSERT_EQ(ours, expected) << "length " << length << " seed " << seed;
      // The end state is checked as well as the bytes, because the next call on a stream starts
      // from it.
      ASSERT_EQ(ourState, expectedState) << "length " << length << " seed " << seed;
    }
  }
}

TEST(TrafficScrambler, AStreamCutIntoCallsAnywhereMatchesOneCallAndUnscramblesItself) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 200; ++trial) {
    const std::vector<uint8_t> plain = RandomBytes(random, 70000);
    const uint32_t seed = static_cast<uint32_t>(random()) | 1u;
    std::vector<uint8_t> whole = plain;
    uint32_t wholeState = seed;
    PlainScramble(whole.data(), whole.size(), wholeState);
    std::vector<uint8_t> pieces = plain;
    uint32_t state = seed;
    for (size_t at = 0; at < pieces.size();) {
      // A piece may be 0 bytes long. Then the position stays put and the loop draws again, and the
      // empty call has to leave the state alone. The first 100 trials cut pieces of up to 99
      // bytes, the rest up to 8999.
      const size_t piece = std::min<size_t>(pieces.size() - at, random() % (trial < 100 ? 100 : 9000));
      ScrambleTraffic(pieces.data() + at, piece, state);
      at += piece;
    }
    ASSERT_EQ(pieces, whole) << trial;
    ASSERT_EQ(state, wholeState) << trial;
    // XOR with the same keystream undoes itself, so starting again from the seed must bring the
    // plain bytes back.
    uint32_t back = seed;
    ScrambleTraffic(pieces.data(), pieces.size(), back);
    ASSERT_EQ(pieces, plain) << trial;
  }
}

TEST(PayloadChecksum, EveryLengthAndAlignmentGivesThePlainSum) {
  std::mt19937 random(3);
  std::vector<uint8_t> bytes = RandomBytes(random, 70000);
  for (size_t length = 0; length <= 300; ++length) {
    for (size_t offset = 0; offset < 16; ++offset)
      ASSERT_EQ(PayloadChecksum(bytes.data() + offset, length), PlainChecksum(bytes.data() + offset, length));
  }
  // Long runs of 0xFF wrap the 16-bit sum many times.
  std::vector<uint8_t> full(65535, 0xFF);
  // 65535 * 255 is 16,711,425, which leaves 65281 modulo 65536 after 254 wraps.
  EXPECT_EQ(PayloadChecksum(full.data(), full.size()), PlainChecksum(full.data(), full.size()));
  EXPECT_EQ(PayloadChecksum(bytes.data(), bytes.size()), PlainChecksum(bytes.data(), bytes.size()));
}

}  // namespace
