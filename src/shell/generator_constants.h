#pragma once
// Constants of the shell's random generators that the link and the data formats share: the
// traffic scrambler steps with the same multiplier, and the start value is part of the contract
// with the server. They live here, in the lowest layer that uses them; the wire and format headers
// name them for their own readers.
#include <cstdint>

// Multiplier of the linear congruential generators: the random generator and the traffic
// scrambler (state = state * K + 1).
constexpr uint32_t kGeneratorMultiplier = 0x343FDu;

// Start value of both random generators (set at construction and again at start-up).
constexpr uint32_t kRandomStartValue = 0x1F2E3D4Cu;
