// The socket wrapper on its own: a closed socket refuses everything, a received 0 leaves the
// socket open, and names resolve.
#include "net/tcp_socket.h"

#include <gtest/gtest.h>

#include "support/headless_test.h"
#include "support/scripted_peer.h"

namespace {

using TcpSocketTest = HeadlessTest;

TEST_F(TcpSocketTest, AClosedSocketRefusesEveryOperation) {
  TcpSocket never;
  TcpSocket closed;
  ASSERT_TRUE(closed.Create());
  EXPECT_TRUE(closed.Close());
  for (TcpSocket* socket : {&never, &closed}) {
    uint8_t byte = 0;
    EXPECT_EQ(socket->Send(&byte, 1), -1);
    EXPECT_EQ(socket->Receive(&byte, 1), -1);
    EXPECT_EQ(socket->Peek(), -1);
    EXPECT_FALSE(socket->Close());
    EXPECT_FALSE(socket->Connect("127.0.0.1", 1));
  }
}

TEST_F(TcpSocketTest, APeerCloseReadsAsZeroAndLeavesTheSocketOpen) {
  ScriptedServer server;
  TcpSocket socket;
  ASSERT_TRUE(socket.Create());
  socket.SetNonBlocking();
  // A name goes through the resolver; the connect itself is would-block on a non-blocking socket.
  EXPECT_FALSE(socket.Connect("localhost", server.Port()));
  EXPECT_TRUE(socket.LastErrorIsWouldBlock());
  ASSERT_TRUE(server.Accept());
  uint8_t byte = 0;
  EXPECT_EQ(socket.Receive(&byte, 1), -1);
  EXPECT_TRUE(socket.LastErrorIsWouldBlock());
  EXPECT_TRUE(socket.IsOpen());
  server.Link().Disconnect();
  ASSERT_TRUE(WaitReadable(socket.Handle(), 2000));
  EXPECT_EQ(socket.Receive(&byte, 1), 0);
  EXPECT_TRUE(socket.IsOpen());
}

}  // namespace
