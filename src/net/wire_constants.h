#pragma once
// Constants of the link that client and server must share exactly, in every build of both.
#include <cstdint>

#include "shell/generator_constants.h"

// Multiplier of the traffic scrambler: the shell's generator multiplier (state = state * K + 1).
constexpr uint32_t kScramblerMultiplier = kGeneratorMultiplier;

// Initial type offsets of the packet stream: added to every written type byte and subtracted from
// every received one, until the server moves them.
constexpr uint32_t kInitialIncomingTypeOffset = 7;
constexpr uint32_t kInitialOutgoingTypeOffset = 11;

// The 11-character check text of the handshake.
constexpr char kHandshakeCheckText[] = "MORVANE-1.0";
static_assert(sizeof(kHandshakeCheckText) == 12, "the check text is 11 characters");
