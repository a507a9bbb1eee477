#pragma once
// The little-endian fields of the data files (record containers, keyed records, shape frames,
// bitmap headers, chunk records), of the link's frames and of the digests, read and written byte
// by byte so that no field needs to be aligned. One set of helpers serves the client's loaders,
// the link, and every writer of those files; it lives in the shell so every layer above reaches it.
#include <cstddef>
#include <cstdint>
#include <vector>

inline int32_t ReadLittleInt(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

inline uint32_t ReadLittleWord(const uint8_t* p) {
  return static_cast<uint32_t>(ReadLittleInt(p));
}

inline int ReadLittleShort(const uint8_t* p) {
  return p[0] | p[1] << 8;
}

inline void WriteLittleInt(uint8_t* p, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void WriteLittleWord(uint8_t* p, uint32_t value) {
  WriteLittleInt(p, static_cast<int32_t>(value));
}

inline void WriteLittleShort(uint8_t* p, int value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// Appends a 4-byte field to a file image being built.
inline void AppendInt32(std::vector<uint8_t>& out, int32_t value) {
  const size_t at = out.size();
  out.resize(at + 4);
  WriteLittleInt(out.data() + at, value);
}

inline void AppendInt16(std::vector<uint8_t>& out, int value) {
  const size_t at = out.size();
  out.resize(at + 2);
  WriteLittleShort(out.data() + at, value);
}

// Sets the 4-byte field at offset, growing the image with zero bytes when it is shorter.
inline void PutInt32(std::vector<uint8_t>& out, size_t offset, int32_t value) {
  if (out.size() < offset + 4) out.resize(offset + 4, 0);
  WriteLittleInt(out.data() + offset, value);
}
