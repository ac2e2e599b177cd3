#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

bool Resolve(const std::string& host, uint16_t port, sockaddr_in& out, std::string* error) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1) return true;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (rc != 0 || found == nullptr) {
    if (error) *error = std::string("cannot resolve ") + host + ": " + gai_strerror(rc);
    return false;
  }
  out.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  freeaddrinfo(found);
  return true;
}

}  // namespace

std::string SocketAddress(int fd, bool peer) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  const int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                      : getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  if (rc != 0 || addr.sin_family != AF_INET) return {};
  char text[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text) == nullptr) return {};
  return text;
}

TcpClientSocket::~TcpClientSocket() {
  Close();
}

bool TcpClientSocket::Open(const std::string& host, uint16_t port, std::string* error) {
  Close();
  sockaddr_in addr{};
  if (!Resolve(host, port, addr, error)) return false;
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  const int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A refusal that comes at once is reported by the next Poll like one that comes later.
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 &&
      errno != EINPROGRESS) {
    pendingError_ = errno;
  }
  return true;
}

SocketEvents TcpClientSocket::Poll() {
  SocketEvents events;
  if (fd_ < 0) return events;
  if (pendingError_ != 0) {
    events.failed = true;
    events.error = std::strerror(pendingError_);
    return events;
  }
  if (!connected_) {
    pollfd p{fd_, POLLOUT, 0};
    if (poll(&p, 1, 0) <= 0) return events;
    int err = 0;
    socklen_t len = sizeof err;
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0) {
      events.failed = true;
      events.error = std::strerror(err);
      return events;
    }
    connected_ = true;
    events.connected = true;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      events.received.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) {
      events.closed = true;
    } else if (errno == EINTR) {
      continue;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      events.failed = true;
      events.error = std::strerror(errno);
    }
    break;
  }
  return events;
}

bool TcpClientSocket::Wait(int timeoutMs) const {
  if (fd_ < 0) return false;
  if (pendingError_ != 0) return true;
  pollfd p{fd_, static_cast<short>(connected_ ? POLLIN : POLLOUT), 0};
  return poll(&p, 1, timeoutMs) > 0;
}

long TcpClientSocket::Send(std::string_view bytes) {
  if (fd_ < 0 || !connected_) return 0;
  for (;;) {
    const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

void TcpClientSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connected_ = false;
  pendingError_ = 0;
}

std::string TcpClientSocket::LocalAddress() const {
  return fd_ < 0 ? std::string() : SocketAddress(fd_, false);
}

std::string TcpClientSocket::RemoteAddress() const {
  return fd_ < 0 ? std::string() : SocketAddress(fd_, true);
}

}  // namespace platform
