#pragma once
// One non-blocking IPv4 stream socket: create, connect by dotted address or host name, move raw
// bytes, close. It knows nothing of frames. Would-block (EWOULDBLOCK, EAGAIN, and EINPROGRESS for
// connect) is never an error here: it is reported as -1 with the socket kept open, and LastError
// tells the caller which it was.
#include <netinet/in.h>

#include <cstdint>

class TcpSocket {
public:
  static constexpr int kInvalidHandle = -1;
  static constexpr int kLingerSeconds = 10;

  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // A blocking IPv4 stream socket that lingers 10 s on close; false (and "Socket error %d." when
  // the system names an error) when none could be made. An open socket is closed first.
  bool Create();
  // Non-blocking mode and no-delay; the result of the last option call (0 = success, -1 = failed).
  int SetNonBlocking();
  // Starts connecting to host (dotted IPv4 address, else the first IPv4 address the name resolves
  // to) at port. True when connect reported no error; on a non-blocking socket it normally reports
  // would-block, which LastErrorIsWouldBlock tells apart from a refusal.
  bool Connect(const char* host, uint16_t port);
  // Takes over a connected descriptor (one a listening socket accepted); an open socket is closed
  // first. The descriptor is made non-blocking with no-delay.
  void Adopt(int descriptor);

  // 1 when a received byte is waiting (it stays queued), 0 when the peer closed, -1 otherwise.
  int Peek();
  // Bytes accepted (possibly fewer than length), or -1. A hard error closes the socket.
  int Send(const uint8_t* buffer, int length);
  // Bytes read (0 = the peer closed), or -1. A hard error closes the socket.
  int Receive(uint8_t* buffer, int capacity);
  // False when already closed; else shuts both directions, closes and forgets the handle.
  bool Close();

  bool IsOpen() const { return handle_ != kInvalidHandle; }
  int Handle() const { return handle_; }
  // The error code of the last failed call of this socket (0 after a successful one).
  int LastError() const { return lastError_; }
  bool LastErrorIsWouldBlock() const;
  const sockaddr_in& PeerAddress() const { return peerAddress_; }

private:
  // Records errno as the last error; closes the socket unless it was would-block.
  void SocketFailed(bool closeOnHardError);

  sockaddr_in peerAddress_{};
  int handle_ = kInvalidHandle;
  int lastError_ = 0;
};
