/*
 * Records every dispatched type, then continues for the understood ones and fails the link for
 * others.
 */
#include "support/recording_connection_hooks.h"

#include "net/packet_stream.h"

DispatchStep RecordingConnectionHooks::DispatchMessage(uint8_t type, PacketStream& link) {
  dispatched.push_back(type);
  if (understood.count(type) != 0) return DispatchStep::kContinue;
  link.FailLink();
  return DispatchStep::kEnd;
}
