/*
 * Computes MD5 digests over input that arrives in pieces of any size. Update counts the bits and
 * gathers bytes into 64-byte blocks, Transform mixes each full block into the four state words,
 * and FinalBytes pads the input, takes the digest from the state and resets the object. The free
 * functions run one such object over a buffer or a file.
 */
#include "files/md5_checksum.h"

#include <cstdio>
#include <cstring>

#include "files/file_manager.h"
#include "files/file_stream.h"
#include "shell/byte_order.h"

namespace {

// Shift amounts per round and step, and the sine-derived constants.
constexpr std::array<uint32_t, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
constexpr std::array<uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The count must lie in 1..31, since a shift by 32 is undefined; kShifts holds 4 to 23.
constexpr uint32_t RotateLeft(uint32_t value, uint32_t count) {
  return (value << count) | (value >> (32 - count));
}

// A multiple of 64, so full reads leave no partial block waiting in block_ between updates.
constexpr size_t kFileBlock = 32768;

}  // namespace

void CMD5Checksum::Reset() {
  block_.fill(0);
  bitCount_ = {0, 0};
  state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
}

void CMD5Checksum::Transform(const uint8_t block[64]) {
  std::array<uint32_t, 16> x{};
  for (size_t i = 0; i < 16; ++i) x[i] = ReadLittleWord(block + 4 * i);
  uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t round = i / 16;
    uint32_t f = 0;
    uint32_t index = 0;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        index = i;
        break;
      case 1:
        f = (b & d) | (c & ~d);
        index = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        index = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        index = (7 * i) % 16;
        break;
    }
    // The shift depends on the round and the position within four steps: i = 17 is round 1, so it
    // uses kShifts[5] = 9 and, from 5 * 17 + 1 = 86, word x[6]. The sum needs the old a, so it is
    // taken before the variables move along.
    uint32_t rotated = RotateLeft(a + f + kSines[i] + x[index], kShifts[round * 4 + i % 4]);
    a = d;
    d = c;
    c = b;
    b += rotated;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void CMD5Checksum::Update(const void* bytes, size_t length) {
  if (length == 0 || bytes == nullptr) return;
  const auto* in = static_cast<const uint8_t*>(bytes);
  // Taken before the count moves on: the bytes of an unfinished block waiting in block_. With 60
  // waiting and 100 arriving, 4 complete the block, 64 are transformed straight from the input and
  // 32 stay for the next call.
  size_t used = (bitCount_[0] >> 3) & 63;
  // The bit count is 64 bits in two words; carry into the high word.
  uint64_t bits = (static_cast<uint64_t>(bitCount_[1]) << 32 | bitCount_[0]) + (static_cast<uint64_t>(length) << 3);
  bitCount_[0] = static_cast<uint32_t>(bits);
  bitCount_[1] = static_cast<uint32_t>(bits >> 32);
  size_t room = 64 - used;
  if (length < room) {
    std::memcpy(block_.data() + used, in, length);
    return;
  }
  std::memcpy(block_.data() + used, in, room);
  Transform(block_.data());
  size_t done = room;
  for (; done + 64 <= length; done += 64) Transform(in + done);
  std::memcpy(block_.data(), in + done, length - done);
}

std::array<uint8_t, 16> CMD5Checksum::FinalBytes() {
  // The length is saved first because the padding below also goes through Update and raises
  // bitCount_.
  std::array<uint8_t, 8> count{};
  WriteLittleWord(count.data(), bitCount_[0]);
  WriteLittleWord(count.data() + 4, bitCount_[1]);
  size_t used = (bitCount_[0] >> 3) & 63;
  // Pads to 56 modulo 64 so that the 8 length bytes end a block: 3 used bytes take 53, while 56
  // take 64 and spill into another block. The result is 1 to 64, so there is room for the 0x80
  // byte and pad is long enough.
  size_t padding = used < 56 ? 56 - used : 120 - used;
  std::array<uint8_t, 64> pad{};
  pad[0] = 0x80;
  Update(pad.data(), padding);
  Update(count.data(), count.size());
  std::array<uint8_t, 16> digest{};
  for (size_t i = 0; i < 4; ++i) WriteLittleWord(digest.data() + 4 * i, state_[i]);
  Reset();
  return digest;
}

std::string CMD5Checksum::Final() {
  std::array<uint8_t, 16> digest = FinalBytes();
  std::array<char, kDigestTextLength + 1> text{};
  for (size_t i = 0; i < digest.size(); ++i) {
    // Each call also writes a zero byte, which the next pair overwrites; the last one needs the
    // extra char in text.
    std::snprintf(text.data() + 2 * i, text.size() - 2 * i, "%02x", digest[i]);
  }
  return std::string(text.data(), kDigestTextLength);
}

std::string DigestBytes(const void* bytes, size_t length) {
  CMD5Checksum checksum;
  checksum.Update(bytes, length);
  return checksum.Final();
}

bool DigestFile(std::string_view path, std::string& digest) {
  CMD5Checksum checksum;
  FileStream stream;
  bool opened = stream.Open(path, kFileModeRead);
  if (opened) {
    std::array<uint8_t, kFileBlock> block;
    for (;;) {
      int32_t got = stream.Read(block.data(), static_cast<int32_t>(block.size()));
      if (got <= 0) break;
      checksum.Update(block.data(), static_cast<size_t>(got));
    }
  }
  digest = checksum.Final();
  return opened;
}

std::string DigestFile(std::string_view path) {
  std::string digest;
  DigestFile(path, digest);
  return digest;
}
