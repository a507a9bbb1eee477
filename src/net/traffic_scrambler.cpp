#include "net/traffic_scrambler.h"

#include "net/wire_constants.h"

void ScrambleTraffic(uint8_t* bytes, size_t length, uint32_t& state) {
  uint32_t value = state;
  for (size_t i = 0; i < length; ++i) {
    value = value * kScramblerMultiplier + 1u;
    bytes[i] ^= static_cast<uint8_t>(value >> 16);
  }
  state = value;
}

uint16_t PayloadChecksum(const uint8_t* bytes, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum += bytes[i];
  return static_cast<uint16_t>(sum);
}
