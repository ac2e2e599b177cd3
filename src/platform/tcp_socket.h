#pragma once
// A non-blocking TCP client socket for the main thread. It never waits: Open starts the
// connection, and Poll, called between frames, reports what has happened since (connected,
// bytes received, closed by the peer, failed).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/loop_wait.h"

namespace platform {

// Finds the IPv4 address (network byte order) of a host name; false with a reason when
// there is none. It may take long, so the socket runs it on a thread of its own.
using NameResolver =
    std::function<bool(const std::string& host, uint32_t& address, std::string& error)>;
// The system's resolver (getaddrinfo).
bool ResolveHostName(const std::string& host, uint32_t& address, std::string& error);

// What the transport needs of a stream socket; tests substitute their own.
class StreamSocket {
 public:
  virtual ~StreamSocket() = default;
  // Hands bytes to the socket: the number taken, 0 when none could be taken now (would
  // block, not yet connected), -1 on a hard error (the connection is then broken).
  virtual long Send(std::string_view bytes) = 0;
  virtual void Close() = 0;
  // Dotted addresses of the connection, empty when unknown.
  virtual std::string LocalAddress() const = 0;
  virtual std::string RemoteAddress() const = 0;
};

struct SocketEvents {
  bool connected = false;  // the connection came up during this poll
  std::string received;    // every byte that arrived since the last poll
  bool closed = false;     // the peer closed the connection (after `received`)
  bool failed = false;     // connecting or the connection failed
  std::string error;       // the system's reason when failed
};

class TcpClientSocket final : public StreamSocket {
 public:
  // What one Poll takes at most, in bytes and in reads: a server writing as fast as it can
  // must not keep the main thread; the rest waits in the system's buffers.
  static constexpr size_t kMaxPollBytes = 64 * 1024;
  static constexpr int kMaxPollReads = 8;

  explicit TcpClientSocket(NameResolver resolver = ResolveHostName);
  ~TcpClientSocket() override;
  TcpClientSocket(const TcpClientSocket&) = delete;
  TcpClientSocket& operator=(const TcpClientSocket&) = delete;

  // Starts connecting to a numeric IPv4 address or a host name and port. A name is
  // resolved on a thread of its own, so that no frame waits for it; a name that cannot be
  // resolved, like a refused or failed connection, is reported by Poll. False with a reason
  // only when the attempt cannot even start (no socket).
  bool Open(const std::string& host, uint16_t port, std::string* error = nullptr);
  bool IsOpen() const { return fd_ >= 0 || resolution_ != nullptr; }
  bool IsConnected() const { return fd_ >= 0 && connected_; }

  SocketEvents Poll();
  // Waits at most `timeoutMs` for the socket to become readable or writable as needed;
  // for loops that have nothing else to do (tests, tools). True when something is ready.
  bool Wait(int timeoutMs) const;
  // Adds to a loop's sleep what makes Poll worth calling: the connection coming up, bytes
  // or the end arriving. An error that Poll has yet to report ends the sleep at once; while
  // a host name is looked up (no descriptor yet) it lasts kLookupWaitMs at most.
  static constexpr int kLookupWaitMs = 5;
  void AddTo(LoopWait& wait) const;

  long Send(std::string_view bytes) override;
  void Close() override;
  std::string LocalAddress() const override;
  std::string RemoteAddress() const override;

 private:
  struct Resolution;
  // Makes the socket and starts connecting to `address` (network byte order).
  bool StartConnect(uint32_t address, std::string* error);
  // While a name is resolved: true once the answer is there and was acted on.
  bool FinishResolution(SocketEvents& events);

  NameResolver resolver_;
  std::shared_ptr<Resolution> resolution_;
  uint16_t port_ = 0;
  int fd_ = -1;
  bool connected_ = false;
  int pendingError_ = 0;
};

// Dotted address of a socket's own or peer end; empty when it cannot be read.
std::string SocketAddress(int fd, bool peer);

}  // namespace platform
