/*
 * Drives one IPv4 connection through states held in resolution_, fd_, pendingError_ and
 * connected_. Open either connects to a numeric address directly or leaves a detached thread to
 * fill a shared answer. Poll picks that answer up, starts the connection from it, notices when the
 * handshake ends and then drains what has arrived. Wait and AddTo read the same state to choose
 * what to sleep on. Reporting a failure doesn't release the descriptor: that happens in Close,
 * which Open and the destructor also call.
 */
#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform {

// The answer of a name lookup, shared with the thread that asks the resolver: the socket
// may be closed or gone before the answer comes, and the thread never waits for it.
struct TcpClientSocket::Resolution {
  // Guards the four fields below, which the lookup thread writes and the socket's owner reads.
  std::mutex mutex;
  std::condition_variable ready;
  bool done = false;
  bool found = false;
  uint32_t address = 0;
  std::string error;
};

bool ResolveHostName(const std::string& host, uint32_t& address, std::string& error) {
  addrinfo hints{};
  // The result has to fit 32 bits, so IPv4 alone is asked for; this is also what makes the cast to
  // sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (rc != 0 || found == nullptr) {
    error = std::string("cannot resolve ") + host + ": " + gai_strerror(rc);
    return false;
  }
  // Takes the first address of the list, copied out before the list is freed.
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return true;
}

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

TcpClientSocket::TcpClientSocket(NameResolver resolver) : resolver_(std::move(resolver)) {}

TcpClientSocket::~TcpClientSocket() {
  Close();
}

bool TcpClientSocket::Open(const std::string& host, uint16_t port, std::string* error) {
  Close();
  port_ = port;
  in_addr numeric{};
  // inet_pton returns 1 for a complete dotted address; any other text goes to the resolver as a
  // name.
  if (inet_pton(AF_INET, host.c_str(), &numeric) == 1) return StartConnect(numeric.s_addr, error);
  auto resolution = std::make_shared<Resolution>();
  resolution_ = resolution;
  // The thread owns copies of the answer's pointer, the resolver and the host, and does not
  // capture `this`, so it can outlive the socket.
  std::thread([resolution, resolver = resolver_, host] {
    uint32_t address = 0;
    std::string why;
    // Runs outside the lock, so a Poll during a slow lookup gets the mutex at once and sees done
    // still false.
    const bool found = resolver && resolver(host, address, why);
    const std::lock_guard<std::mutex> lock(resolution->mutex);
    resolution->found = found;
    resolution->address = address;
    resolution->error = found ? std::string() : why;
    resolution->done = true;
    resolution->ready.notify_all();
  }).detach();
  return true;
}

bool TcpClientSocket::StartConnect(uint32_t address, std::string* error) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port_);
  addr.sin_addr.s_addr = address;
  // SOCK_NONBLOCK lets connect return before the handshake ends; SOCK_CLOEXEC keeps the descriptor
  // out of programs this process launches.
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

bool TcpClientSocket::FinishResolution(SocketEvents& events) {
  bool found = false;
  uint32_t address = 0;
  {
    const std::lock_guard<std::mutex> lock(resolution_->mutex);
    if (!resolution_->done) return false;
    found = resolution_->found;
    address = resolution_->address;
    events.error = resolution_->error;
  }
  // Comes after the locked block: dropping the last reference inside it would destroy the mutex
  // while the guard still holds it.
  resolution_.reset();
  if (!found) {
    events.failed = true;
    return true;
  }
  std::string error;
  if (!StartConnect(address, &error)) {
    events.failed = true;
    events.error = error;
  }
  return true;
}

SocketEvents TcpClientSocket::Poll() {
  SocketEvents events;
  // A successful lookup falls through, so the new connection is examined in the same poll.
  if (resolution_ && (!FinishResolution(events) || events.failed)) return events;
  if (fd_ < 0) return events;
  // The code is kept until Close, so repeated polls report the same failure.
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
    // A socket also turns writable when connecting failed; SO_ERROR tells the two apart, 0 meaning
    // connected.
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
    if (err != 0) {
      events.failed = true;
      events.error = std::strerror(err);
      return events;
    }
    connected_ = true;
    events.connected = true;
  }
  size_t taken = 0;
  // Four full reads of 16,384 bytes reach the byte limit; the read limit stops a run of short or
  // interrupted ones.
  for (int reads = 0; reads < kMaxPollReads && taken < kMaxPollBytes; ++reads) {
    events.received.resize(taken + std::min<size_t>(16384, kMaxPollBytes - taken));
    const ssize_t n = recv(fd_, events.received.data() + taken, events.received.size() - taken, 0);
    if (n > 0) {
      taken += static_cast<size_t>(n);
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
  // Cuts off the part of the last buffer that recv did not fill; bytes read before a close or an
  // error are kept.
  events.received.resize(taken);
  return events;
}

bool TcpClientSocket::Wait(int timeoutMs) const {
  if (resolution_) {
    std::unique_lock<std::mutex> lock(resolution_->mutex);
    // The predicate covers an answer that came before the wait began as well as spurious wake-ups.
    return resolution_->ready.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                       [this] { return resolution_->done; });
  }
  if (fd_ < 0) return false;
  if (pendingError_ != 0) return true;
  pollfd p{fd_, static_cast<short>(connected_ ? POLLIN : POLLOUT), 0};
  return poll(&p, 1, timeoutMs) > 0;
}

void TcpClientSocket::AddTo(LoopWait& wait) const {
  if (resolution_) {
    wait.Limit(kLookupWaitMs);
  } else if (fd_ >= 0 && pendingError_ != 0) {
    wait.Limit(0);
  } else if (fd_ >= 0) {
    wait.Watch(fd_, connected_ ? POLLIN : POLLOUT);
  }
}

long TcpClientSocket::Send(std::string_view bytes) {
  if (fd_ < 0 || !connected_) return 0;
  for (;;) {
    // MSG_NOSIGNAL turns a write to a broken connection into an error return instead of a SIGPIPE
    // that would end the process. Fewer bytes than offered may be taken, and the caller keeps the
    // rest.
    const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

void TcpClientSocket::Close() {
  // A lookup still running finishes into its own answer, which nobody reads any more.
  resolution_.reset();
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
