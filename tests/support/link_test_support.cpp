/*
 * Connects a client stream to a scripted server and waits for its next frame, with the time-out
 * starting anew for each read.
 */
#include "support/link_test_support.h"

bool ConnectTo(PacketStream& client, ScriptedServer& server) {
  client.ResetLink(server.Port());
  client.BeginConnect("127.0.0.1");
  return server.Accept();
}

bool ReceiveNextFrame(PacketStream& client, int timeoutMs) {
  while (client.IsConnected() && !client.IsFailed()) {
    if (!WaitReadable(client.Socket().Handle(), timeoutMs)) return false;
    if (client.ReceiveStep()) return true;
  }
  return false;
}
