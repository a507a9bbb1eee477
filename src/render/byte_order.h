#pragma once
// The little-endian int32 fields of the renderer's file formats (record container, shape frames,
// bitmap headers), read and written byte by byte so that no field needs to be aligned.
#include <cstdint>

inline int32_t ReadLittleInt(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

inline void WriteLittleInt(uint8_t* p, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
