#pragma once
// Constants of the link that client and server must share exactly, in every build of both.
#include <cstdint>

// Multiplier of the linear congruential generators: the traffic scrambler and the shared random
// generator use the same one (state = state * K + 1).
constexpr uint32_t kScramblerMultiplier = 0x343FDu;

// Initial type offsets of the packet stream: added to every written type byte and subtracted from
// every received one, until the server moves them.
constexpr uint32_t kInitialIncomingTypeOffset = 7;
constexpr uint32_t kInitialOutgoingTypeOffset = 11;

// The 11-character check text of the handshake.
constexpr char kHandshakeCheckText[] = "MORVANE-1.0";
static_assert(sizeof(kHandshakeCheckText) == 12, "the check text is 11 characters");
