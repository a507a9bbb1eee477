#pragma once
// Helpers for tests of the link against a scripted server: a client stream connected to it, and
// waiting (bounded, by poll) for the client's next frame.
#include <memory>

#include "net/packet_stream.h"
#include "support/scripted_peer.h"

// Connects client to server over loopback and accepts; the client is connected once the server's
// first bytes arrive (ProbeConnected). False when the connection could not be made.
bool ConnectTo(PacketStream& client, ScriptedServer& server);
// Calls ReceiveStep as bytes arrive until a frame completes; false on time-out or a dropped link.
bool ReceiveNextFrame(PacketStream& client, int timeoutMs = ScriptedPeer::kDefaultTimeoutMs);
