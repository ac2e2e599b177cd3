#pragma once
// A non-blocking TCP client socket for the main thread. It never waits: Open starts the
// connection, and Poll, called between frames, reports what has happened since (connected,
// bytes received, closed by the peer, failed).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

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
  TcpClientSocket() = default;
  ~TcpClientSocket() override;
  TcpClientSocket(const TcpClientSocket&) = delete;
  TcpClientSocket& operator=(const TcpClientSocket&) = delete;

  // Starts connecting to a numeric IPv4 address or a host name (resolved first) and port.
  // False with a reason when the attempt cannot even start (no such host, no socket); a
  // refused or failed connection is reported by Poll.
  bool Open(const std::string& host, uint16_t port, std::string* error = nullptr);
  bool IsOpen() const { return fd_ >= 0; }
  bool IsConnected() const { return fd_ >= 0 && connected_; }

  SocketEvents Poll();
  // Waits at most `timeoutMs` for the socket to become readable or writable as needed;
  // for loops that have nothing else to do (tests, tools). True when something is ready.
  bool Wait(int timeoutMs) const;

  long Send(std::string_view bytes) override;
  void Close() override;
  std::string LocalAddress() const override;
  std::string RemoteAddress() const override;

 private:
  int fd_ = -1;
  bool connected_ = false;
  int pendingError_ = 0;
};

// Dotted address of a socket's own or peer end; empty when it cannot be read.
std::string SocketAddress(int fd, bool peer);

}  // namespace platform
