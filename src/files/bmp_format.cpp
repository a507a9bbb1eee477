/*
 * Converts between bitmap header fields and their little-endian bytes at fixed offsets, so the
 * result depends on neither struct padding nor host byte order. The writers fill a caller's buffer
 * in place and the readers take values as they stand, so buffer sizes and the plausibility of what
 * was read are the caller's to check.
 */
#include "files/bmp_format.h"

#include "shell/byte_order.h"

void WriteBmpFileHeader(uint8_t* p, uint32_t fileBytes, uint32_t pixelOffset) {
  p[0] = 'B';
  p[1] = 'M';
  WriteLittleInt(p + 2, static_cast<int32_t>(fileBytes));
  // One 32-bit zero covers both 16-bit reserved words.
  WriteLittleInt(p + 6, 0);
  WriteLittleInt(p + 10, static_cast<int32_t>(pixelOffset));
}

void WriteBmpInfoHeader(uint8_t* p, const BmpInfo& info) {
  WriteLittleInt(p, static_cast<int32_t>(info.headerSize));
  WriteLittleInt(p + 4, info.width);
  WriteLittleInt(p + 8, info.height);
  WriteLittleShort(p + 12, 1);  // planes
  WriteLittleShort(p + 14, info.bitsPerPixel);
  WriteLittleInt(p + 16, static_cast<int32_t>(info.compression));
  WriteLittleInt(p + 20, static_cast<int32_t>(info.imageBytes));
  WriteLittleInt(p + 24, info.pixelsPerMetre);
  WriteLittleInt(p + 28, info.pixelsPerMetre);
  WriteLittleInt(p + 32, static_cast<int32_t>(info.coloursUsed));
  WriteLittleInt(p + 36, 0);  // every colour is important
}

BmpInfo ReadBmpInfoHeader(const uint8_t* p) {
  BmpInfo info;
  info.headerSize = ReadLittleWord(p);
  info.width = ReadLittleInt(p + 4);
  info.height = ReadLittleInt(p + 8);
  info.bitsPerPixel = ReadLittleShort(p + 14);
  info.compression = ReadLittleWord(p + 16);
  info.imageBytes = ReadLittleWord(p + 20);
  // Only the horizontal resolution is read back; the writer stores the same value for both axes.
  info.pixelsPerMetre = ReadLittleInt(p + 24);
  info.coloursUsed = ReadLittleWord(p + 32);
  return info;
}

uint32_t BmpPixelOffset(const uint8_t* p) {
  return ReadLittleWord(p + 10);
}
