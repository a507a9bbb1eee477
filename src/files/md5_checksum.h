#pragma once
// MD5 (RFC 1321). Digest texts are 32 lower-case hexadecimal digits, two per digest byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CMD5Checksum {
public:
  static constexpr size_t kDigestTextLength = 32;

  CMD5Checksum() { Reset(); }
  virtual ~CMD5Checksum() = default;

  void Reset();
  void Update(const void* bytes, size_t length);
  // Finishes the computation and returns the digest text; the object then starts afresh.
  std::string Final();
  // The same, as the 16 digest bytes.
  std::array<uint8_t, 16> FinalBytes();

private:
  void Transform(const uint8_t block[64]);

  std::array<uint8_t, 64> block_{};
  std::array<uint32_t, 2> bitCount_{};  // low word first
  std::array<uint32_t, 4> state_{};     // A, B, C, D
};

// The digest of exactly length bytes.
std::string DigestBytes(const void* bytes, size_t length);
inline std::string DigestBytes(std::string_view text) {
  return DigestBytes(text.data(), text.size());
}
// The digest of a file read in 32768-byte blocks; a file that cannot be opened gives the digest of
// empty input, and a read error ends the input there.
std::string DigestFile(std::string_view path);
// The same digest into digest; false when the file could not be opened (digest then holds that of
// empty input), for callers that must tell a missing file from an empty one.
bool DigestFile(std::string_view path, std::string& digest);
