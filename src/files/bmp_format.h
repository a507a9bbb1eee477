#pragma once
// The layout of uncompressed device-independent bitmap files, as the client reads them (the
// character screens' backgrounds, its own frame buffer) and the tools write them (the contact
// sheet): a 14-byte file header ("BM", file size, two reserved words, pixel offset), a 40-byte
// information header, a colour table of blue, green, red, 0 entries, then rows padded to four bytes.
#include <cstddef>
#include <cstdint>

inline constexpr int kBmpFileHeaderBytes = 14;
inline constexpr int kBmpInfoHeaderBytes = 40;
inline constexpr int kBmpColourEntryBytes = 4;
inline constexpr uint32_t kBmpNoCompression = 0;

// The fields of the information header that this system reads or writes.
struct BmpInfo {
  int32_t width = 0;
  int32_t height = 0;  // negative: top row first
  int bitsPerPixel = 8;
  uint32_t compression = kBmpNoCompression;
  uint32_t imageBytes = 0;
  int32_t pixelsPerMetre = 0;
  uint32_t coloursUsed = 0;
  uint32_t headerSize = kBmpInfoHeaderBytes;
};

// Bytes of one pixel row, padded to four bytes.
inline int64_t BmpRowBytes(int64_t width, int bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

// Writes the 14-byte file header at p.
void WriteBmpFileHeader(uint8_t* p, uint32_t fileBytes, uint32_t pixelOffset);
// Writes the 40-byte information header at p.
void WriteBmpInfoHeader(uint8_t* p, const BmpInfo& info);
// Reads the information header at p (kBmpInfoHeaderBytes must be readable).
BmpInfo ReadBmpInfoHeader(const uint8_t* p);
// The pixel offset stated by the file header at p.
uint32_t BmpPixelOffset(const uint8_t* p);
