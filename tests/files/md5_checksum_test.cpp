/*
 * Checks MD5 digests of memory, of pieces fed one after another and of files, and the table of
 * expected digests that FileCrcChecker compares files with. The published vectors come first, and
 * later tests reuse two of them as known answers: entry 0 for empty input and entry 2 for "abc".
 * Once DigestBytes is established that way, the file tests use it as the reference for DigestFile.
 * Despite the checker's name, its entries are MD5 digests in hexadecimal.
 */
#include "files/md5_checksum.h"

#include <string>
#include <vector>

#include "files/file_crc_checker.h"
#include "files_fixture.h"

namespace {

using DigestTest = FilesTest;

struct Vector {
  std::string input;
  const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kRfcVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST_F(DigestTest, RfcVectors) {
  for (const Vector& v : kRfcVectors) EXPECT_EQ(DigestBytes(v.input), v.digest) << v.input;
}

// Lengths around the 56- and 64-byte padding boundaries, each fed whole and in uneven pieces.
TEST_F(DigestTest, PaddingBoundaries) {
  // MD5 adds one marker byte and an eight-byte length and fills up to 64 bytes: 55 + 1 + 8 just
  // fits one block, while 56 needs a second. 119 and 120 are the same pair one block later.
  const std::pair<size_t, const char*> cases[] = {
      {55, "0d7ae056b2f015cd7dc67494efd658f1"},   {56, "31fcfb5165169eb55898e7e4cf34d19a"},
      {57, "fd62afaf3aa1e2a52882cb464f5ccc4d"},   {63, "1b30c0670c15e7da3c2ba7bce77ebe99"},
      {64, "a2eaf6295c32adc403865fd96a2f182b"},   {65, "eba2cce0ca8df47e62414a736b3105a2"},
      {119, "b05187e08da41fa3ef16bd56afaafd99"},  {120, "62af9b597a9f55e16ab2b897387fc052"},
      {1000, "303fb697b589019cb3edba04b794e575"},
  };
  for (const auto& [length, digest] : cases) {
    SCOPED_TRACE(length);
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(DigestBytes(text), digest);
    CMD5Checksum pieces;
    // Pieces of 1, 3, 7, 15, 31 bytes and so on, the last one cut to what is left, so pieces start
    // and end at uneven places in a block.
    for (size_t at = 0, step = 1; at < length; at += step, step = step * 2 + 1) {
      pieces.Update(text.data() + at, std::min(step, length - at));
    }
    EXPECT_EQ(pieces.Final(), digest);
    // Final starts the object afresh.
    EXPECT_EQ(pieces.Final(), kRfcVectors[0].digest);
  }
  EXPECT_EQ(DigestBytes(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST_F(DigestTest, FilesAreDigestedAsTheirBytes) {
  // A missing file is empty input; 32768 bytes is one full block, then a read that returns 0.
  EXPECT_EQ(DigestFile("missing"), DigestBytes("", 0));
  for (size_t length : {0u, 1u, 32767u, 32768u, 32769u, 100000u}) {
    std::vector<uint8_t> bytes(length);
    // 131 is odd, so in the longer files the low byte runs through its 256 values before it
    // repeats, and zero bytes are in the data too.
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
    WriteBytes("blob", bytes);
    EXPECT_EQ(DigestFile("blob"), DigestBytes(bytes.data(), bytes.size())) << length;
  }
  WriteText("abc", "abc");
  EXPECT_EQ(DigestFile("abc"), kRfcVectors[2].digest);
  // The file was closed again.
  EXPECT_EQ(manager_->Open("abc", kFileModeRead), 0);
}

TEST_F(DigestTest, CrcCheckerTable) {
  FileCrcChecker checker;
  EXPECT_EQ(checker.EntryCount(), 0);
  WriteText("abc", "abc");
  WriteText("other", "xyz");
  EXPECT_EQ(checker.Verify("abc"), FileCrcChecker::Result::kUnknown);
  EXPECT_FALSE(checker.AddEntry("abc", "not a digest"));
  EXPECT_FALSE(checker.AddEntry("", kRfcVectors[2].digest));
  // The digest of "abc" in capitals: the case of the hexadecimal digits does not matter.
  ASSERT_TRUE(checker.AddEntry("abc", "900150983CD24FB0D6963F7D28E17F72"));
  ASSERT_TRUE(checker.AddEntry("other", kRfcVectors[2].digest));
  EXPECT_EQ(checker.Verify("abc"), FileCrcChecker::Result::kMatch);
  EXPECT_EQ(checker.Verify("other"), FileCrcChecker::Result::kMismatch);
  EXPECT_EQ(checker.VerifyAll(), 1);
  ASSERT_TRUE(checker.AddEntry("other", DigestBytes("xyz")));  // replaces, does not add
  EXPECT_EQ(checker.EntryCount(), 2);
  EXPECT_EQ(checker.VerifyAll(), 0);
  // Two entries are there already, so counting from 2 fills the table exactly.
  for (int i = 2; i < FileCrcChecker::kMaxEntries; ++i)
    ASSERT_TRUE(checker.AddEntry("f" + std::to_string(i), kRfcVectors[0].digest));
  EXPECT_FALSE(checker.AddEntry("overflow", kRfcVectors[0].digest));
}

TEST_F(DigestTest, CrcCheckerTellsAMissingFileFromAnEmptyOne) {
  FileCrcChecker checker;
  WriteText("empty", "");
  // Both entries expect the digest of empty input, which a file that cannot be opened also yields.
  // Verify therefore has to look at whether the opening worked and not at the digest alone.
  ASSERT_TRUE(checker.AddEntry("empty", kRfcVectors[0].digest));
  ASSERT_TRUE(checker.AddEntry("gone", kRfcVectors[0].digest));
  EXPECT_EQ(checker.Verify("empty"), FileCrcChecker::Result::kMatch);
  EXPECT_EQ(checker.Verify("gone"), FileCrcChecker::Result::kMismatch);
  EXPECT_EQ(checker.VerifyAll(), 1);
  // The digest of what could not be opened is still that of empty input.
  std::string digest = "unchanged";
  EXPECT_FALSE(DigestFile("gone", digest));
  EXPECT_EQ(digest, kRfcVectors[0].digest);
  EXPECT_TRUE(DigestFile("empty", digest));
}

}  // namespace
