#pragma once
// The link's traffic scrambler and checksum, shared by both ends. Each direction runs its own
// keystream over every payload byte in order, across frame boundaries; headers are never
// scrambled and the checksum always covers the plain payload.
#include <cstddef>
#include <cstdint>

// XORs each byte with bits 16..23 of the state after state = state * K + 1. Scrambling and
// descrambling are the same operation; a state of 0 means the direction is not scrambled, and the
// caller skips the call then.
void ScrambleTraffic(uint8_t* bytes, size_t length, uint32_t& state);

// The sum of the bytes, each unsigned, modulo 65536.
uint16_t PayloadChecksum(const uint8_t* bytes, size_t length);
