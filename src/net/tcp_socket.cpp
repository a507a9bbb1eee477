/*
 * Wraps one IPv4 stream socket as a handle and a saved error code. Create and Adopt first close
 * what is held; Connect, Peek, Send and Receive then work on the new handle. After a failed call
 * the caller asks LastErrorIsWouldBlock whether to try again later, before another call replaces
 * lastError_. A hard error in Send or Receive closes the handle, while one in Connect or Peek
 * leaves it open.
 */
#include "net/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shell/system_services.h"

namespace {

bool IsWouldBlock(int error) {
  // EINPROGRESS means a non-blocking connect is still under way, so it counts as pending and not
  // as a refusal.
  return error == EWOULDBLOCK || error == EAGAIN || error == EINPROGRESS;
}

int SetBlocking(int handle, bool blocking) {
  const int flags = fcntl(handle, F_GETFL, 0);
  if (flags < 0) return -1;
  return fcntl(handle, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

int SetNoDelay(int handle) {
  const int on = 1;
  return setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

// The first IPv4 address of a host name; false when it does not resolve.
bool ResolveIpv4(const char* host, in_addr& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* results = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &results) != 0 || results == nullptr) return false;
  bool found = false;
  if (results->ai_addr != nullptr && results->ai_addrlen >= sizeof(sockaddr_in)) {
    address = reinterpret_cast<const sockaddr_in*>(results->ai_addr)->sin_addr;
    found = true;
  }
  freeaddrinfo(results);
  return found;
}

}  // namespace

TcpSocket::~TcpSocket() {
  Close();
}

bool TcpSocket::LastErrorIsWouldBlock() const {
  return IsWouldBlock(lastError_);
}

void TcpSocket::SocketFailed(bool closeOnHardError) {
  // Saved before Close, whose system calls may overwrite errno.
  lastError_ = errno;
  if (closeOnHardError && !IsWouldBlock(lastError_)) Close();
}

bool TcpSocket::Create() {
  Close();
  errno = 0;
  handle_ = socket(AF_INET, SOCK_STREAM, 0);
  lastError_ = handle_ == kInvalidHandle ? errno : 0;
  if (lastError_ != 0) Trace("Socket error %d.", lastError_);
  if (handle_ == kInvalidHandle) return false;
  SetBlocking(handle_, true);
  linger lingerOption{};
  lingerOption.l_onoff = 1;
  lingerOption.l_linger = kLingerSeconds;
  setsockopt(handle_, SOL_SOCKET, SO_LINGER, &lingerOption, sizeof(lingerOption));
  return true;
}

int TcpSocket::SetNonBlocking() {
  if (!IsOpen()) return -1;
  SetBlocking(handle_, false);
  return SetNoDelay(handle_);
}

bool TcpSocket::Connect(const char* host, uint16_t port) {
  if (!IsOpen() || host == nullptr) return false;
  std::memset(&peerAddress_, 0, sizeof(peerAddress_));
  peerAddress_.sin_family = AF_INET;
  peerAddress_.sin_port = htons(port);
  // A numeric address skips the lookup, which can block even when the socket is non-blocking. A
  // name that does not resolve leaves lastError_ as it was: 0 after Create, so BeginConnect takes
  // it as a hard failure.
  if (inet_pton(AF_INET, host, &peerAddress_.sin_addr) != 1 && !ResolveIpv4(host, peerAddress_.sin_addr)) {
    return false;
  }
  if (connect(handle_, reinterpret_cast<const sockaddr*>(&peerAddress_), sizeof(peerAddress_)) == 0) {
    lastError_ = 0;
    return true;
  }
  lastError_ = errno;
  return false;
}

void TcpSocket::Adopt(int descriptor) {
  Close();
  // The descriptor is owned from here on: Close or the destructor closes it.
  handle_ = descriptor;
  lastError_ = 0;
  SetNonBlocking();
}

int TcpSocket::Peek() {
  if (!IsOpen()) return -1;
  uint8_t byte = 0;
  // MSG_PEEK leaves the byte queued, so the first frame's header is still whole for Receive.
  const ssize_t result = recv(handle_, &byte, 1, MSG_PEEK);
  if (result < 0) {
    lastError_ = errno;
    return -1;
  }
  lastError_ = 0;
  return static_cast<int>(result);
}

int TcpSocket::Send(const uint8_t* buffer, int length) {
  if (!IsOpen()) return -1;
  if (length <= 0) return 0;
  // A peer gone away must fail the send, not raise a signal that ends the process.
  const ssize_t result = send(handle_, buffer, static_cast<size_t>(length), MSG_NOSIGNAL);
  if (result < 0) {
    SocketFailed(true);
    return -1;
  }
  lastError_ = 0;
  return static_cast<int>(result);
}

int TcpSocket::Receive(uint8_t* buffer, int capacity) {
  if (!IsOpen()) return -1;
  // 0 would read as the peer's close.
  if (capacity <= 0) {
    lastError_ = EINVAL;
    return -1;
  }
  const ssize_t result = recv(handle_, buffer, static_cast<size_t>(capacity), 0);
  if (result < 0) {
    SocketFailed(true);
    return -1;
  }
  lastError_ = 0;
  return static_cast<int>(result);
}

bool TcpSocket::Close() {
  if (!IsOpen()) return false;
  shutdown(handle_, SHUT_RDWR);
  close(handle_);
  // lastError_ is kept, so a caller can still ask why Send or Receive closed the socket.
  handle_ = kInvalidHandle;
  return true;
}
