#pragma once
// Constants of the data formats shared by the client, morvane-server and morvane-data.
#include <array>
#include <cstdint>

// Every byte of the tile table file is XORed with this value.
constexpr uint8_t kTileTableXor = 0xA5;

// Inside each aligned group of 32 tile words of a chunk record, the word stored at file position j
// belongs to cell (group * 32 + kChunkWordOrder[j]). 13 is odd, so this is a permutation of 0..31.
constexpr std::array<uint8_t, 32> kChunkWordOrder = [] {
  std::array<uint8_t, 32> order{};
  for (int j = 0; j < 32; ++j) order[j] = static_cast<uint8_t>((j * 13 + 7) % 32);
  return order;
}();

// Automap reveal file: separator text (15 characters), the masking multiplier and the stream seed.
constexpr char kRevealSeparator[] = "--MORVANE-MAP--";
static_assert(sizeof(kRevealSeparator) == 16, "the separator is 15 characters");
constexpr uint32_t kRevealMaskMultiplier = 0x9E3779B1u;
constexpr uint32_t kRevealStreamSeed = 0x5EED0A11u;
